// The on-screen stick and the controls that keys and pads press.
#include "KitFixture.h"

#include "platform/engine/Application.h"
#include "platform/joystick/Controls.h"
#include "platform/joystick/Joystick.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Factory.h"
#include "platform/ui/Input.h"

using joystick::Joystick;
using kit_test::KitScene;

namespace
{

// Feeds touches, keys, pad axes and scripted values into the on-screen stick, buttons and pedals
// and checks what they report. StickScene puts a stick on a canvas, while the other tests build a
// plain KitScene with what they need. Injected touches and keys are checked after app->frames()
// has run, but release() and scripted values show at once. Input goes in through static calls, so
// the tests put keys, pad and script back to neutral before they end.
struct StickScene : KitScene
{
    Joystick* stick;
    engine::GameObject* canvas;
    StickScene() : KitScene([](engine::Scene& s) { joystick::CreateJoystick(*ui::CreateCanvas(s, "HUD")); })
    {
        stick = Joystick::main();
        canvas = engine::Find("HUD");
        app->frames(2);
    }
    // Touches are placed in screen units and the stick's radius is in canvas units, so tests
    // multiply the radius by this to place a finger.
    float scale() const { return canvas->getComponent<ui::Canvas>()->scale(); }
    engine::Vector2 restCentre() const
    {
        return stick->base->getComponent<ui::RectTransform>()->screenCenter();
    }
};

TEST(Joystick, FingerDeflectsTheAxesAndLiftingZeroesThem)
{
    StickScene t;
    const engine::Vector2 down =
        t.restCentre() + engine::Vector2(30.0f, 20.0f); // floating: the base comes here
    ui::Input::injectTouch(3, ui::TouchPhase::Began, down);
    t.app->frames(1);
    EXPECT_TRUE(t.stick->held());
    EXPECT_NEAR(glm::length(t.stick->axes()), 0.0f, 0.01f) << "the base jumps under the thumb";
    // Half a radius from where the finger landed gives an axis of 0.5. The finger id, 3, ties this
    // event to the press before it.
    ui::Input::injectTouch(3, ui::TouchPhase::Moved,
                           down + engine::Vector2(t.stick->radius * t.scale() * 0.5f, 0.0f));
    t.app->frames(1);
    EXPECT_NEAR(t.stick->horizontal(), 0.5f, 0.03f);
    EXPECT_NEAR(t.stick->vertical(), 0.0f, 0.03f);
    // far past the rim: full deflection, never more
    ui::Input::injectTouch(3, ui::TouchPhase::Moved,
                           down + engine::Vector2(0.0f, t.stick->radius * t.scale() * 3.0f));
    t.app->frames(1);
    EXPECT_NEAR(t.stick->vertical(), 1.0f, 0.01f);
    EXPECT_NEAR(Joystick::Axes().y, 1.0f, 0.01f);
    ui::Input::injectTouch(3, ui::TouchPhase::Ended, down);
    t.app->frames(1);
    EXPECT_FALSE(t.stick->held());
    EXPECT_EQ(t.stick->axes(), engine::Vector2(0.0f));
}

TEST(Joystick, ReleaseZeroesTheAxesAsIfTheFingerWereLifted)
{
    StickScene t;
    const engine::Vector2 down = t.restCentre();
    ui::Input::injectTouch(4, ui::TouchPhase::Began, down);
    t.app->frames(1);
    ui::Input::injectTouch(4, ui::TouchPhase::Moved,
                           down + engine::Vector2(-t.stick->radius * t.scale(), 0.0f));
    t.app->frames(1);
    ASSERT_NEAR(t.stick->horizontal(), -1.0f, 0.02f);
    // A value the stick cannot report, so the zero found later must have come from onMove.
    engine::Vector2 told{9.0f};
    t.stick->onMove = [&](engine::Vector2 v) { told = v; };
    // No frame runs between this call and the checks, so the axes, the callback and the held state
    // must all change inside it.
    t.stick->release();
    EXPECT_EQ(t.stick->axes(), engine::Vector2(0.0f));
    EXPECT_EQ(told, engine::Vector2(0.0f));
    EXPECT_FALSE(t.stick->held());
    // the finger still on the glass no longer steers
    ui::Input::injectTouch(4, ui::TouchPhase::Moved,
                           down + engine::Vector2(t.stick->radius * t.scale(), 0.0f));
    t.app->frames(2);
    EXPECT_EQ(t.stick->axes(), engine::Vector2(0.0f));
    // and a script's stick lets go too
    Joystick::inject(0.0f, 1.0f);
    EXPECT_NEAR(t.stick->vertical(), 1.0f, 1e-4f);
    t.stick->release();
    EXPECT_EQ(t.stick->axes(), engine::Vector2(0.0f));
    EXPECT_EQ(Joystick::injected(), engine::Vector2(0.0f));
}

TEST(Joystick, ScriptKeysAndPadMoveTheSameAxes)
{
    StickScene t;
    // This vector has length 1 (0.36 + 0.64), so it comes through unscaled; (3, 4) further down
    // has length 5 and is cut back to 1.
    Joystick::inject(0.6f, -0.8f);
    t.app->frames(1);
    EXPECT_NEAR(t.stick->horizontal(), 0.6f, 1e-4f);
    EXPECT_NEAR(t.stick->vertical(), -0.8f, 1e-4f);
    const engine::Vector2 knob = t.stick->knob->getComponent<ui::RectTransform>()->anchoredPosition();
    EXPECT_NEAR(knob.x, 0.6f * t.stick->radius, 0.5f) << "the knob shows the scripted thumb";
    Joystick::inject(3.0f, 4.0f);
    EXPECT_NEAR(glm::length(Joystick::injected()), 1.0f, 1e-4f);
    Joystick::inject(0.0f, 0.0f);
    t.app->frames(1);
    EXPECT_EQ(t.stick->axes(), engine::Vector2(0.0f));

    ui::Input::injectKey(ui::Key::W, true);
    ui::Input::injectKey(ui::Key::Right, true);
    t.app->frames(1);
    // Up and right together would be (1, 1), with length 1.414. Scaled to length 1, each part is
    // 0.7071, so a diagonal is no stronger than a straight push.
    EXPECT_NEAR(t.stick->horizontal(), 0.7071f, 1e-3f);
    EXPECT_NEAR(t.stick->vertical(), 0.7071f, 1e-3f);
    ui::Input::injectKey(ui::Key::W, false);
    ui::Input::injectKey(ui::Key::Right, false);
    ui::Input::setGamepadConnected(0, true);
    ui::Input::injectGamepadAxis(0, ui::PadAxis::LeftY, -1.0f); // pushed up
    t.app->frames(1);
    // The pad's y axis is negative when pushed up, so the sign is turned on the way to the stick.
    EXPECT_NEAR(t.stick->vertical(), 1.0f, 1e-3f);
    ui::Input::injectGamepadAxis(0, ui::PadAxis::LeftY, 0.0f);
    ui::Input::setGamepadConnected(0, false);
    t.app->frames(1);
    EXPECT_EQ(t.stick->axes(), engine::Vector2(0.0f));
}

TEST(Joystick, WithoutAStickTheAxesComeFromScriptAndKeys)
{
    KitScene t;
    EXPECT_EQ(Joystick::main(), nullptr);
    Joystick::inject(-1.0f, 0.0f);
    EXPECT_EQ(Joystick::Axes(), engine::Vector2(-1.0f, 0.0f));
    Joystick::inject(0.0f, 0.0f);
    ui::Input::injectKey(ui::Key::S, true);
    t.app->frames(1);
    EXPECT_EQ(Joystick::Axes(), engine::Vector2(0.0f, -1.0f));
    ui::Input::injectKey(ui::Key::S, false);
}

TEST(Controls, KeysPressButtonsAsAFingerWould)
{
    ui::Button* getIn = nullptr;
    joystick::Pedal* gas = nullptr;
    // The builder fills in the two pointers above while this object is constructed, so they have
    // to be declared before it.
    KitScene t(
        [&](engine::Scene& s)
        {
            engine::GameObject* hud = ui::CreateCanvas(s, "HUD");
            getIn = joystick::CreateControlButton(*hud, "GetIn", "drive", ui::Icon::Car, {1, 0}, {-200, 300},
                                                  {300, 120}, {ui::Key::E}, {ui::PadButton::Y});
            gas = joystick::CreatePedal(*hud, "Gas", ui::Icon::Pedal, {1, 0}, {-60, 60}, {180, 260}, 1.0f,
                                        {ui::Key::W, ui::Key::Up}, {}, {ui::PadAxis::RightTrigger});
        });
    int presses = 0, clicks = 0;
    std::vector<float> amounts;
    getIn->onPress.push_back([&] { ++presses; });
    getIn->onClick.push_back([&] { ++clicks; });
    gas->onChange = [&](float a) { amounts.push_back(a); };
    t.app->frames(1);

    ui::Input::injectKey(ui::Key::E, true);
    t.app->frames(2);
    // The key was down for two frames but counts as one press; the click comes when it is let go.
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(getIn->isPressed());
    EXPECT_EQ(clicks, 0);
    ui::Input::injectKey(ui::Key::E, false);
    t.app->frames(1);
    EXPECT_EQ(clicks, 1);

    ui::Input::injectKey(ui::Key::Up, true);
    t.app->frames(2);
    EXPECT_FLOAT_EQ(gas->amount(), 1.0f);
    ui::Input::injectKey(ui::Key::Up, false);
    t.app->frames(2);
    EXPECT_FLOAT_EQ(gas->amount(), 0.0f);
    // Two frames ran in each state, yet onChange was called once per change and not once per
    // frame.
    EXPECT_EQ(amounts, (std::vector<float>{1.0f, 0.0f}));

    // a hidden control does not answer its key
    getIn->gameObject().setActive(false);
    ui::Input::injectKey(ui::Key::E, true);
    t.app->frames(2);
    ui::Input::injectKey(ui::Key::E, false);
    t.app->frames(1);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(clicks, 1);
}

TEST(Controls, PedalReleaseLetsGoAtOnce)
{
    joystick::Pedal* brake = nullptr;
    KitScene t(
        [&](engine::Scene& s)
        {
            engine::GameObject* hud = ui::CreateCanvas(s, "HUD");
            brake = joystick::CreatePedal(*hud, "Brake", ui::Icon::Brake, {1, 0}, {-300, 60}, {180, 200},
                                          -1.0f, {ui::Key::S});
            // A full press now takes 0.5 s, or 30 frames. After 16 frames the pedal stands near
            // -0.53, and after 46 it has been at the end for a while.
            brake->riseTime = 0.5f;
        });
    t.app->frames(1);
    ui::Input::injectKey(ui::Key::S, true);
    t.app->frames(16); // about a quarter second: half way down
    EXPECT_LT(brake->amount(), -0.3f);
    EXPECT_GT(brake->amount(), -0.8f);
    t.app->frames(30);
    EXPECT_FLOAT_EQ(brake->amount(), -1.0f);
    brake->release();
    // S is still down and no frame has run: release() itself drops the amount to zero, with no
    // gradual return.
    EXPECT_FLOAT_EQ(brake->amount(), 0.0f);
    ui::Input::injectKey(ui::Key::S, false);
}

} // namespace
