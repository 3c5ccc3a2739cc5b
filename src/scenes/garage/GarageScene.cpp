// Puts the garage into the town: the two components on "Garage_controller", the HUD part, the
// garage screen, the showroom, and the player's car's wheels, spoilers and colliders wired in.
#include "scenes/garage/GarageScene.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "garage/Garage_controller.h"
#include "garage/Upgrade_tuning.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcess.h"
#include "scenes/garage/GarageSceneParts.h"
#include "scenes/templates/Templates.h"

namespace garage_scene
{
namespace
{
using engine::GameObject;

// The player's car's paint and glass, so that one change repaints both cars.
std::shared_ptr<render::Material> CarMaterial(GameObject* car, const std::string& name)
{
    if (!car) return nullptr;
    // The first material with this name wins. Slots can be empty, so each is checked before its
    // name is read. What comes back is the car's own material, not a copy.
    for (render::MeshRenderer* r : car->getComponentsInChildren<render::MeshRenderer>(true))
        for (const auto& m : r->materials())
            if (m && m->name() == name) return m;
    return nullptr;
}
} // namespace

// Finds or makes the objects the garage depends on, adds its components, lets the three part
// builders fill in their fields through `Wiring`, then sets the remaining fields itself. The
// components are added without looking for earlier ones, so this belongs to one call per scene.
GameObject* Build(engine::Scene& scene, const GarageSceneRefs& refs)
{
    scene.beginBatch(); // the components wake once everything is wired
    // A given reference comes first, then a lookup by name. Only the canvas is created when both
    // fail; the car and the camera may stay null.
    GameObject* hud = refs.hudCanvas ? refs.hudCanvas : scene.findAny("HUD");
    if (!hud) hud = ui::CreateCanvas(scene, "HUD", 0, 0.5f);
    GameObject* car = refs.car ? refs.car : scene.findAny(templates::kPlayerCarName);
    GameObject* mainCamera = refs.mainCamera ? refs.mainCamera : scene.findAny("Main Camera");

    GameObject* holder = scene.findAny("Garage_controller");
    if (!holder) holder = scene.createObject("Garage_controller");
    auto* source = holder->addComponent<audio::AudioSource>();
    source->setPlayOnAwake(false);
    source->setSpatialBlend(0.0f);
    auto* garage = holder->addComponent<Garage_controller>();
    auto* tuning = holder->addComponent<Upgrade_tuning>();
    Wiring w{scene, *garage, *tuning};

    tuning->car_body = CarMaterial(car, "car_body");
    tuning->car_glass = CarMaterial(car, "car_glass");

    BuildHudPart(w, *hud, refs.hud);
    // This fills the garage's panel fields, which the closing steps below dereference, so it has
    // to run before them.
    GameObject* screen = BuildGarageScreen(w);
    BuildShowroom(w);

    garage->main_camera = mainCamera;
    garage->main_car = car;
    tuning->main_game_car = car;
    if (GameObject* missions = FindUnder(*hud, "MissionsUI"))
        garage->ui_missions = missions;
    else
        garage->ui_missions = scene.findAny("MissionsUI");
    // An existing object is reused as it is, and a new one is made only when the scene has none.
    GameObject* post = scene.findAny("PostProcess");
    if (!post)
    {
        post = scene.createObject("PostProcess");
        post->addComponent<render::PostProcess>();
    }
    garage->post_process = post;

    // Set numbers in object names count from 1 and the arrays from 0: set 3 at "BL" lands in
    // game_wheel[2][2]. Without a car these entries are left untouched.
    if (car)
    {
        const char* corners[4] = {"FL", "FR", "BL", "BR"};
        for (int set = 1; set <= 6; ++set)
            for (int k = 0; k < 4; ++k)
                tuning->game_wheel[set - 1][k] = FindUnder(*car, templates::GameWheelName(set, corners[k]));
        for (int k = 0; k < 3; ++k)
            tuning->game_car_spoiler[k] = FindUnder(*car, templates::kGameSpoilerNames[k]);
    }

    using P = TuningPrices;
    // Copies the prices from `TuningPrices`, which is the place to change them.
    tuning->cost_wheel2 = P::wheel2;
    tuning->cost_wheel3 = P::wheel3;
    tuning->cost_wheel4 = P::wheel4;
    tuning->cost_wheel5 = P::wheel5;
    tuning->cost_wheel6 = P::wheel6;
    tuning->cost_all_colors = P::colour;
    tuning->cost_all_tinted = P::tint;
    tuning->cost_all_suspens = P::suspension;
    tuning->cost_spoiler1 = P::spoiler1;
    tuning->cost_spoiler2 = P::spoiler2;
    tuning->cost_spoiler3 = P::spoiler3;

    garage->click_sound = audio::Clips::get("button_click");
    tuning->click_sound = garage->click_sound;
    tuning->purchased_sound = audio::Clips::get("purchase");
    tuning->install_sound = audio::Clips::get("install");
    tuning->painting_sound = audio::Clips::get("painting");

    // what the part-found panel shows
    garage->wheel03sprite = WheelPicture(3);
    garage->wheel04sprite = WheelPicture(4);
    garage->wheel05sprite = WheelPicture(5);
    garage->wheel06sprite = WheelPicture(6);
    // The wheel and spoiler pictures come from the shared cache, so a number already shown
    // elsewhere yields the same texture.
    garage->spoiler02sprite = SpoilerPicture(2);
    garage->spoiler03sprite = SpoilerPicture(3);
    garage->house_buy_sprite = HousePicture();

    // the garage opens on its main screen; the town starts outside it
    garage->ui_upgradepanel->setActive(false);
    // Each panel gets its own closed state before the whole screen is switched off. When the
    // screen is switched on again, the main panel is the one that shows.
    garage->ui_tuningpanel->setActive(false);
    garage->ui_settingpanel->setActive(false);
    garage->ui_shoppanel->setActive(false);
    screen->setActive(false);
    // Closes the batch opened at the top. Fields set after this point would come too late for
    // components that read them on waking, and an early return above would leave the batch open.
    scene.endBatch();
    return holder;
}

} // namespace garage_scene
