// The driving HUD in the wired town: in the car the on-foot controls and the stick hide and the
// car's show; each key and gamepad control presses its on-screen control, which sets the bridge's
// shared value, and letting go returns it.
#include "player/GameControl.h"

#include "platform/engine/GameObject.h"
#include "platform/kit/CarCamera.h"
#include "support/WiredTown.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using ui::Input;
using ui::Key;
using ui::PadAxis;

struct Binding
{
    const char* name;
    std::function<void(bool)> press; // down / up
    std::function<float()> value;    // the shared value it drives
    float pressed;                   // what it reads while held
};

class HudControls : public testing::TestWithParam<Binding>
{
protected:
    static void SetUpTestSuite()
    {
        app = new testing_support::WiredTown("bridge-hud");
        ui::StartService(); // keys and pads reach the game through it
        app->frames(2);
        GameControl::manager->GetInVehicle(); // the HUD follows the driving value
        app->frames(2);
    }
    static void TearDownTestSuite()
    {
        delete app;
        app = nullptr;
        ui::Screen::SetDrawableSource({});
    }
    static testing_support::WiredTown* app;
};
testing_support::WiredTown* HudControls::app = nullptr;

TEST_P(HudControls, EachKeyAndPadControlPressesItsOnScreenControl)
{
    const Binding& b = GetParam();
    engine::Scene& s = app->scene();
    ASSERT_TRUE(GameControl::driving);
    EXPECT_FALSE(s.findAny("Foot_controls")->activeSelf());
    EXPECT_FALSE(s.findAny("Joystick")->activeSelf());
    EXPECT_TRUE(s.findAny("Car_controls")->activeSelf());

    const float before = b.value();
    b.press(true);
    app->frames(30); // past the accelerator's quarter-second rise
    EXPECT_NEAR(b.value(), b.pressed, 1e-4f);
    b.press(false);
    app->frames(3);
    EXPECT_NEAR(b.value(), before, 1e-4f) << "letting go returns it";
}

std::function<void(bool)> KeyPress(Key k)
{
    return [k](bool down) { Input::injectKey(k, down); };
}
std::function<void(bool)> PadAxisPress(PadAxis a, float v)
{
    return [a, v](bool down)
    {
        Input::setGamepadConnected(0, true);
        Input::injectGamepadAxis(0, a, down ? v : 0.0f);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Bridge, HudControls,
    testing::Values(
        Binding{"W_Accelerates", KeyPress(Key::W), [] { return GameControl::accelFwd; }, 1.0f},
        Binding{"Up_Accelerates", KeyPress(Key::Up), [] { return GameControl::accelFwd; }, 1.0f},
        Binding{"S_BrakesAndReverses", KeyPress(Key::S), [] { return GameControl::accelBack; }, -1.0f},
        Binding{"A_SteersLeft", KeyPress(Key::A), [] { return GameControl::steerAmount; }, -1.0f},
        Binding{"Right_SteersRight", KeyPress(Key::Right), [] { return GameControl::steerAmount; }, 1.0f},
        Binding{"Space_HandBrake", KeyPress(Key::Space), [] { return GameControl::brake ? 1.0f : 0.0f; },
                1.0f},
        Binding{"Shift_Shifts", KeyPress(Key::LeftShift), [] { return GameControl::shift ? 1.0f : 0.0f; },
                1.0f},
        Binding{"PadRightTrigger_Accelerates", PadAxisPress(PadAxis::RightTrigger, 1.0f),
                [] { return GameControl::accelFwd; }, 1.0f},
        Binding{"PadStick_SteersByItsAmount", PadAxisPress(PadAxis::LeftX, 0.6f),
                [] { return GameControl::steerAmount; }, 0.6f}),
    [](const auto& info) { return info.param.name; });

TEST(HudCameraKey, CSwitchesTheCarCameraView)
{
    testing_support::WiredTown app("bridge-hud-c");
    ui::StartService();
    app.frames(2);
    GameControl::manager->GetInVehicle();
    app.frames(2);
    kit::CarCamera* cam = GameControl::manager->vehicleCamera.get();
    ASSERT_TRUE(cam);
    const int before = cam->viewIndex;
    Input::injectKey(Key::C, true);
    app.frames(2);
    Input::injectKey(Key::C, false); // a button clicks when it is let go
    app.frames(2);
    EXPECT_EQ(cam->viewIndex, GameControl::NextViewIndex(before, cam->extraViewCount()));
}

} // namespace
