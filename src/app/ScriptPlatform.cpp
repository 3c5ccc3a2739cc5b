/*
 * Carries out script actions by passing them to the interface, input, joystick, physics and render
 * code. Actions on a widget first find it by path and then act on it; a failure at either step
 * comes back as a reason, and an empty Refusal means success. A held button outlives its call
 * through a reference that the caller keeps between HoldButton and ReleaseButton. Describe works
 * the other way and reads an object's state into JSON, with its floats passed through Clean.
 */
#include "ScriptPlatform.h"

#include "platform/joystick/Joystick.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "platform/ui/Automation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <charconv>
#include <cmath>

namespace app::script
{

// Writes the float as its shortest exact text and reads that back as a double. v must still be a
// float at std::to_chars, since a widened 0.1f would print its extra digits.
double Clean(float v)
{
    // Infinity and NaN skip the trip through text and come back unchanged.
    if (!std::isfinite(v)) return v;
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = v;
    std::from_chars(buf, r.ptr, d);
    return d;
}

namespace
{
// The script's finger: a raw id no window or pad event uses.
constexpr long long kScriptFinger = 0x5C12197;

nlohmann::json Colour(const engine::Color& c)
{
    return nlohmann::json::array({Clean(c.r), Clean(c.g), Clean(c.b), Clean(c.a)});
}

// Turns the sense round: a true Outcome becomes an empty Refusal, a false one its reason.
Refusal Why(const ui::Outcome& o)
{
    if (o) return std::nullopt;
    return o.reason;
}
} // namespace

Refusal PressButton(std::string_view path)
{
    const auto found = ui::FindButton(path);
    if (!found) return found.reason;
    return Why(ui::Click(*found.widget));
}

Refusal HoldButton(std::string_view path, engine::Ref<engine::Component>& held)
{
    const auto found = ui::FindButton(path);
    if (!found) return found.reason;
    if (auto why = Why(ui::Press(*found.widget))) return why;
    // Set only once the press has succeeded, so a refusal leaves the caller's reference as it was.
    held = found.widget;
    return std::nullopt;
}

Refusal ReleaseButton(engine::Ref<engine::Component>& held)
{
    // The cast relies on held having been filled by HoldButton, which stores nothing but buttons.
    auto* button = static_cast<ui::Button*>(held.get());
    // Cleared before the release, so a second call finds no button and counts as done, even if the
    // release is refused.
    held = nullptr;
    if (!button) return std::nullopt; // its scene went, and the press with it
    return Why(ui::Release(*button));
}

Refusal TypeInto(std::string_view path, std::string_view text)
{
    const auto found = ui::FindInputField(path);
    if (!found) return found.reason;
    return Why(ui::TypeInto(*found.widget, text, true));
}

Refusal SlideTo(std::string_view path, float value)
{
    const auto found = ui::FindSlider(path);
    if (!found) return found.reason;
    return Why(ui::SetSlider(*found.widget, value));
}

void InjectKey(int usageCode, bool down)
{
    // F11 belongs to the window, which switches fullscreen on the key going down, as it does for
    // the real key
    if (static_cast<ui::Key>(usageCode) == ui::Key::F11 && down)
        if (render::Window* w = render::Window::current()) w->setFullscreen(!w->fullscreen());
    // F11 is passed on here as well, and without a current window this is all that happens. The
    // key going up must not switch fullscreen, or one press would switch it twice.
    ui::Input::injectKey(static_cast<ui::Key>(usageCode), down);
}

void InjectTouch(TouchPhase phase, engine::Vector2 screenPoint)
{
    const ui::TouchPhase p = phase == TouchPhase::Began   ? ui::TouchPhase::Began
                             : phase == TouchPhase::Moved ? ui::TouchPhase::Moved
                                                          : ui::TouchPhase::Ended;
    // The same finger id goes with each phase, which ties moves and the end to the touch that
    // began.
    ui::Input::injectTouch(kScriptFinger, p, screenPoint);
}

void MoveJoystick(float x, float y)
{
    joystick::Joystick::inject(x, y);
}

engine::Vector2 ScreenSize()
{
    return ui::Screen::size();
}

void SettleBody(engine::GameObject& object)
{
    // The qualifier matters: without it the call would find this function's own name.
    physics::SettleBody(object);
}

// Adds keys only for the components the object has, so a reader of the JSON must expect missing
// ones.
void Describe(const engine::GameObject& object, nlohmann::json& out)
{
    if (auto* body = object.getComponent<physics::Rigidbody>())
    {
        const engine::Vector3 v = body->velocity();
        out["velocity"] = nlohmann::json::array({Clean(v.x), Clean(v.y), Clean(v.z)});
        // Metres per second to km/h: a velocity of (3, 0, 4) has length 5 and reports 18.
        out["speedKmh"] = Clean(engine::Magnitude(v) * 3.6f);
    }
    // Scale and the fields after it are reported only for interface objects.
    if (!object.getComponent<ui::RectTransform>()) return;
    const engine::Vector3 s = object.transform().localScale();
    out["scale"] = nlohmann::json::array({Clean(s.x), Clean(s.y), Clean(s.z)});
    // The first match supplies the colour, so Text and InputField have to be tried before the
    // general Graphic, which has no text to report.
    if (auto* text = object.getComponent<ui::Text>())
    {
        out["text"] = text->text;
        out["color"] = Colour(text->color);
    }
    else if (auto* field = object.getComponent<ui::InputField>())
    {
        out["text"] = field->text();
        out["color"] = Colour(field->textColor);
    }
    else if (auto* graphic = object.getComponent<ui::Graphic>())
        out["color"] = Colour(graphic->color);
    // Not part of the chain above: a slider can report its value, colour and interactable state
    // together.
    if (auto* slider = object.getComponent<ui::Slider>()) out["value"] = Clean(slider->value());
    if (auto* selectable = object.getComponent<ui::Selectable>())
        out["interactable"] = selectable->isInteractable();
}

Refusal SaveScreenshot(const std::string& path)
{
    if (render::Screenshot::save(path)) return std::nullopt;
    return "the screenshot could not be written to '" + path + "' (the log says why)";
}

} // namespace app::script
