/*
 * Makes the train that the game spawns and sets up the controller that spawns it. The template
 * wraps a look-only one and adds the game's components to each train it makes. The wiring finds
 * the railway's objects, hands the controller that template with its places and times, and ties
 * the platform's zone to the intro run; a missing object ends it before anything is added.
 */
#include "scenes/wiring/Train.h"

#include "scenes/templates/Templates.h"
#include "scenes/town/TownData.h"
#include "scenes/town/TownScene.h"
#include "scenes/town/TownWiring.h"
#include "scenes/wiring/ZoneEvent.h"

#include "world/Train_controller.h"
#include "world/Train_death_collider.h"
#include "world/Train_movesound_to_player.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <string>

namespace wiring
{
namespace
{
constexpr const char* kStep = "the trains";
} // namespace

engine::Template GameTrainTemplate()
{
    const engine::Template look = templates::TrainTemplate();
    // look is captured by value because the template is run after this function has returned.
    return [look](engine::Scene& s) -> engine::GameObject*
    {
        engine::GameObject* train = look(s);
        if (!train) return nullptr;
        train->addComponent<Train_death_collider>();
        if (engine::Transform* sounds = train->transform().find("Sounds"))
            sounds->gameObject().addComponent<Train_movesound_to_player>();
        else
            engine::Debug::LogWarning("trains: the train has no 'Sounds', so its sound stays at its origin");
        return train;
    };
}

bool WireTrain(town::TownParts& t)
{
    engine::Scene& scene = t.scene;
    engine::GameObject* railway = town::Required(scene, "Railway", kStep);
    // Tested on its own first, since the lookups below search under the railway.
    if (!railway) return false;
    engine::GameObject* holder = town::Required(scene, "Train_controller", kStep, railway);
    engine::GameObject* north = town::Required(scene, "train_spawn_point_1", kStep, railway);
    engine::GameObject* south = town::Required(scene, "train_spawn_point_2", kStep, railway);
    engine::GameObject* intro = town::Required(scene, "train_spawn_point_intro", kStep, railway);
    engine::GameObject* platform = town::Required(scene, town::kTrainIntroZone, kStep, railway);
    if (!holder || !north || !south || !intro || !platform) return false;

    const town::Railway& rw = t.data.railway;
    scene.beginBatch(); // the controller wakes with its template, places and timetable
    auto* trains = holder->addComponent<Train_controller>();
    trains->Train_model = GameTrainTemplate();
    trains->train_spawn_point_1 = north;
    trains->train_spawn_point_2 = south;
    trains->train_spawn_point_intro = intro;
    trains->min_time_train_spawn = rw.waitMin;
    trains->max_time_train_spawn = rw.waitMax;
    // Timer 1 belongs to spawn point 1, the north one, and timer 2 to the south, so the pairs must
    // be swapped together or not at all.
    trains->r_timer_train1 = rw.firstNorth;
    trains->r_timer_train2 = rw.firstSouth;

    // A new game's player arrives on the platform, off the intro train: stepping onto the platform
    // (at once, in a new game) starts the intro run. Later steps onto it change nothing.
    auto* zone = platform->addComponent<ZoneEvent>();
    // ZoneEvent calls the operation by this name on the target; its tag stays at the default
    // "Player".
    zone->target = trains;
    zone->operation = "Intro_train";
    scene.endBatch();
    return true;
}

} // namespace wiring
