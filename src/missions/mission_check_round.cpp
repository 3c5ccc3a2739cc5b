#include "missions/mission_check_round.h"

#include "missions/story_mission.h"

#include "platform/kit/TrafficDriver.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void mission_check_round::OnTriggerEnter(physics::Collider& other)
{
    const engine::GameObject& who = other.gameObject();
    if (!who.compareTag("Player") && !who.compareTag("Vehicle")) return;
    // The town's own cars and the mission's buses are vehicles too, and they drive through the
    // checkpoints on the roads all day: only the player's car moves the story on.
    const physics::Rigidbody* body = other.attachedRigidbody();
    if (who.getComponent<kit::TrafficDriver>() ||
        (body && body->gameObject().getComponent<kit::TrafficDriver>()))
        return;
    if (engine::GameObject* m = Mission.get())
        if (auto* script = m->getComponent<story_mission>()) script->MissionTrigger(trigger_value);
}
