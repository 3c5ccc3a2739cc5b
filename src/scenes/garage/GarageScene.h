// The garage's part of the town scene: the wallet counters and the garage button on the HUD, the
// part-found panel and the black overlays, the garage screen with all its panels, the lit
// showroom with the display car and the garage camera, and the two garage components on
// "Garage_controller" with every field wired. Buttons are named after the operation they call,
// with the argument appended where there is one (button_quality_2, button_select_color_5).
#pragma once

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace town
{
struct HudSlots;
struct TownParts;
} // namespace town

namespace garage_scene
{

struct GarageSceneRefs
{
    engine::GameObject* mainCamera = nullptr; // the town camera ("Main Camera" when null)
    engine::GameObject* car = nullptr;        // the player's drivable car ("main_game_car" when null)
    engine::GameObject* hudCanvas = nullptr;  // the in-game HUD canvas (one is made when null)
    // The town HUD's slots: the counters' plates, the buttons' and overlays' layers and the death
    // panel's words. Without them the garage lays out its own counters on the canvas.
    const town::HudSlots* hud = nullptr;
};

// Tuning prices against a coin income of 30 to 64 money and the upgrade ladders' 500 to 8 000.
struct TuningPrices
{
    static constexpr int wheel2 = 900, wheel3 = 1800, wheel4 = 2600, wheel5 = 3500, wheel6 = 5000;
    static constexpr int colour = 250, tint = 150, suspension = 350;
    static constexpr int spoiler1 = 1200, spoiler2 = 2400, spoiler3 = 3600;
};

// Where the showroom stands: outside the town's land, so nothing of the town is seen from it.
inline constexpr float kShowroomX = 300.0f, kShowroomY = 20.0f, kShowroomZ = 300.0f;

// Builds everything above into the scene; returns the "Garage_controller" object. Call it inside
// the scene's build, after the town's camera, car and HUD exist.
engine::GameObject* Build(engine::Scene& scene, const GarageSceneRefs& refs = {});

// The garage's step of the town's wiring, after the car, the kit and the control bridge.
bool WireGarage(town::TownParts& t);

} // namespace garage_scene
