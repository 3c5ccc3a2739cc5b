// Buttons and pedals of the on-screen controls, with the keys and gamepad buttons that press
// them. A bound key presses the button exactly as a finger does (its press, release and click
// handlers run and it shows pressed), and only while the button is shown and interactable.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Input.h"

#include "platform/engine/Component.h"

#include <functional>
#include <vector>

namespace engine
{
class GameObject;
}

namespace joystick
{

class Joystick;

// Keys and gamepad buttons for the ui::Button on the same object.
class KeyBinding : public engine::Component
{
public:
    std::string
        action; // the player's keys for this action (Bindings); when the game has no such action, those below
    std::vector<ui::Key> keys;
    std::vector<ui::PadButton> padButtons;
    std::vector<ui::PadAxis> padTriggers; // a trigger pulled past half presses too

    bool held() const; // one of the bindings is down now
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    int pointerId_ = 0; // the pointer id the keys press with, one per binding component
};

// A held control with an amount: 0 at rest, `value` when pressed fully (1 the accelerator,
// -1 the brake and reverse pedal). The amount ramps over `riseTime` and falls over `fallTime`.
class Pedal : public engine::Component
{
public:
    float value = 1.0f;
    float riseTime = 0.0f; // seconds from rest to full; 0 at once
    float fallTime = 0.0f;
    std::function<void(float)> onChange; // the amount changed (GameControl's pedal operations)

    float amount() const { return amount_; }
    bool pressed() const;
    void release(); // as if every finger and key let go: amount 0 at once

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void set(float a);
    float amount_ = 0.0f;
};

// Builders for scene builders and tests; `anchor` is both anchor and pivot, as in ui::Create*.
Joystick* CreateJoystick(engine::GameObject& canvas, const std::string& name = "Joystick",
                         ui::Vector2 areaSize = {820.0f, 640.0f}, float baseDiameter = 280.0f);
ui::Button* CreateControlButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                                ui::Icon icon, ui::Vector2 anchor, ui::Vector2 position, ui::Vector2 size,
                                std::vector<ui::Key> keys, std::vector<ui::PadButton> pads = {});
Pedal* CreatePedal(engine::GameObject& parent, const std::string& name, ui::Icon icon, ui::Vector2 anchor,
                   ui::Vector2 position, ui::Vector2 size, float value, std::vector<ui::Key> keys,
                   std::vector<ui::PadButton> pads = {}, std::vector<ui::PadAxis> triggers = {});

// The button's keys become the player's keys for that action (the KeyBinding on its object).
void SetAction(engine::Component& onButton, std::string action);

} // namespace joystick
