// A car part lying in the town: a wheel set or a spoiler on a glowing spot. The player, on foot
// or in the car, touches it and the garage unlocks that part for good, showing the part-found
// panel; the ring goes off where it lay and the part is gone.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"

class Drop_object : public engine::Component
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;

    GameObjectRef GarageControllerScene; // "Garage_controller", found at creation
    int idetificator = 0;                // 1..3 wheel sets 3..5, 4..5 spoilers 2..3, 6 wheel set 6
    engine::Template ring_sound_destroy; // the pick-up effect

    static const char* UnlockKey(int identifier); // the saved key of that part, null for another number

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(physics::Collider& other) override;

private:
    bool taken_ = false; // a car's several colliders touch it in one step: the part is given once
};
