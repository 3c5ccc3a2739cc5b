// A walk-in prompt zone: the first time the player on foot stands in it, it raises its hint and
// is gone for the rest of the saved game. Kind 1, at the station exit, gives the start prompt
// (how to walk, where the car stands); kind 2, beside the car, gives the near-car prompt (how to
// get in and drive) and starts the town controller's lost-car watch.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

class Prompts_trigger_controller : public engine::Component
{
public:
    static constexpr int kStartZone = 1;   // raises prompt 0
    static constexpr int kNearCarZone = 2; // raises prompt 1

    int prompt_nomber = kStartZone;                 // the zone's kind
    engine::Ref<engine::GameObject> GameController; // carries the town controller

    void Start() override;
    void OnTriggerStay(physics::Collider& other) override;

private:
    const char* SavedKey() const; // the key that says this zone's hint was given; null for an unknown kind
};
