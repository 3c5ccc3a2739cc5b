/*
 * Holds two copies of the control table, the game's defaults and the player's current one, and
 * answers by action name whether a control is down. SetDefaults() fills both and has to run before
 * the rest finds any action. Rebinding and loading change only the keys in the current copy, and
 * saving writes out just the actions whose keys differ from the defaults. The remaining functions
 * turn key and pad codes into short labels.
 */
#include "platform/joystick/Bindings.h"

#include <algorithm>
#include <charconv>

namespace joystick
{
namespace
{
struct Table
{
    std::vector<Binding> defaults;
    std::vector<Binding> current;
};
Table& T()
{
    static Table t;
    return t;
}

// The first entry with the name wins. The pointer leads into the table itself, so don't keep it
// across SetDefaults() or resetToDefaults(), which replace the contents.
Binding* FindIn(std::vector<Binding>& list, std::string_view action)
{
    for (Binding& b : list)
        if (b.action == action) return &b;
    return nullptr;
}
} // namespace

void Bindings::SetDefaults(std::vector<Binding> table)
{
    T().defaults = std::move(table);
    // Copied from the stored defaults, because the argument has been moved from by now.
    T().current = T().defaults;
}

const std::vector<Binding>& Bindings::all()
{
    return T().current;
}

const Binding* Bindings::find(std::string_view action)
{
    return FindIn(T().current, action);
}

bool Bindings::held(std::string_view action)
{
    const Binding* b = find(action);
    if (!b) return false;
    using ui::Input;
    for (ui::Key k : b->keys)
        if (Input::isKeyDown(k)) return true;
    if (Input::gamepadCount() > 0)
    {
        for (ui::PadButton p : b->pads)
            if (Input::gamepadButton(p)) return true;
        for (ui::PadAxis a : b->triggers)
            if (Input::gamepadAxis(a) > 0.5f) return true;
    }
    return false;
}

bool Bindings::pressedThisFrame(std::string_view action)
{
    const Binding* b = find(action);
    if (!b) return false;
    for (ui::Key k : b->keys)
        if (ui::Input::getKeyDown(k)) return true;
    for (ui::PadButton p : b->pads)
        if (ui::Input::gamepadButtonDown(p)) return true;
    return false;
}

bool Bindings::rebindKey(std::string_view action, ui::Key key)
{
    Binding* b = FindIn(T().current, action);
    if (!b || !IsKeyboardKey(static_cast<int>(key))) return false;
    // Replaces the whole key list, while pad buttons and triggers stay. Other actions are not
    // looked at, so two may share a key.
    b->keys = {key};
    return true;
}

void Bindings::resetToDefaults()
{
    T().current = T().defaults;
}

bool Bindings::isDefault(std::string_view action)
{
    const Binding* now = FindIn(T().current, action);
    const Binding* was = FindIn(T().defaults, action);
    // Order counts: 12,82 differs from 82,12. An action missing from either table is not default.
    return now && was && now->keys == was->keys;
}

std::string Bindings::saveText()
{
    std::string out;
    for (const Binding& b : T().current)
    {
        if (isDefault(b.action)) continue;
        if (!out.empty()) out += ';';
        // Names are written as they are, so an action name must contain neither ';' nor '=', at
        // which loadText() splits.
        out += b.action + '=';
        for (size_t i = 0; i < b.keys.size(); ++i)
            out += (i ? "," : "") + std::to_string(static_cast<int>(b.keys[i]));
    }
    return out;
}

// Works on top of the current table: actions the text does not name keep the keys they have. Call
// resetToDefaults() first if the text should count from the defaults.
void Bindings::loadText(std::string_view text, std::string& skipped)
{
    skipped.clear();
    auto skip = [&](std::string_view what)
    {
        if (!skipped.empty()) skipped += ", ";
        skipped += what;
    };
    while (!text.empty())
    {
        // find() gives npos when no ';' is left, and min() turns that into the text's length. For
        // "a=4;b=5" the first entry ends at 3 and four characters go; the last entry takes the
        // rest.
        const size_t end = std::min(text.find(';'), text.size());
        const std::string_view entry = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (entry.empty()) continue;
        const size_t eq = entry.find('=');
        Binding* b = eq == std::string_view::npos ? nullptr : FindIn(T().current, entry.substr(0, eq));
        if (!b)
        {
            // Without '=' eq is npos, and substr() then reports the whole entry.
            skip(entry.substr(0, eq));
            continue;
        }
        // Collected apart from the binding, so one bad code leaves the action's old keys whole.
        std::vector<ui::Key> keys;
        std::string_view list = entry.substr(eq + 1);
        bool bad = list.empty();
        while (!list.empty())
        {
            const size_t comma = std::min(list.find(','), list.size());
            const std::string_view number = list.substr(0, comma);
            list.remove_prefix(std::min(comma + 1, list.size()));
            int code = 0;
            const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), code);
            // The ptr test refuses trailing characters such as "12x", which from_chars alone would
            // read as 12. Empty numbers, leading spaces and values too large for an int fail as
            // well.
            if (ec != std::errc() || ptr != number.data() + number.size() || !IsKeyboardKey(code))
            {
                bad = true;
                break;
            }
            keys.push_back(static_cast<ui::Key>(code));
        }
        if (bad)
            skip(entry);
        else
            b->keys = std::move(keys);
    }
}

bool Bindings::IsKeyboardKey(int code)
{
    // the keyboard's keys in SDL's numbering, up to the right-hand modifiers; the phone's back
    // button and the media keys are not for binding
    return code >= 4 && code <= 231;
}

std::string Bindings::KeyName(ui::Key key)
{
    const int k = static_cast<int>(key);
    // The codes run in alphabetical order: 26 gives 'A' + 22, "W".
    if (k >= 4 && k <= 29) return std::string(1, static_cast<char>('A' + (k - 4)));
    if (k >= 30 && k <= 38) return std::string(1, static_cast<char>('1' + (k - 30)));
    // Zero follows nine in the codes, so it can't share the formula above.
    if (k == 39) return "0";
    if (k >= 58 && k <= 69) return "F" + std::to_string(k - 57);
    switch (k)
    {
    case 40:
        return "Enter";
    case 41:
        return "Esc";
    case 42:
        return "Backspace";
    case 43:
        return "Tab";
    case 44:
        return "Space";
    case 45:
        return "-";
    case 46:
        return "=";
    case 47:
        return "[";
    case 48:
        return "]";
    case 49:
        return "\\";
    case 51:
        return ";";
    case 52:
        return "'";
    case 53:
        return "`";
    case 54:
        return ",";
    case 55:
        return ".";
    case 56:
        return "/";
    case 57:
        return "Caps";
    case 73:
        return "Ins";
    case 74:
        return "Home";
    case 75:
        return "PgUp";
    case 76:
        return "Del";
    case 77:
        return "End";
    case 78:
        return "PgDn";
    case 79:
        return "Right";
    case 80:
        return "Left";
    case 81:
        return "Down";
    case 82:
        return "Up";
    case 224:
        return "LCtrl";
    case 225:
        return "LShift";
    case 226:
        return "LAlt";
    case 228:
        return "RCtrl";
    case 229:
        return "RShift";
    case 230:
        return "RAlt";
    default:
        break;
    }
    // The keypad also puts zero last: 89 is Num1, 97 is Num9 and 98 is Num0.
    if (k >= 89 && k <= 97) return "Num" + std::to_string(k - 88);
    if (k == 98) return "Num0";
    return "#" + std::to_string(k);
}

std::string Bindings::PadName(ui::PadButton b)
{
    switch (b)
    {
    case ui::PadButton::A:
        return "A";
    case ui::PadButton::B:
        return "B";
    case ui::PadButton::X:
        return "X";
    case ui::PadButton::Y:
        return "Y";
    case ui::PadButton::Back:
        return "Back";
    case ui::PadButton::Guide:
        return "Guide";
    case ui::PadButton::Start:
        return "Start";
    case ui::PadButton::LeftStick:
        return "LS";
    case ui::PadButton::RightStick:
        return "RS";
    case ui::PadButton::LeftShoulder:
        return "LB";
    case ui::PadButton::RightShoulder:
        return "RB";
    case ui::PadButton::DpadUp:
        return "D-Up";
    case ui::PadButton::DpadDown:
        return "D-Down";
    case ui::PadButton::DpadLeft:
        return "D-Left";
    case ui::PadButton::DpadRight:
        return "D-Right";
    default:
        return "#" + std::to_string(static_cast<int>(b));
    }
}

std::string Bindings::TriggerName(ui::PadAxis a)
{
    // Axes that are not triggers get an empty name.
    return a == ui::PadAxis::LeftTrigger ? "LT" : a == ui::PadAxis::RightTrigger ? "RT" : "";
}

} // namespace joystick
