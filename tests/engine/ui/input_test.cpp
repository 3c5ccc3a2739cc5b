// Touch phases and movement per frame, keys by scancode, gamepads.
#include "UiFixture.h"

using engine::Vector2;
using ui::Input;
using ui::TouchPhase;

// These tests feed input and read its state directly, so the scene is started without a HUD.
struct UiInput : UiTest
{
    void SetUp() override { start({}); }
};

TEST_F(UiInput, TouchPhasesAndMovementPerFrame)
{
    // Events queued within a frame merge into one touch: the phase stays Began while the position
    // is already the newest one.
    Input::injectTouch(900, TouchPhase::Began, {100, 100});
    Input::injectTouch(900, TouchPhase::Moved, {110, 100});
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);
    // The finger number 900 is mapped to a small id, the lowest that is free.
    EXPECT_EQ(Input::touch(0).fingerId, 0);
    EXPECT_EQ(Input::touch(0).position, Vector2(110, 100));

    frame();
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::touch(0).deltaPosition, Vector2(0, 0));

    Input::injectTouch(Input::kMouseFinger, TouchPhase::Began, {500, 500}); // the mouse: one more finger
    Input::injectTouch(900, TouchPhase::Moved, {120, 90});
    Input::injectTouch(900, TouchPhase::Moved, {130, 80});
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Moved);
    // Measured from (110, 100), where the last frame left it, to (130, 80); the final step alone
    // would be (10, -10).
    EXPECT_EQ(Input::touch(0).deltaPosition, Vector2(20, -20)) << "movement since the last frame";
    EXPECT_EQ(Input::touch(1).fingerId, 1);

    // An ended touch is still listed for one frame and keeps its id. With 0 held by it and 1 by
    // the mouse, finger 901 gets 2.
    Input::injectTouch(900, TouchPhase::Ended, {130, 80});
    Input::injectTouch(901, TouchPhase::Began, {300, 300});
    frame();
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::findTouch(2)->phase, TouchPhase::Began) << "id 0 is still taken in its last frame";
    frame();
    // The mouse and finger 901 remain, and id 0 is free again.
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::findTouch(0), nullptr);

    // Both events are queued at once, but the end is held back a frame so that Began can be seen.
    // That is why tap() in the fixture runs two frames.
    Input::injectTouch(902, TouchPhase::Began, {1, 1});
    Input::injectTouch(902, TouchPhase::Ended, {1, 1});
    frame();
    EXPECT_EQ(Input::findTouch(0)->phase, TouchPhase::Began) << "a quick tap takes the free id 0";
    frame();
    EXPECT_EQ(Input::findTouch(0)->phase, TouchPhase::Ended) << "and ends in the next frame";
}

TEST_F(UiInput, KeysByScancode)
{
    Input::injectKey(ui::Key::W, true);
    frame();
    EXPECT_TRUE(Input::isKeyDown(ui::Key::W));
    // isKeyDown tells whether the key is held, getKeyDown only whether it went down in this frame.
    EXPECT_TRUE(Input::getKeyDown(ui::Key::W));
    Input::injectKey(ui::Key::W, true, true);
    frame();
    EXPECT_TRUE(Input::isKeyDown(ui::Key::W));
    EXPECT_FALSE(Input::getKeyDown(ui::Key::W)) << "auto-repeat is not a new press";
    Input::injectKey(ui::Key::W, false);
    frame();
    EXPECT_FALSE(Input::isKeyDown(ui::Key::W));
    EXPECT_TRUE(Input::getKeyUp(ui::Key::W));
    frame();
    EXPECT_FALSE(Input::getKeyUp(ui::Key::W));

    // Unlike the quick touch, a quick key press shows both its edges in the same frame.
    Input::injectKey(ui::Key::Space, true);
    Input::injectKey(ui::Key::Space, false);
    frame();
    EXPECT_TRUE(Input::getKeyDown(ui::Key::Space)) << "a press shorter than a frame is still seen";
    EXPECT_TRUE(Input::getKeyUp(ui::Key::Space));
}

TEST_F(UiInput, Gamepads)
{
    EXPECT_EQ(Input::gamepadCount(), 0);
    Input::setGamepadConnected(0, true);
    // Out-of-range values are clamped: a stick to -1 at the low end, a trigger, which has no
    // negative side, to 0.
    Input::injectGamepadAxis(0, ui::PadAxis::LeftX, -2.0f);
    Input::injectGamepadAxis(0, ui::PadAxis::RightTrigger, -0.5f);
    Input::injectGamepadButton(0, ui::PadButton::A, true);
    frame();
    EXPECT_EQ(Input::gamepadCount(), 1);
    EXPECT_FLOAT_EQ(Input::gamepadAxis(ui::PadAxis::LeftX), -1.0f);
    EXPECT_FLOAT_EQ(Input::gamepadAxis(ui::PadAxis::RightTrigger), 0.0f);
    EXPECT_TRUE(Input::gamepadButtonDown(ui::PadButton::A));
    frame();
    EXPECT_TRUE(Input::gamepadButton(ui::PadButton::A));
    EXPECT_FALSE(Input::gamepadButtonDown(ui::PadButton::A));
    // No release was sent for A, so the disconnect itself has to clear the button.
    Input::setGamepadConnected(0, false);
    frame();
    EXPECT_FALSE(Input::gamepadButton(ui::PadButton::A)) << "an unplugged pad holds nothing";
}
