// The garage as the town builds it, on a road with the kit's car: every screen reached by pressing
// its buttons, and, through the scenario runner, two top-speed levels bought in the garage that
// let the car run faster than before.
#include "support/TestApp.h"

#include "app/ScriptRunner.h"
#include "garage/Garage_controller.h"
#include "garage/Upgrade_tuning.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/kit/CarBuilder.h"
#include "platform/kit/CarController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Automation.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "scenes/garage/GarageScene.h"
#include "scenes/templates/Templates.h"
#include "state/SavedKeys.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/ScriptRunner.h"

namespace
{
using engine::Application;
using engine::GameObject;
using engine::PlayerPrefs;

// Drives the car flat out for a while on "Run" and logs the best speed it reached.
class TopSpeedProbe : public engine::Component
{
public:
    // The script below waits 31 seconds after each start, so a longer drive would be cut short and
    // its result never logged.
    float seconds = 30.0f;
    // Makes Run callable by name, which is how the script's call line reaches it.
    void Awake() override { Expose("Run", &TopSpeedProbe::Run); }
    void Run()
    {
        // Cleared on each start, or the second drive would report at least the best of the first.
        best_ = 0.0f;
        left_ = seconds;
        car()->setDriver(kit::Driver::Ai);
        car()->setAiInput(1.0f, 0.0f);
    }
    void Update() override
    {
        // The time left doubles as the running flag: at zero or below, before the first Run and
        // after each drive, the probe does nothing, so each drive logs one line.
        if (left_ <= 0.0f) return;
        best_ = std::max(best_, car()->speedKmh());
        left_ -= engine::Time::deltaTime();
        if (left_ <= 0.0f)
        {
            car()->setDriver(kit::Driver::None); // stands on its brakes until the next run
            // TopSpeedFromLog searches for this exact wording, so the two have to change together.
            // The speed is cut to whole km/h, 95.9 becoming 95.
            engine::Debug::Log("top speed " + std::to_string(static_cast<int>(best_)));
        }
    }

private:
    kit::CarController* car() { return gameObject().getComponent<kit::CarController>(); }
    float best_ = 0.0f, left_ = 0.0f;
};

void BuildRoadAndGarage(engine::Scene& s)
{
    GameObject* ground = s.createObject("Ground");
    // Seventeen tiles of 200 m centred from -200 to 3000 make a road from -300 to 3100, with its
    // surface at height 0. Two 30 s drives at 95 and 120 km/h need at most about 1800 m, so the
    // car does not run off the end.
    for (int i = -1; i < 16; ++i)
    {
        GameObject* tile = s.createObject("Tile" + std::to_string(i), &ground->transform());
        tile->transform().setPosition({0.0f, -0.5f, i * 200.0f});
        tile->addComponent<physics::BoxCollider>()->setSize({60.0f, 1.0f, 200.0f});
    }
    kit::CarSpec spec;
    // The runner's script addresses the car as main_game_car, so this constant has to keep
    // matching it.
    spec.name = templates::kPlayerCarName;
    spec.engineSound = false;
    GameObject* car = kit::BuildCar(s, spec);
    car->transform().setPosition({0.0f, 0.05f, 0.0f});
    car->addComponent<TopSpeedProbe>();
    GameObject* cam = s.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<render::Camera>();
    // Comes last because the garage is handed the finished camera and car.
    garage_scene::Build(s, {cam, car, nullptr});
}

// Returns the speed from the nth matching line, counted from 0, or -1 when there are fewer.
int TopSpeedFromLog(const std::vector<std::string>& lines, int nth)
{
    int seen = 0;
    // `seen` goes up only on lines that contain the text, as && skips the rest. The number starts
    // 10 characters on, the length of "top speed " with its space.
    for (const std::string& l : lines)
        if (auto at = l.find("top speed "); at != std::string::npos && seen++ == nth)
            return std::stoi(l.substr(at + 10));
    return -1;
}
} // namespace

TEST(GarageScene, EveryScreenIsReachedByItsButtons)
{
    testing_support::TestApp app(BuildRoadAndGarage, "garage-scene");
    ui::StartService();
    app.frames(2);
    // An ASSERT inside a lambda leaves only the lambda, so after a missing button the test goes on
    // and later checks may fail as well. The frame after the click lets the screen follow before
    // anything is read.
    auto press = [&](const char* name)
    {
        ui::Found<ui::Button> b = ui::FindButton(name);
        ASSERT_TRUE(b) << b.reason;
        EXPECT_TRUE(ui::Click(*b.widget)) << name;
        app.frames(1);
    };
    // A missing object also counts as not shown, so a misspelt name would pass an EXPECT_FALSE
    // unnoticed.
    auto shown = [&](const char* name)
    {
        GameObject* o = app.scene().findAny(name);
        return o && o->activeInHierarchy();
    };
    EXPECT_TRUE(shown("text_money_ingame"));
    EXPECT_FALSE(shown("ui_garage"));
    press("button_garage_enter");
    EXPECT_TRUE(shown("ui_mainpanel"));
    EXPECT_TRUE(shown("garage_camera"));
    EXPECT_FALSE(shown("Main Camera"));
    press("button_setting_enter");
    press("button_quality_2");
    EXPECT_EQ(Garage_controller::game_quality, 2);
    press("button_language_1");
    EXPECT_EQ(app.scene().findAny("text_button_menuupgrades")->getComponent<ui::Text>()->text, "Улучшения");
    press("button_setting_exit");
    press("button_upgrade_enter");
    EXPECT_TRUE(shown("ui_upgradepanel"));
    press("button_upgrade_powerengine"); // no money: the task board
    EXPECT_TRUE(shown("ui_shoppanel"));
    press("button_shop_clicksound");
    press("button_shop_exit");
    press("button_tuning_enter");
    EXPECT_TRUE(shown("Panel_wheelpanels"));
    // The spoiler tab is pressed last, which is why its panel is the one open afterwards.
    for (const char* tab : {"button_select_menu_changecolors", "button_select_menu_changetinted",
                            "button_select_menu_changesuspens", "button_select_menu_changespoiler"})
        press(tab);
    EXPECT_TRUE(shown("Panel_spoilerpanels"));
    EXPECT_EQ(app.scene().findAny("text_nospoiler_select")->getComponent<ui::Text>()->text, "убрать");
    EXPECT_FALSE(ui::FindButton("button_select_spoiler_2")) << "locked until its part is found";
    press("button_tuning_exit_to_upgrademenu");
    press("button_upgrade_exit_to_maingarage");
    press("button_garage_exit");
    EXPECT_TRUE(shown("Main Camera"));
    EXPECT_TRUE(shown("garage_light"));

    // the tuning reaches the real car's wheels
    Upgrade_tuning* tuning = app.scene().findAny("Garage_controller")->getComponent<Upgrade_tuning>();
    // ASSERT, as the next line goes through the pointer.
    ASSERT_TRUE(tuning->game_car_wheel_BL_collider);
    EXPECT_NEAR(tuning->game_car_wheel_BL_collider->suspensionDistance(), 0.36f, 1e-6);
    ASSERT_TRUE(tuning->garage_car_body);
    EXPECT_TRUE(tuning->garage_group_wheels[5]);
}

TEST(GarageScene, TwoTopSpeedLevelsBoughtInTheGarageMakeTheCarFaster)
{
    const std::string dir = testing_support::FreshDir("garage-runner");
    Application::Start(engine::AppConfig::Headless(dir, 5));
    // Exactly two speed levels: 500 + 1200 money and 3 parts. The keys are written after Start and
    // before Run, so they are on the store when the scene loads.
    PlayerPrefs::SetInt(keys::moneys_save, 1700);
    PlayerPrefs::SetInt(keys::goldparts_save, 3);
    Application::RegisterScene(0, BuildRoadAndGarage);
    std::ostringstream out;
    // Drives once at level 0, buys two levels with two presses in the garage, then drives again.
    // Each wait of 31 s outlasts the 30 s drive, so its line is logged before the script moves on.
    Application::AddService(std::make_shared<app::ScriptRunner>(R"(
frames 2
call main_game_car TopSpeedProbe Run
wait 31
press button_garage_enter
frames 1
press button_upgrade_enter
frames 1
press button_upgrade_maxspeed
press button_upgrade_maxspeed
frames 1
press button_upgrade_exit_to_maingarage
frames 1
press button_garage_exit
frames 1
call main_game_car TopSpeedProbe Run
wait 31
quit
)",
                                                                out));
    const int status = Application::Run();
    // The log is copied before Shutdown. The asserts wait until the clean-up is done, because a
    // failed ASSERT returns at once and would leave the application running and the folder on
    // disk.
    const std::vector<std::string> lines = engine::Debug::Lines();
    Application::Shutdown();
    std::error_code ec;
    // The error_code form does not throw, so a folder that cannot be removed does not fail the
    // test.
    std::filesystem::remove_all(dir, ec);

    ASSERT_EQ(status, 0) << out.str();
    EXPECT_EQ(Garage_controller::moneys, 0) << "500 and 1200 money paid";
    EXPECT_EQ(Garage_controller::gold_parts, 0);
    // Drive 0 came before the purchases and drive 1 after. A missing line gives -1, which fails
    // the checks below.
    const int before = TopSpeedFromLog(lines, 0), after = TopSpeedFromLog(lines, 1);
    ASSERT_GT(before, 0);
    EXPECT_LE(before, 96) << "level 0 holds the car to 95 km/h";
    // The limit rises by 25 km/h; asking for more than 10 leaves room for a car that does not
    // quite reach it.
    EXPECT_GT(after, before + 10) << "level 2 lets it run to 120 km/h";
}
