// The in-game prompt window.
#pragma once

#include "platform/engine/Component.h"
#include "state/Shared.h"

// Its process-wide values (the prompt requests) come from shared::UIGame_promt.
class UIGame_promt : public engine::Component, public shared::UIGame_promt
{
};
