#include "missions/mission_start_trigger.h"

#include "missions/Mission_controller.h"

#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"

namespace
{
void Show(const engine::Ref<engine::GameObject>& o, bool shown)
{
    if (engine::GameObject* g = o.get(); g && g->activeSelf() != shown) g->setActive(shown);
}

Mission_controller* Controller(const engine::Ref<engine::GameObject>& holder)
{
    engine::GameObject* o = holder.get();
    return o ? o->getComponent<Mission_controller>() : nullptr;
}
} // namespace

void mission_start_trigger::Awake()
{
    if (!MissionController) MissionController = scene().findAny("Mission_controller");
    ShowMarkers(false); // the first frame shows them once the story's state is known
}

bool mission_start_trigger::CanStart() const
{
    const Mission_controller* controller = Controller(MissionController);
    return controller && controller->CanStartFromZone(mission_value);
}

void mission_start_trigger::ShowMarkers(bool shown)
{
    Show(marker, shown);
    Show(minimap_icon, shown);
}

void mission_start_trigger::Update()
{
    ShowMarkers(CanStart());
}

void mission_start_trigger::OnTriggerEnter(physics::Collider& other)
{
    // only the player on foot: a car, the player's own among them, drives through
    if (!other.gameObject().compareTag("Player") || !CanStart()) return;
    Controller(MissionController)->Start_mission(mission_value);
    scene().destroy(this); // once per town load
}

void mission_start_trigger::OnDestroy()
{
    if (!scene().tearingDown()) ShowMarkers(false);
}
