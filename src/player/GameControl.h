// The bridge between the on-screen controls, the player character and the car.
#pragma once

#include "engine/Component.h"

class GameControl : public engine::Component
{
public:
    // Process-wide values: they live for the whole run; a scene load does not reset them.
    static engine::Ref<GameControl> manager; // the control bridge of the town, set at creation
    static float accelFwd;                   // forward pedal amount; the car's throttle when not 0
    static float accelBack;                  // reverse pedal amount; the throttle while accelFwd is 0
    static float steerAmount;                // steering target
    static bool shift;                       // shift button held
    static bool brake;                       // hand-brake button held
    static bool driving;                     // the player is in the car
    static bool jump; // the jump button was pressed; the character control turns it into one jump
};
