/*
 * Builds the town controller with the objects it refers to, inside one scene batch, so that it
 * wakes with its fields set. The scene objects it needs are looked up first, and a missing one
 * ends the wiring before anything is added. Then the places, teleport points, horn sources and
 * death cameras are filled in, and last the HUD's two buttons are tied to the controller. The
 * finder button calls its operation by name, while the horn button uses callbacks that look the
 * controller up again at each press and release.
 */
#include "scenes/wiring/TownController.h"

#include "scenes/templates/Templates.h"
#include "scenes/town/TownData.h"
#include "scenes/town/TownWiring.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/joystick/Controls.h"
#include "platform/render/Camera.h"
#include "platform/ui/Factory.h"

#include <string>

namespace wiring
{
namespace
{
// The source gets an object of its own, placed under the car's "Sounds" when there is one and
// under the car itself otherwise. held becomes the loop flag: a looping clip goes on until it is
// stopped, the other ends by itself.
audio::AudioSource* HornSource(engine::Scene& scene, engine::GameObject& car, const char* name, const char* clip,
                               bool held)
{
    engine::GameObject* parent = &car;
    if (engine::Transform* sounds = car.transform().find("Sounds")) parent = &sounds->gameObject();
    engine::GameObject* o = scene.createObject(name, &parent->transform());
    auto* source = o->addComponent<audio::AudioSource>();
    source->setClip(audio::Clips::get(clip));
    source->setPlayOnAwake(false);
    source->setLoop(held);
    source->setSpatialBlend(1.0f);
    source->setMinDistance(8.0f); // a horn is meant to be heard down the street
    source->setMaxDistance(400.0f);
    return source;
}

engine::GameObject* DeathCamera(engine::Scene& scene, const char* name, engine::GameObject* mainCamera,
                                engine::GameObject* parent)
{
    engine::GameObject* o = scene.createObject(name, parent ? &parent->transform() : nullptr);
    auto* camera = o->addComponent<render::Camera>();
    // Covers both a null main camera and an object without a Camera; in either case the new camera
    // keeps its component's own defaults.
    if (render::Camera* main = mainCamera ? mainCamera->getComponent<render::Camera>() : nullptr)
    {
        camera->setCullingMask(main->cullingMask());
        camera->setNearClip(main->nearClip());
        camera->setFarClip(main->farClip());
        camera->setFieldOfView(main->fieldOfView());
    }
    camera->setDepth(5.0f); // over the main camera while the death cutscene shows it
    // Without this the greater depth set above would put the new camera's picture over the main
    // one from the start.
    camera->setEnabled(false);
    return o;
}

// A missing name does not stop the wiring: the error is logged and a default Place goes back to
// the caller.
Game_controller::Place ContentPlace(const town::TownData& data, const char* name)
{
    const auto it = data.places.find(name);
    if (it == data.places.end())
    {
        engine::Debug::LogError(std::string("town: the content has no place '") + name + "'");
        return {};
    }
    return {it->second.position, it->second.yaw};
}
} // namespace

Game_controller::Places ControllerPlaces(const town::TownData& data)
{
    Game_controller::Places p;
    p.new_game_player = ContentPlace(data, "player_start");
    p.new_game_car = ContentPlace(data, "car_start");
    // The content's names differ from the fields' here and for the rescue places, which are read
    // from the "centre_" entries, so a renamed place has to be changed on the right-hand side.
    p.saved_car = ContentPlace(data, "car_restore_default");
    p.rebirth_player = ContentPlace(data, "rebirth_player");
    p.rebirth_car = ContentPlace(data, "rebirth_car");
    p.rescue_player = ContentPlace(data, "centre_player");
    p.rescue_car = ContentPlace(data, "centre_car");
    return p;
}

// The caller must have set t.car, t.hud.finderButton and t.data, which are used below without a
// test; t.carControls is tested together with the lookups.
bool WireTownController(town::TownParts& t)
{
    engine::Scene& scene = t.scene;
    engine::GameObject* holder = town::Required(scene, "Game_controller", "the town controller", t.controllers);
    engine::GameObject* points = town::Required(scene, "Car_teleport_points", "the town controller");
    engine::GameObject* carIcon = town::Required(scene, "Minimap_car_icon", "the town controller");
    engine::GameObject* carFlash = town::Required(scene, "Minimap_car_backflash", "the town controller");
    // Returning here, ahead of beginBatch, leaves no batch open.
    if (!holder || !points || !carIcon || !carFlash || !t.carControls) return false;

    scene.beginBatch(); // every field is in place before the controller wakes
    auto* gc = holder->addComponent<Game_controller>();
    engine::GameObject* cam = t.mainCamera;
    engine::GameObject* car = t.car;
    gc->places = ControllerPlaces(t.data);
    gc->main_camera = cam;
    gc->garage_controller = t.garageController;
    gc->main_game_car = car;
    gc->main_character_man = t.man;
    gc->main_character_woman = t.woman;
    gc->main_game_player = t.player;
    gc->minimap_car_icon = carIcon;
    gc->minimap_car_backflash = carFlash;
    // The points come from the scene's hierarchy, so adding a child there is enough to add a
    // teleport point. An empty list only gives a warning.
    for (engine::Transform* p : points->transform().children())
        gc->teleport_points.push_back(&p->gameObject());
    if (gc->teleport_points.empty()) engine::Debug::LogWarning("town: the car finder has no points");

    gc->horn = HornSource(scene, *car, "horn", "horn", false);
    gc->horn_2 = HornSource(scene, *car, "horn_2", "horn_hold", true);

    engine::GameObject* deathCameras = scene.createObject("Death_cameras", &holder->transform());
    gc->CutSceneDeathCamera_1 = DeathCamera(scene, "CutSceneDeathCamera_1", cam, deathCameras);
    gc->CutSceneDeathCamera_2 = DeathCamera(scene, "CutSceneDeathCamera_2", cam, deathCameras);
    // The horn's callbacks capture this reference instead of gc and test it on each call, so they
    // do nothing once the controller is gone.
    engine::Ref<Game_controller> controller(gc);

    // the car finder: a bright round car button beside the minimap, shown by the lost-car watch
    t.hud.finderButton->setName("ButtonTeleportMainCar"); // a button is named after its operation
    ui::Button* finder = ui::FillIconButton(*t.hud.finderButton, ui::Icon::Car, ui::theme::kAccent);
    if (auto* ring = finder->gameObject().getComponent<ui::Image>())
    {
        ring->outlineColor = {1, 1, 1, 0.95f};
        ring->outlineWidth = 5.0f;
        ring->shadow = true;
    }
    // The key, pad button and action name repeat the "finder" row of game_settings::LoadKeys; keep
    // the two in step.
    auto* finderKeys = finder->gameObject().addComponent<joystick::KeyBinding>();
    finderKeys->keys = {ui::Key::T};
    finderKeys->padButtons = {ui::PadButton::RightStick}; // the pad's Back button opens the town map
    finderKeys->action = "finder";
    // The operation is found by its text, so renaming it in the controller means changing this
    // string too.
    finder->callOnClick(*gc, "ButtonTeleportMainCar");
    gc->button_find_teleport_car = &finder->gameObject();
    finder->gameObject().setActive(false);

    // the horn: above the accelerator while driving, sounding as long as it is held
    ui::Button* horn =
        joystick::CreateControlButton(*t.carControls, "HornOn", "", ui::Icon::Horn, {1, 0}, {-90, 420},
                                      {140, 140}, {ui::Key::H}, {ui::PadButton::LeftStick});
    joystick::SetAction(*horn, "horn");
    horn->onPress.push_back(
        [controller]
        {
            if (Game_controller* g = controller.get()) g->HornOn();
        });
    engine::Ref<ui::Button> hornButton(horn);
    horn->onRelease.push_back(
        [controller, hornButton]
        {
            // with two thumbs on it the horn goes quiet only when the last one lets go
            ui::Button* b = hornButton.get();
            // If the button itself is gone it counts as not pressed, and HornOff still runs.
            if (Game_controller* g = controller.get(); g && !(b && b->isPressed())) g->HornOff();
        });

    // the death panel lies over every control, so nothing on the HUD can be pressed while the
    // player lies there
    gc->UI_death_panel = t.hud.deathPanel;
    // Whatever the controller reads on waking has to be assigned above this line.
    scene.endBatch();
    return true;
}

} // namespace wiring
