// A small town for the town controller's tests: the "Game_controller" object with the camera, the
// car with the point beside its door, the two characters (capsule and animator), the minimap car
// icon and its flash, the finder button, both horn sources, the death panel and cameras, a row of
// finder points, and the five part drops. Saved keys are written before the scene is built, as a
// saved game is on the disk before the town loads.
#pragma once

#include "scenes/town/TownData.h"
#include "scenes/wiring/TownController.h"
#include "support/TestApp.h"

#include "core/Game_controller.h"
#include "state/SavedKeys.h"
#include "garage/Garage_controller.h"
#include "player/GameControl.h"
#include "ui/UIGame_promt.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Controllers.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/kit/ThirdPersonCamera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace towncontroller_test
{

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;

struct TownOptions
{
    Vector3 car{800.0f, 20.0f, 800.0f};    // where the scene has the car before the controller
    Vector3 player{700.0f, 20.0f, 800.0f}; // and the player (the man)
    Vector3 camera{700.0f, 22.0f, 796.0f};
    std::vector<Vector3> finderPoints; // world places of the car-finder points
    bool thirdPersonCamera = false;    // the kit's player camera on the main camera
    bool garage = false;               // a Garage_controller on "Garage_controller"
    bool womanInScene = true;          // the woman wired in main_character_woman
};

class Fixture
{
public:
    std::unique_ptr<testing_support::TestApp> app = std::make_unique<testing_support::TestApp>();
    Game_controller* gc = nullptr;

    Fixture() { ResetShared(); }

    static void ResetShared()
    {
        Garage_controller::moneys = 0;
        Garage_controller::gold_parts = 0;
        GameControl::driving = false;
        UIGame_promt::prompt_active = false;
        UIGame_promt::prompt_stopactive = false;
        UIGame_promt::prompt_nomber = 0;
    }

    // Builds the town with the saved keys as they are now; Awake has run, Start runs on the first frame.
    void build(const TownOptions& o = {})
    {
        engine::Application::RegisterScene(0, [this, o](engine::Scene& s) { make(s, o); });
        engine::Application::LoadSceneNow(0);
    }
    void load(const TownOptions& o = {})
    {
        build(o);
        app->frames(1);
    }

    engine::Scene& scene() { return app->scene(); }
    GameObject* obj(const std::string& name) { return scene().findAny(name); }
    bool shown(const std::string& name)
    {
        GameObject* g = obj(name);
        return g && g->activeSelf();
    }
    GameObject* car() { return gc->main_game_car.get(); }
    GameObject* player() { return gc->main_game_player.get(); }
    Vector3 at(const std::string& name) { return obj(name)->transform().position(); }
    float heading(GameObject* g) { return g->transform().eulerAngles().y; }

private:
    void make(engine::Scene& s, const TownOptions& o)
    {
        auto object = [&](const std::string& name, Vector3 at, GameObject* parent = nullptr)
        {
            GameObject* g = s.createObject(name, parent ? &parent->transform() : nullptr);
            g->transform().setLocalPosition(at);
            return g;
        };
        auto character = [&](const std::string& name)
        {
            GameObject* c = object(name, o.player);
            c->setTag("Player");
            c->addComponent<physics::CapsuleCollider>()->setRadius(0.3f);
            c->addComponent<anim::Animator>()->setRuntimeAnimatorController(anim::ThirdPersonController());
            return c;
        };
        auto sound = [&](const std::string& name, const char* clip, bool loop)
        {
            auto* a = object(name, {})->addComponent<audio::AudioSource>();
            a->setClip(audio::Clips::get(clip));
            a->setPlayOnAwake(false);
            a->setLoop(loop);
            return a;
        };

        GameObject* cam = object("Main Camera", o.camera);
        if (o.thirdPersonCamera) cam->addComponent<kit::ThirdPersonCamera>();
        GameObject* garageObj = object("Garage_controller", {});
        if (o.garage) garageObj->addComponent<Garage_controller>();
        GameObject* carObj = object("main_game_car", o.car);
        carObj->transform().setLocalEulerAngles({0, 90, 0});
        object("carpoint_player_spawn", {-2.1f, 0.3f, 0.4f}, carObj);
        GameObject* man = character("main_character_man");
        GameObject* woman = character("main_character_woman");
        woman->setActive(false); // as the town has it until the controller picks
        GameObject* icon = object("Minimap_car_icon", {0, -62.3f, 0});
        GameObject* flash = object("Minimap_car_backflash", {0, -0.2f, 0}, icon);
        flash->setActive(false);
        GameObject* finder = object("ButtonTeleportMainCar", {});
        GameObject* death = object("UI_death_panel", {});
        GameObject* points = object("Car_teleport_points", {});
        int n = 0;
        for (const Vector3& p : o.finderPoints)
        {
            GameObject* point = object("Teleport_point_" + std::to_string(n++), p, points);
            point->transform().setLocalEulerAngles({0, 180, 0});
        }
        for (const char* drop :
             {"Drop_wheel03", "Drop_wheel04", "Drop_wheel05", "Drop_spoiler02", "Drop_spoiler03"})
            object(drop, {900, 20, 900});

        GameObject* holder = object("Game_controller", {});
        gc = holder->addComponent<Game_controller>();
        gc->places = wiring::ControllerPlaces(town::Town()); // the town's own places
        gc->main_camera = cam;
        gc->garage_controller = garageObj;
        gc->main_game_car = carObj;
        gc->main_game_player = man;
        gc->main_character_man = man;
        if (o.womanInScene) gc->main_character_woman = woman;
        gc->minimap_car_icon = icon;
        gc->minimap_car_backflash = flash;
        for (engine::Transform* p : points->transform().children())
            gc->teleport_points.push_back(&p->gameObject());
        gc->button_find_teleport_car = finder;
        gc->horn = sound("horn", "horn", false);
        gc->horn_2 = sound("horn_2", "horn_hold", true);
        gc->UI_death_panel = death;
        gc->CutSceneDeathCamera_1 = object("CutSceneDeathCamera_1", {});
        gc->CutSceneDeathCamera_2 = object("CutSceneDeathCamera_2", {});
    }
};

} // namespace towncontroller_test
