// A zone where the car may not be left.
#pragma once

#include "platform/engine/Component.h"

class Car_noexit_collider_controll : public engine::Component
{
public:
    // Process-wide values: they live for the whole run; a scene load does not reset them.
    static bool outcat_possible; // leaving the car is allowed now
};
