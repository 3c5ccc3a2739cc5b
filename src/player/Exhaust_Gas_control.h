// The exhaust smoke of the player's car: it puffs only while the player drives. Every 0.3 s the
// smoke is shown exactly while the player is in the car, so it starts and stops within 0.3 s of
// getting in or out.
#pragma once

#include "platform/engine/Component.h"

class Exhaust_Gas_control : public engine::Component
{
public:
    static constexpr float kCheckEvery = 0.3f; // seconds

    engine::Ref<engine::GameObject> normalExhaustGas1; // the exhaust smoke

    void Start() override;

private:
    engine::Routine Exhaust_work();
};
