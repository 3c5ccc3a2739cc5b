// The wallet's owner and the garage.
#pragma once

#include "engine/Component.h"

class Garage_controller : public engine::Component
{
public:
    // Process-wide values: they live for the whole run; a scene load does not reset them.
    static int moneys;              // money in the wallet
    static int gold_parts;          // gold parts in the wallet
    static int secretpack;          // secret packs collected, 0..20
    static int secretpack_maxcount; // secret packs in the town; 20 once the garage exists
    static int game_quality;        // 1 high, 2 low
};
