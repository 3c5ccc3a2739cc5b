// Town wiring step 700, the coins: every coin spawn point the town placed (the children of
// "Money_spawn_points") gets its MoneySpawnPoint with the pickup template, and makes its first
// pickup at once.
#include "scenes/pickups/Pickups.h"
#include "scenes/town/TownWiring.h"

#include "world/MoneySpawnPoint.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <string>
#include <vector>

namespace
{
void WireCoins(engine::Scene& scene)
{
    engine::GameObject* group = scene.findAny("Money_spawn_points");
    if (!group)
    {
        engine::Debug::LogWarning("coins: the town has no Money_spawn_points");
        return;
    }
    const engine::Template pickup = pickups::MonetaTemplate();
    // a copy: each point puts its pickup under itself, not under the group
    const std::vector<engine::Transform*> points = group->transform().children();
    scene.beginBatch(); // the points wake with their template set
    for (engine::Transform* t : points)
    {
        if (t->gameObject().getComponent<MoneySpawnPoint>()) continue;
        auto* point = t->gameObject().addComponent<MoneySpawnPoint>();
        point->money_pref = pickup;
    }
    scene.endBatch();
    engine::Debug::Log("coins: " + std::to_string(points.size()) + " spawn points");
}
} // namespace

KEL_TOWN_WIRING(700, "coins", WireCoins);
