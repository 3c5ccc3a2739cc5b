// A story mission's checkpoint: the player on foot, or the player driving the car, reaching it
// reports its step to the mission's script (story_mission::MissionTrigger).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace physics
{
class Collider;
}

class mission_check_round : public engine::Component
{
public:
    engine::Ref<engine::GameObject> Mission; // the mission object
    int trigger_value = 0;                   // the step this checkpoint reports

    void OnTriggerEnter(physics::Collider& other) override;
};

// One family: the checkpoints of each story mission.
class mission_01_check_round : public mission_check_round
{
};
class mission_02_check_round : public mission_check_round
{
};
class mission_03_check_round : public mission_check_round
{
};
