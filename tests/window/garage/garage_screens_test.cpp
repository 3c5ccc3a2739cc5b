// Under a display: the garage as the player sees it, each screen in Russian and English, the
// tuning screen on every tab, and the settings at low and high quality, saved as PNG under the
// build folder (garage_shots/). The checks look where the display car and the panels must be.
#include "BuildPaths.h"
#include "support/WindowShots.h"

#include "state/SavedKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "garage/Garage_controller.h"
#include "garage/Upgrade_tuning.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Quality.h"
#include "platform/render/Screenshot.h"
#include "scenes/garage/GarageScene.h"
#include "scenes/templates/Templates.h"
#include "platform/ui/Automation.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace
{
using engine::GameObject;

using testing_support::Picture;

// Stands in for the town as scene 0 with only a sun, ground, a car and a camera. The car and
// camera have to exist before the last line, which hands their pointers to the garage build.
void BuildStreetAndGarage(engine::Scene& s)
{
    render::Environment::of(s).ambientIntensity = 1.0f;
    auto* sun = s.createObject("Sun");
    sun->transform().setEulerAngles({45, 30, 0});
    sun->addComponent<render::Light>();
    auto* ground = s.createObject("Ground");
    ground->addComponent<render::MeshRenderer>(render::Mesh::Plane(400, 400),
                                               render::Material::Create("asphalt", {0.35f, 0.36f, 0.38f, 1}));
    templates::CarPaint paint = templates::CarPaint::Create();
    GameObject* car =
        s.instantiate(templates::PlayerCarTemplate(paint), {0, 0.05f, 0}, engine::Euler(0, 0, 0));
    auto* cam = s.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({-6, 3, -7});
    // The car stands at the origin, so aiming at a point 0.8 above it keeps the car centred in the
    // outdoor shots.
    cam->transform().lookAt({0, 0.8f, 0});
    cam->addComponent<render::Camera>()->setFarClip(1100.0f);
    garage_scene::Build(s, {cam, car, nullptr});
}

class GarageWindow : public testing_support::WindowTest
{
protected:
    // Leaves the scene unloaded when no window opens, so without a display a test must check
    // IsSkipped before it presses or captures anything.
    void open(float language, int quality = 1)
    {
        openWindow("garage-window", 1280, 720);
        if (!window) return;
        ui::StartService();
        // The keys are written after openWindow has started the application on its fresh data
        // folder and before the scene loads, so whatever reads them during the build finds these
        // values.
        engine::PlayerPrefs::SetFloat(keys::language, language);
        engine::PlayerPrefs::SetInt(keys::GameQuality, quality);
        engine::PlayerPrefs::SetInt(keys::moneys_save, 12500);
        engine::PlayerPrefs::SetInt(keys::goldparts_save, 7);
        engine::PlayerPrefs::SetInt(keys::secretpack_save, 7);
        engine::PlayerPrefs::SetInt(keys::power_engine_lvl_save, 2);
        engine::PlayerPrefs::SetInt(keys::maxspeed_lvl_save, 1);
        engine::PlayerPrefs::SetInt(keys::unlock_wheel3_save, 1);
        engine::PlayerPrefs::SetInt(keys::wheel2_purchased_save, 1);
        engine::PlayerPrefs::SetString(keys::playername_save, language == 1.0f ? "Алёна" : "Alex");
        engine::Application::RegisterScene(0, BuildStreetAndGarage);
        engine::Application::LoadSceneNow(0);
        frames(3);
    }
    // The quality level is set through a static call, not held by the fixture, and pressing
    // button_quality_2 leaves it at 0. Setting it back to 1 keeps that from carrying into the next
    // test in the same process.
    void TearDown() override
    {
        WindowTest::TearDown();
        render::Quality::setLevel(1);
    }
    // The assertion on a missing button leaves only this helper; the two frames after a click let
    // its effect show before the next step.
    void press(const char* name)
    {
        ui::Found<ui::Button> b = ui::FindButton(name);
        ASSERT_TRUE(b) << b.reason;
        EXPECT_TRUE(ui::Click(*b.widget)) << name;
        frames(2);
    }
    // Ends the fade-in at once (it is timed in the economy tests), then saves the frame.
    Picture shot(const std::string& name)
    {
        garage().BlackOutDisplay_action = false;
        frames(3);
        // Capture and save run with no frame between them, so the returned pixels and the PNG show
        // the same picture.
        Picture p;
        EXPECT_TRUE(testing_support::Capture(p));
        const std::string folder = std::string(KEL_BINARY_DIR) + "/garage_shots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(render::Screenshot::save(folder + "/" + name + ".png"));
        return p;
    }
    // Usable only after open has loaded the scene, since the lookups are dereferenced directly.
    Garage_controller& garage()
    {
        return *engine::Application::activeScene()
                    ->findAny("Garage_controller")
                    ->getComponent<Garage_controller>();
    }
};

// The display car's paint shows in the middle of the garage screen.
int RedPixelsInTheMiddle(const Picture& p)
{
    int red = 0;
    // The middle third each way: at 1280x720 that is x 426 to 852 and y 240 to 479, or 102,480
    // pixels.
    for (int y = p.h / 3; y < p.h * 2 / 3; ++y)
        for (int x = p.w / 3; x < p.w * 2 / 3; ++x)
        {
            const uint8_t* c = p.at(x, y);
            // Red must be bright and more than twice both other channels: (200, 60, 50) counts,
            // (200, 110, 50) does not, and no grey can.
            red += c[0] > 110 && c[0] > c[1] * 2 && c[0] > c[2] * 2;
        }
    return red;
}

// Mean absolute difference per colour channel, 0 to 255, with alpha left out. If every pixel
// differs by 6 in red alone, the result is 2. Both pictures should be the same size, because the
// divisor comes from the first.
float MeanDifference(const Picture& a, const Picture& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.px.size() && i < b.px.size(); i += 4)
        sum += std::abs(a.px[i] - b.px[i]) + std::abs(a.px[i + 1] - b.px[i + 1]) +
               std::abs(a.px[i + 2] - b.px[i + 2]);
    return static_cast<float>(sum / (a.px.size() / 4) / 3.0);
}

// Exact comparison works here because the tests pass the literals 1.0f and 0.0f.
const char* Lang(float language)
{
    return language == 1.0f ? "ru" : "en";
}
} // namespace

struct ScreensCase
{
    float language;
    int quality; // 1 high, 2 low
};
// Becomes the test's name suffix, so it must be unique and hold only letters, digits and
// underscores: {0.0f, 2} gives "en_low".
std::string CaseName(const ScreensCase& c)
{
    return std::string(Lang(c.language)) + (c.quality == 1 ? "_high" : "_low");
}

// GarageWindow already derives from testing::Test, so the parameter comes in through the interface
// class, not TestWithParam.
class GarageScreens : public GarageWindow, public ::testing::WithParamInterface<ScreensCase>
{
};

// One continuous walk from the street through the garage menus and back; each press relies on the
// screen the previous one opened.
TEST_P(GarageScreens, MainUpgradeTuningAndOverlays)
{
    const float language = GetParam().language;
    // Keeps the low-quality files from overwriting the high ones: main_ru.png beside
    // main_ru_low.png.
    const std::string q = GetParam().quality == 1 ? "" : "_low";
    open(language, GetParam().quality);
    // GTEST_SKIP inside openWindow returns from that function only, so the test has to stop
    // itself.
    if (IsSkipped()) return;
    shot(std::string("town_hud_") + Lang(language) + q);
    press("button_garage_enter");
    const Picture main = shot(std::string("main_") + Lang(language) + q);
    EXPECT_GT(RedPixelsInTheMiddle(main), 2000) << "the display car stands in the middle of the garage";
    press("button_shop_enter");
    shot(std::string("task_board_") + Lang(language) + q);
    press("button_shop_exit");
    press("button_upgrade_enter");
    shot(std::string("upgrades_") + Lang(language) + q);
    press("button_tuning_enter");
    shot(std::string("tuning_wheels_") + Lang(language) + q);
    // The wheels tab was already captured on entering the tuning screen, so the loop covers the
    // other four.
    for (const char* tab : {"colors", "tinted", "suspens", "spoiler"})
    {
        press((std::string("button_select_menu_change") + tab).c_str());
        shot(std::string("tuning_") + tab + "_" + Lang(language) + q);
    }
    press("button_select_spoiler_1"); // 12 500 money buys the first spoiler: both cars show it
    shot(std::string("tuning_spoiler_bought_") + Lang(language) + q);
    press("button_tuning_exit_to_upgrademenu");
    press("button_upgrade_exit_to_maingarage");
    press("button_garage_exit");
    // Called on the controller directly, after leaving the garage, so no button press is involved
    // in this shot.
    garage().GiveDropToMe(4);
    shot(std::string("part_found_") + Lang(language) + q);
}

INSTANTIATE_TEST_SUITE_P(Garage, GarageScreens,
                         ::testing::Values(ScreensCase{1.0f, 1}, ScreensCase{0.0f, 1}, ScreensCase{1.0f, 2},
                                           ScreensCase{0.0f, 2}),
                         [](const auto& info) { return CaseName(info.param); });

// Switches quality down and up again within one run and compares the same screen before and after
// each switch.
TEST_F(GarageWindow, SettingsAtLowAndHighQualityLookDifferent)
{
    open(1.0f);
    if (IsSkipped()) return;
    press("button_garage_enter");
    press("button_setting_enter");
    const Picture high = shot("settings_high_ru");
    press("button_quality_2");
    // Button numbers and levels run differently: button 2 selects level 0.
    EXPECT_EQ(render::Quality::level(), 0);
    const Picture low = shot("settings_low_ru");
    // The language changes only after both Russian settings shots are taken, and both garage shots
    // below are English, so translated text adds nothing to either comparison.
    press("button_language_0");
    shot("settings_low_en");
    press("button_setting_exit");
    const Picture lowGarage = shot("quality_main_low_en");
    EXPECT_GT(MeanDifference(high, low), 1.0f) << "shadows and the post-process pass are gone at low quality";
    press("button_garage_exit");
    shot("quality_town_low_en");
    press("button_garage_enter");
    press("button_setting_enter");
    press("button_quality_1");
    press("button_setting_exit");
    const Picture highGarage = shot("quality_main_high_en");
    // Identical pictures would give 0; this checks that the return to high quality also changes
    // what is drawn, without reloading the scene.
    EXPECT_GT(MeanDifference(lowGarage, highGarage), 1.0f);
    press("button_garage_exit");
    shot("quality_town_high_en");
}
