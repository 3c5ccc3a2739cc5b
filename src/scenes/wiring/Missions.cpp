/*
 * Connects the story's controller, its mission templates and the start zones to objects that
 * already stand in the town. WireMissions first looks up the objects it cannot do without and
 * gives up if one is absent; then, inside one scene batch, it fills the controller, loads the
 * templates into it and puts a trigger on each zone it finds. The triggers hold the controller's
 * object, so a zone reaches the story through it.
 */
#include "scenes/wiring/Missions.h"

#include "scenes/town/TownData.h"
#include "scenes/town/TownWiring.h"
#include "scenes/wiring/StoryMissions.h"

#include "missions/Mission_controller.h"
#include "missions/mission_start_trigger.h"
#include "world/Rigidbody_Joint_forDoors.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <string>

namespace wiring
{
namespace
{
constexpr const char* kStep = "the missions";
}

// Returns false both when nothing was wired and when the wiring is only partial: a failed mission
// file or an absent zone, marker or icon clears the result but lets the rest go on.
bool WireMissions(town::TownParts& t)
{
    engine::Scene& scene = t.scene;
    engine::GameObject* holder = town::Required(scene, "Mission_controller", kStep, t.controllers);
    engine::GameObject* houses = town::Required(scene, "Houses_controller", kStep);
    engine::GameObject* game = town::Required(scene, "Game_controller", kStep, t.controllers);
    engine::GameObject* prompts = town::Required(scene, "promt_triggers", kStep);
    engine::GameObject* door1 = town::Required(scene, "first_garage_door_1", kStep);
    engine::GameObject* door2 = town::Required(scene, "first_garage_door_2", kStep);
    engine::GameObject* zones = town::Required(scene, "Mission_zones", kStep);
    // This return stands before beginBatch, so a batch is not left open; past that point failures
    // are only noted in complete and control still reaches endBatch.
    if (!holder || !houses || !game || !prompts || !door1 || !door2 || !zones || !t.hud.missionsUi)
        return false;

    bool complete = true;
    scene.beginBatch(); // every field is in place before the controller and the zones wake
    auto* controller = holder->addComponent<Mission_controller>();
    controller->MainCamera = t.mainCamera;
    controller->MissionUI = t.hud.missionsUi;
    controller->Houses_controller = houses;
    controller->GameController = game;
    controller->UI_death_panel = t.hud.deathPanel;
    controller->promt_triggers = prompts;
    controller->first_garage_door_1 = door1;
    controller->first_garage_door_2 = door2;
    // the first garage's doors swing open for the car; the controller lets people push them too
    // once the intro is over
    for (engine::GameObject* door : {door1, door2})
        door->addComponent<Rigidbody_Joint_forDoors>()->vehicle_s = true;
    // the story missions' templates, by number (0 the intro); without them a start zone stays dark
    // and the intro stops before its mission
    std::string error;
    if (auto missions = LoadStoryMissions(StoryMissionsPath(), error))
        for (StoryMission& m : *missions)
            controller->Missions.push_back(
                StoryMissionTemplate(std::move(m), holder->transform().position()));
    else
    {
        engine::Debug::LogError("town: the story missions cannot be used: " + error);
        complete = false;
    }

    for (const town::Zone& z : t.data.missionZones)
    {
        // The zone is looked up under Mission_zones and its marker under the zone itself, so zones
        // can share the name Mission_marker. The icon below is sought without a parent and needs
        // its number: value 2 gives Minimap_mission_icon_2.
        engine::GameObject* zone = town::Required(scene, z.name.c_str(), kStep, zones);
        if (!zone)
        {
            complete = false;
            continue;
        }
        auto* trigger = zone->addComponent<mission_start_trigger>();
        trigger->MissionController = holder;
        trigger->mission_value = z.value;
        trigger->marker = town::Required(scene, "Mission_marker", kStep, zone);
        const std::string icon = "Minimap_mission_icon_" + std::to_string(z.value);
        trigger->minimap_icon = town::Required(scene, icon.c_str(), kStep);
        complete &= trigger->marker && trigger->minimap_icon;
    }
    scene.endBatch();
    return complete;
}

} // namespace wiring
