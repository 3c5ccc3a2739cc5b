// When advertising is shown.
#pragma once

#include "platform/engine/Component.h"
#include "state/Shared.h"

// Its process-wide values (reclam_on_easy, reclam_on_hard, no_ads) come from shared::rotator_reclam.
class rotator_reclam : public engine::Component, public shared::rotator_reclam
{
};
