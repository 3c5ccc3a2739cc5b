// The car's nitro boost.
#pragma once

#include "platform/engine/Component.h"

class Nitro : public engine::Component
{
public:
    // Process-wide values: they live for the whole run; a scene load does not reset them.
    static bool nitro_unlocked; // nitro may be used (all secret packs found)
};
