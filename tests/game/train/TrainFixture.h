// A railway for the trains' tests: the three places trains are made at (as the town has them:
// north from z 200, south from z 1600, the intro at the platform), the game's train template, and
// the controller with a short timetable. Saved keys are written before the controller starts, as
// a saved game is on the disk before the town loads.
#pragma once

#include "scenes/wiring/Train.h"
#include "support/TestApp.h"

#include "core/Game_controller.h"
#include "state/SavedKeys.h"
#include "world/Train_controller.h"
#include "world/Train_death_collider.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <memory>

namespace train_test
{

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;

struct RailwayOptions
{
    bool introDone = false; // "train_intro" is saved
    float firstNorth = 1000.0f, firstSouth = 1000.0f;
    float waitMin = 30.0f, waitMax = 40.0f;
    bool townController = false; // a "Game_controller" with a floating player and the death panel
};

class Railway
{
public:
    std::unique_ptr<testing_support::TestApp> app = std::make_unique<testing_support::TestApp>();
    Train_controller* trains = nullptr;
    Game_controller* town = nullptr;
    GameObject* player = nullptr;

    void build(const RailwayOptions& o = {})
    {
        engine::Application::RegisterScene(0, [this, o](engine::Scene& s) { make(s, o); });
        engine::Application::LoadSceneNow(0);
    }

    engine::Scene& scene() { return app->scene(); }
    void frames(int n) { app->frames(n); }
    void seconds(float s) { app->seconds(s); }
    GameObject* train1() { return trains->train3D_1.get(); }
    GameObject* train2() { return trains->train3D_2.get(); }
    static float Z(GameObject* g) { return g ? g->transform().position().z : 0.0f; }

    // Frames until the condition holds; false when it did not within the limit.
    template <class F> bool until(F condition, float limitSeconds)
    {
        for (int i = 0; i < static_cast<int>(limitSeconds * 60.0f); ++i)
        {
            if (condition()) return true;
            frames(1);
        }
        return condition();
    }

private:
    void make(engine::Scene& s, const RailwayOptions& o)
    {
        if (o.introDone) PlayerPrefs::SetInt(keys::train_intro, 1);
        auto point = [&](const char* name, Vector3 at, float yaw)
        {
            GameObject* g = s.createObject(name);
            g->transform().setPosition(at);
            g->transform().setEulerAngles({0.0f, yaw, 0.0f});
            return g;
        };
        if (o.townController)
        {
            player = s.createObject("main_character_man");
            player->setTag("Player");
            player->transform().setPosition({660.0f, 22.0f, 1000.0f}); // on the platform, out of reach
            player->addComponent<physics::Rigidbody>()->setUseGravity(false);
            player->addComponent<physics::CapsuleCollider>()->setRadius(0.3f);
            GameObject* panel = s.createObject("UI_death_panel");
            s.beginBatch();
            town = s.createObject("Game_controller")->addComponent<Game_controller>();
            town->main_game_player = player;
            town->UI_death_panel = panel;
            s.endBatch();
        }
        GameObject* holder = s.createObject("Train_controller");
        s.beginBatch();
        trains = holder->addComponent<Train_controller>();
        trains->Train_model = wiring::GameTrainTemplate();
        trains->train_spawn_point_1 = point("train_spawn_point_1", {643.5f, 20.4f, 200.0f}, 0.0f);
        trains->train_spawn_point_2 = point("train_spawn_point_2", {638.5f, 20.4f, 1600.0f}, 180.0f);
        trains->train_spawn_point_intro = point("train_spawn_point_intro", {643.5f, 20.4f, 1046.0f}, 0.0f);
        trains->min_time_train_spawn = o.waitMin;
        trains->max_time_train_spawn = o.waitMax;
        trains->r_timer_train1 = o.firstNorth;
        trains->r_timer_train2 = o.firstSouth;
        s.endBatch();
    }
};

} // namespace train_test
