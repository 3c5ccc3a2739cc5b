// The player's controls by action: which keys (by their place on the keyboard) and which pad
// buttons press each one. The game gives the actions and their defaults; the player may give any
// action keys of their own, which are kept as a short text and read back at the next start.
#pragma once

#include "platform/ui/Input.h"

#include <string>
#include <string_view>
#include <vector>

namespace joystick
{

struct Binding
{
    std::string action;
    std::vector<ui::Key> keys;
    std::vector<ui::PadButton> pads;
    std::vector<ui::PadAxis> triggers; // a trigger pulled past half presses too
};

class Bindings
{
public:
    static void SetDefaults(std::vector<Binding> table); // the actions in the order they are listed; resets
    static const std::vector<Binding>& all();            // in that order
    static const Binding* find(std::string_view action); // null: not an action of the game
    static bool held(std::string_view action);           // one of its keys or pad buttons is down now
    static bool pressedThisFrame(std::string_view action);

    static bool rebindKey(std::string_view action, ui::Key key); // the key alone; false: no such action
    static void resetToDefaults();
    static bool isDefault(std::string_view action);

    // "accelerate=12,82;brake=22" (actions whose keys differ from the defaults). Reading skips
    // unknown actions and keys that are not on a keyboard, and says what it skipped.
    static std::string saveText();
    static void loadText(std::string_view text, std::string& skipped);

    static std::string KeyName(ui::Key key);       // "W", "Space", "Left shift", "F5"; "#123" for others
    static std::string PadName(ui::PadButton b);   // "A", "Start", "LB", "D-Up"
    static std::string TriggerName(ui::PadAxis a); // "LT", "RT"
    static bool IsKeyboardKey(int scancode);       // a key that a binding may take
};

} // namespace joystick
