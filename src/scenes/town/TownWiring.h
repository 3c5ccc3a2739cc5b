// The town's game wiring. The content builder has placed the town; WireTown hangs the game's
// components on it, one step after another, in the order written in TownWiring.cpp. The first
// step makes what the others share (the car, the characters, the cameras, the holders and the
// HUD's slots) and hands it on in TownParts; a step that misses an object says so in the log and
// stops, and the next one goes on with what there is.
#pragma once

#include "scenes/town/TownHud.h"

#include <optional>
#include <vector>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace town
{

struct TownData;
struct TownBuildReport;

struct TownParts
{
    engine::Scene& scene;
    const TownData& data;
    HudSlots hud;
    engine::GameObject* controllers = nullptr;      // "Controllers": the holders of the town's controllers
    engine::GameObject* mainCamera = nullptr;       // "Main Camera"
    engine::GameObject* car = nullptr;              // "main_game_car", the player's car
    engine::GameObject* man = nullptr;              // "main_character_man"
    engine::GameObject* woman = nullptr;            // "main_character_woman"
    engine::GameObject* player = nullptr;           // the one of them in play
    engine::GameObject* carControls = nullptr;      // the in-car controls, made by the driving HUD
    engine::GameObject* garageController = nullptr; // "Garage_controller", filled by the garage
    engine::GameObject* ads = nullptr;              // "Advertising", the town's ad object

    std::vector<engine::GameObject*> characters() const; // the man and the woman
};

// A named object under root (or anywhere in the scene when root is null) that the content must
// have made; a missing one is an error line naming it and the step that needed it.
engine::GameObject* Required(engine::Scene& scene, const char* name, const char* step,
                             engine::GameObject* root = nullptr);

void WireTown(engine::Scene& scene, const TownBuildReport& town); // every step, in order

} // namespace town
