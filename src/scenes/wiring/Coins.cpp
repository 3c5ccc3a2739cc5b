#include "scenes/wiring/Coins.h"

#include "scenes/pickups/Pickups.h"
#include "scenes/town/TownWiring.h"

#include "world/MoneySpawnPoint.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <string>
#include <vector>

namespace wiring
{

bool WireCoins(town::TownParts& t)
{
    engine::Scene& scene = t.scene;
    engine::GameObject* group = town::Required(scene, "Money_spawn_points", "the coins");
    if (!group) return false;
    const engine::Template pickup = pickups::MonetaTemplate();
    // a copy: each point puts its pickup under itself, not under the group
    const std::vector<engine::Transform*> points = group->transform().children();
    scene.beginBatch(); // the points wake with their template set
    for (engine::Transform* p : points)
    {
        auto* point = p->gameObject().addComponent<MoneySpawnPoint>();
        point->money_pref = pickup;
    }
    scene.endBatch();
    engine::Debug::Log("coins: " + std::to_string(points.size()) + " spawn points");
    return true;
}

} // namespace wiring
