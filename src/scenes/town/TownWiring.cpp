#include "scenes/town/TownWiring.h"

#include "scenes/garage/DoorsWiring.h"
#include "scenes/garage/GarageScene.h"
#include "scenes/town/TownScene.h"
#include "scenes/wiring/Ads.h"
#include "scenes/wiring/CarExtras.h"
#include "scenes/wiring/Coins.h"
#include "scenes/wiring/Collectibles.h"
#include "scenes/wiring/Cutscenes.h"
#include "scenes/wiring/DrivingHud.h"
#include "scenes/wiring/Houses.h"
#include "scenes/wiring/Kit.h"
#include "scenes/wiring/Locomotion.h"
#include "scenes/wiring/Minimap.h"
#include "scenes/wiring/MissionDisplay.h"
#include "scenes/wiring/Missions.h"
#include "scenes/wiring/PauseMenu.h"
#include "scenes/wiring/Pedestrians.h"
#include "scenes/wiring/PlayerAndCar.h"
#include "scenes/wiring/Prompts.h"
#include "scenes/wiring/Props.h"
#include "scenes/wiring/ScreenLayout.h"
#include "scenes/wiring/TownController.h"
#include "scenes/wiring/Train.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <string>

namespace town
{
namespace
{
template <class StepFn> void Step(const char* name, TownParts& t, StepFn step)
{
    if (step(t))
        engine::Debug::Log(std::string("town: ") + name + " wired");
    else
        engine::Debug::LogError(std::string("town: ") + name + " not wired");
}
} // namespace

std::vector<engine::GameObject*> TownParts::characters() const
{
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* c : {man, woman})
        if (c) out.push_back(c);
    return out;
}

engine::GameObject* Required(engine::Scene& scene, const char* name, const char* step, engine::GameObject* root)
{
    engine::GameObject* o = root ? root->findDescendant(name) : scene.findAny(name);
    if (!o) engine::Debug::LogError(std::string("town: ") + step + " needs '" + name + "', which the town lacks");
    return o;
}

void WireTown(engine::Scene& scene, const TownBuildReport& town)
{
    if (!town.data || !town.hud.canvas)
    {
        engine::Debug::LogError("town: the town was not built, so nothing is wired");
        return;
    }
    std::optional<TownParts> made = wiring::PlaceCarAndCharacters(scene, *town.data, town.hud);
    if (!made) return;
    engine::Debug::Log("town: player's car and characters wired");
    TownParts& t = *made;
    Step("vehicle kit", t, wiring::WireKit);
    Step("control bridge and driving HUD", t, wiring::WireDrivingHud);
    Step("locomotion and lights", t, wiring::WireLocomotion);
    Step("garage", t, garage_scene::WireGarage);
    Step("garage doors", t, garage_scene::WireGarageDoors);
    Step("mission display", t, wiring::WireMissionDisplay);
    Step("town controller", t, wiring::WireTownController);
    // the cutscenes borrow the town controller's death cameras; the player is in place before anything
    // of the story can start one
    Step("cutscenes and monologues", t, wiring::WireCutscenes);
    Step("coins", t, wiring::WireCoins);
    Step("houses", t, wiring::WireHouses);
    Step("pedestrians", t, wiring::WirePedestrians);
    // after the pedestrians: it gives distance removal to every template the kit and the talking
    // pairs make people and cars from
    Step("world props", t, wiring::WireProps);
    Step("trains", t, wiring::WireTrain);
    Step("car extras", t, wiring::WireCarExtras);
    Step("drops, packs and the rating terminal", t, wiring::WireCollectibles);
    Step("minimap icons", t, wiring::WireMinimapIcons);
    Step("town map", t, wiring::WireTownMap);
    // the prompt display starts up before anything that raises a prompt at the town's start (the
    // mission controller's unfinished-mission prompt): its start-up clears pending requests
    Step("prompts", t, wiring::WirePrompts);
    Step("missions", t, wiring::WireMissions);
    Step("advertising", t, wiring::WireAds);
    // the garage's panels and the prompt window fit the screen's shape once, before the first frame
    Step("screen-ratio layout", t, wiring::WireScreenLayout);
    Step("pause menu and key hints", t, wiring::WirePauseMenu);
}

} // namespace town
