// Town wiring step 600: the town controller on "Game_controller" with everything it reaches,
// the two horn sounds on the car, the death cutscene's two cameras, and on the HUD the car
// finder beside the minimap, the horn above the accelerator while driving, and the death
// banner across the middle of the screen.
#include "scenes/templates/Templates.h"
#include "scenes/town/TownWiring.h"
#include "scenes/wiring/PlayerAndCar.h"

#include "core/Game_controller.h"
#include "state/SavedKeys.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/joystick/Controls.h"
#include "platform/render/Camera.h"
#include "platform/ui/Factory.h"

#include <string>

namespace wiring
{
namespace
{
engine::GameObject* Under(engine::GameObject& root, const std::string& name)
{
    for (engine::Transform* c : root.transform().children())
    {
        if (c->gameObject().name() == name) return &c->gameObject();
        if (engine::GameObject* found = Under(c->gameObject(), name)) return found;
    }
    return nullptr;
}

audio::AudioSource* HornSource(engine::Scene& scene, engine::GameObject* car, const char* name,
                               const char* clip, bool held)
{
    engine::GameObject* parent = car ? car : scene.findAny("Game_controller");
    if (car)
        if (engine::Transform* sounds = car->transform().find("Sounds")) parent = &sounds->gameObject();
    engine::GameObject* o = scene.createObject(name, parent ? &parent->transform() : nullptr);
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
    if (render::Camera* main = mainCamera ? mainCamera->getComponent<render::Camera>() : nullptr)
    {
        camera->setCullingMask(main->cullingMask());
        camera->setNearClip(main->nearClip());
        camera->setFarClip(main->farClip());
        camera->setFieldOfView(main->fieldOfView());
    }
    camera->setDepth(5.0f); // over the main camera while the death cutscene shows it
    camera->setEnabled(false);
    return o;
}

// Takes the place a placeholder keeps on the HUD (its anchors, pivot, size and position).
void TakePlace(engine::GameObject& widget, engine::GameObject* placeholder)
{
    auto* to = widget.getComponent<ui::RectTransform>();
    auto* from = placeholder ? placeholder->getComponent<ui::RectTransform>() : nullptr;
    if (!to || !from) return;
    to->anchorMin = from->anchorMin;
    to->anchorMax = from->anchorMax;
    to->pivot = from->pivot;
    to->sizeDelta = from->sizeDelta;
    to->setAnchoredPosition(from->anchoredPosition());
}
} // namespace

void WireTownController(engine::Scene& scene)
{
    scene.beginBatch(); // every field is in place before the controller wakes
    engine::GameObject* holder = scene.findAny("Game_controller");
    if (!holder)
    {
        engine::GameObject* controllers = scene.findAny("Controllers");
        holder = scene.createObject("Game_controller", controllers ? &controllers->transform() : nullptr);
    }
    auto* gc = holder->addComponent<Game_controller>();
    engine::GameObject* cam = scene.findAny("Main Camera");
    engine::GameObject* car = PlayerCar(scene);
    gc->main_camera = cam;
    gc->garage_controller = scene.findAny("Garage_controller");
    gc->main_game_car = car;
    gc->main_character_man = scene.findAny(templates::kManName);
    gc->main_character_woman = scene.findAny(templates::kWomanName);
    gc->main_game_player = ActiveCharacter(scene);
    gc->minimap_car_icon = scene.findAny("Minimap_car_icon");
    gc->minimap_car_backflash = scene.findAny("Minimap_car_backflash");
    if (engine::GameObject* points = scene.findAny("Car_teleport_points"))
        for (engine::Transform* p : points->transform().children())
            gc->teleport_points.push_back(&p->gameObject());
    if (gc->teleport_points.empty()) engine::Debug::LogWarning("town: the car finder has no points");

    gc->horn = HornSource(scene, car, "horn", "horn", false);
    gc->horn_2 = HornSource(scene, car, "horn_2", "horn_hold", true);

    engine::GameObject* deathCameras = scene.createObject("Death_cameras", &holder->transform());
    gc->CutSceneDeathCamera_1 = DeathCamera(scene, "CutSceneDeathCamera_1", cam, deathCameras);
    gc->CutSceneDeathCamera_2 = DeathCamera(scene, "CutSceneDeathCamera_2", cam, deathCameras);

    engine::GameObject* hud = scene.findAny("HUD");
    if (!hud) hud = ui::CreateCanvas(scene, "HUD");
    engine::Ref<Game_controller> controller(gc);

    // the car finder: a bright round car button beside the minimap, shown by the lost-car watch
    engine::GameObject* finderPlace = Under(*hud, "Button_find_car");
    ui::Button* finder = ui::CreateIconButton(*hud, "ButtonTeleportMainCar", ui::Icon::Car, {0, 1},
                                              {380, -250}, 120, ui::theme::kAccent);
    TakePlace(finder->gameObject(), finderPlace);
    if (auto* ring = finder->gameObject().getComponent<ui::Image>())
    {
        ring->outlineColor = {1, 1, 1, 0.95f};
        ring->outlineWidth = 5.0f;
        ring->shadow = true;
    }
    auto* finderKeys = finder->gameObject().addComponent<joystick::KeyBinding>();
    finderKeys->keys = {ui::Key::T};
    finderKeys->padButtons = {ui::PadButton::Back};
    finder->callOnClick(*gc, "ButtonTeleportMainCar");
    gc->button_find_teleport_car = &finder->gameObject();
    finder->gameObject().setActive(false);
    if (finderPlace) scene.destroy(finderPlace);

    // the horn: above the accelerator while driving, sounding as long as it is held
    engine::GameObject* hornPlace = Under(*hud, "Button_horn");
    engine::GameObject* carControls = Under(*hud, "Car_controls");
    engine::GameObject* hornParent = carControls;
    if (!hornParent && hornPlace && hornPlace->transform().parent())
        hornParent = &hornPlace->transform().parent()->gameObject();
    if (!hornParent) hornParent = hud;
    ui::Button* horn =
        joystick::CreateControlButton(*hornParent, "HornOn", "", ui::Icon::Horn, {1, 0}, {-90, 420},
                                      {140, 140}, {ui::Key::H}, {ui::PadButton::LeftStick});
    if (!carControls) TakePlace(horn->gameObject(), hornPlace);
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
            if (Game_controller* g = controller.get(); g && !(b && b->isPressed())) g->HornOff();
        });
    if (hornPlace) scene.destroy(hornPlace);

    // the death panel: a dark band across the middle behind the garage's "Без сознания" / "Wasted"
    engine::GameObject* death = Under(*hud, "UI_death_panel");
    if (!death)
        death = &ui::CreatePanel(*hud, "UI_death_panel", {0.5f, 0.5f}, {0, 0}, {4000, 3000},
                                 {0.3f, 0.0f, 0.0f, 0.45f}, 0)
                     ->gameObject();
    ui::Image* band = ui::CreatePanel(*death, "Death_band", {0.5f, 0.5f}, {0, 0}, {4000, 300},
                                      {0.0f, 0.0f, 0.0f, 0.62f}, 0);
    band->raycastTarget = false;
    band->gameObject().transform().setSiblingIndex(0);
    if (!Under(*death, "text_death"))
    {
        // no garage to name it: the banner still says what happened, in the saved language
        const bool russian = engine::PlayerPrefs::GetFloat(keys::language) == 1.0f;
        ui::Text* words =
            ui::CreateText(*death, "text_death", russian ? "Без сознания" : "Wasted", {0.5f, 0.5f}, {0, 0},
                           {1400, 220}, 150, ui::Align::MiddleCenter, {1.0f, 0.92f, 0.9f, 1});
        words->bold = true;
        words->shadow = true;
    }
    // over every control, so that nothing on the HUD can be pressed while the player lies there
    if (engine::Transform* parent = death->transform().parent())
        death->transform().setSiblingIndex(parent->childCount() - 1);
    gc->UI_death_panel = death;
    death->setActive(false);
    scene.endBatch();
}

} // namespace wiring

KEL_TOWN_WIRING(600, "town controller", wiring::WireTownController);
