// The deadly side of a train, on the train itself with its trigger volume along the whole length:
// a player on foot inside it while the train moves faster than 4 m/s is run over. The town
// controller starts the death pose at once and the death sequence 1.5 s later. A train kills at
// most once.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

class Train_death_collider : public engine::Component
{
public:
    static constexpr float kDeadlySpeed = 4.0f; // m/s: slower than this the train only nudges
    static constexpr float kDeathDelay = 1.5f;  // seconds from the hit to the death sequence

    float my_speed = 0.0f;                          // the train's speed over the last frame, m/s
    engine::Vector3 lastPosition{0.0f};             // where the train was at the last frame
    bool train_trigger = false;                     // a player is inside the trigger
    bool this_train_player_death = false;           // this train has run the player over
    engine::Ref<engine::GameObject> GameController; // "Game_controller", the town controller

    // The death sequence is still to be started: the train must stay until then.
    bool DeathPending() const { return IsRoutineRunning("Death_delay"); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;

private:
    engine::Routine Death_delay();

    bool measured_ = false; // lastPosition holds a real position
};
