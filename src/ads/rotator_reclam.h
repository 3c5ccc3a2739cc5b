// When advertising is shown.
#pragma once

#include "platform/engine/Component.h"

class rotator_reclam : public engine::Component
{
public:
    // Process-wide values: they live for the whole run; a scene load does not reset them.
    static bool reclam_on_easy; // request: roll for a short ad
    static bool reclam_on_hard; // request: show an ad
    static bool no_ads;         // advertising is off for this run
};
