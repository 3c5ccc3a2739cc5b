// Touch, pointer, keyboard and gamepad input for one frame. Fingers come from SDL finger
// events and the mouse acts as one more finger; keys are bound by scancode (the key's place on
// the keyboard), so a Russian layout drives the same controls. Events arriving between frames
// are applied at the next input phase; scripts and tests inject the same events headless.
#pragma once

#include "platform/engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace ui
{

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled
};

struct Touch
{
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    engine::Vector2 position{0.0f};      // screen pixels, origin bottom-left
    engine::Vector2 deltaPosition{0.0f}; // movement since the last frame
    bool overUI = false;                 // it began on an interface element: not for the world
};

// Values are USB usage codes, the same as SDL's scancodes.
enum class Key
{
    A = 4,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num1 = 30,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Num0,
    Return = 40,
    Escape = 41,
    Backspace = 42,
    Tab = 43,
    Space = 44,
    F1 = 58,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Delete = 76,
    Right = 79,
    Left = 80,
    Down = 81,
    Up = 82,
    LeftCtrl = 224,
    LeftShift = 225,
    LeftAlt = 226,
    RightCtrl = 228,
    RightShift = 229,
    RightAlt = 230,
    Back = 270 // a phone's back button
};

// The same numbering as SDL's game-controller layer.
enum class PadButton
{
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count = 21
};
enum class PadAxis
{
    LeftX,
    LeftY,
    RightX,
    RightY,
    LeftTrigger,
    RightTrigger,
    Count
};

// Where the player's last input came from: hints on the controls follow it.
enum class InputDevice
{
    Touch, // fingers and the mouse
    Keyboard,
    Pad
};

class Input
{
public:
    static constexpr int kMouseFinger = -1; // raw id the mouse uses in injectTouch

    // This frame's touches, in the order they began.
    static int touchCount();
    static const Touch& touch(int index);
    static const std::vector<Touch>& touches();
    static const Touch* findTouch(int fingerId);
    static bool touchOverUI(int fingerId); // false for unknown fingers

    static bool isKeyDown(Key k);            // held
    static bool getKeyDown(Key k);           // went down this frame
    static bool getKeyUp(Key k);             // went up this frame
    static std::string_view textThisFrame(); // text typed this frame (UTF-8)

    static int gamepadCount();
    static float gamepadAxis(PadAxis axis, int pad = 0); // sticks -1..1 (y down is +), triggers 0..1
    static bool gamepadButton(PadButton b, int pad = 0);
    static bool gamepadButtonDown(PadButton b, int pad = 0); // went down this frame

    static bool textInputActive(); // a focused field wants text (the on-screen keyboard)

    static InputDevice lastDevice(); // the device of the last press or touch (touch at the start)
    static bool focusLost();         // the window lost the keyboard focus this frame
    static Key lastKeyPressed();     // the first key that went down this frame (Key(0): none)

    // Injection, for scripts, tests and the window's event pump. A raw finger id is any number
    // (SDL's finger ids, or kMouseFinger); touches get small ids from 0 in the order they begin.
    static void injectTouch(long long rawId, TouchPhase phase, engine::Vector2 screenPosition);
    static void injectKey(Key k, bool down, bool repeat = false);
    static void injectText(std::string_view utf8);
    static void injectGamepadAxis(int pad, PadAxis axis, float value);
    static void injectGamepadButton(int pad, PadButton b, bool down);
    static void setGamepadConnected(int pad, bool connected);
    static void injectFocusLost(); // the window went to the background

    // Written by the interface service only.
    static void BeginFrame(); // applies the queued events to this frame
    static void SetOverUI(int fingerId, bool over);
    static void SetTextInput(bool active);
    struct Edit
    {
        enum Kind
        {
            Text,
            Backspace,
            Enter
        } kind;
        std::string text;
    };
    static std::vector<Edit> TakeEdits(); // typed text and editing keys, in order
    static void ResetAll();               // forget everything (application start)
};

} // namespace ui
