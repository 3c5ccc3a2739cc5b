// One seedable generator for the whole game, so that a headless run with one seed replays exactly.
#pragma once

#include "platform/engine/Math.h"

#include <cstdint>

namespace engine
{

class Random
{
public:
    static void Seed(uint64_t seed);
    static int Range(int a, int b);       // a .. b-1; a when b <= a
    static float Range(float a, float b); // a .. b inclusive
    static float Value();                 // 0 .. 1 inclusive
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
};

} // namespace engine
