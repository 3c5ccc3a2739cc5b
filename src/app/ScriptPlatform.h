// What the scenario runner asks of the interface, input, joystick, physics and render rooms.
// Each action returns the reason it did not happen, or nothing when it did.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

#include "platform/engine/Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace app::script
{

using Refusal = std::optional<std::string>; // empty: done

enum class TouchPhase
{
    Began,
    Moved,
    Ended
};

Refusal PressButton(std::string_view path);                                      // a click
Refusal HoldButton(std::string_view path, engine::Ref<engine::Component>& held); // press, kept in held
Refusal ReleaseButton(engine::Ref<engine::Component>& held);    // a button gone meanwhile is fine
Refusal TypeInto(std::string_view path, std::string_view text); // tap, type, Enter
Refusal SlideTo(std::string_view path, float value);
void InjectKey(int usageCode, bool down);
void InjectTouch(TouchPhase phase, engine::Vector2 screenPoint);      // the script's own finger
void MoveJoystick(float x, float y);                                  // a scripted thumb; (0, 0) lets go
engine::Vector2 ScreenSize();                                         // what the game lays out for
void SettleBody(engine::GameObject& object);                          // a teleported body arrives at rest
void Describe(const engine::GameObject& object, nlohmann::json& out); // text, colour, value, velocity …
Refusal SaveScreenshot(const std::string& path);                      // window runs only
double Clean(float v); // as its shortest exact text reads back: 0.1f reports as 0.1, not 0.100000001

} // namespace app::script
