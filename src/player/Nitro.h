// The car's nitro boost.
#pragma once

#include "platform/engine/Component.h"
#include "state/Shared.h"

// Its process-wide value nitro_unlocked comes from shared::Nitro.
class Nitro : public engine::Component, public shared::Nitro
{
};
