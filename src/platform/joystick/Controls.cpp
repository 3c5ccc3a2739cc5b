/*
 * Lets keys and pad buttons work the on-screen controls. Each frame a KeyBinding compares its keys
 * with the ui::Button on its object and sends that button a pointer press or release. A Pedal on
 * the same object looks only at whether the button is pressed, so fingers and keys reach it the
 * same way, and it ramps an amount that onChange reports. The builders at the end put these
 * components together.
 */
#include "platform/joystick/Controls.h"

#include "platform/joystick/Bindings.h"
#include "platform/joystick/Joystick.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/Factory.h"

#include <algorithm>

namespace joystick
{
namespace
{
// Keys press with pointer ids of their own, above the fingers and the scripted pointers.
constexpr int kKeyPointerBase = 1 << 24;
int gNextKeyPointer = kKeyPointerBase;
} // namespace

bool KeyBinding::held() const
{
    // A known action decides alone: the component's own keys, pad buttons and triggers count only
    // when Bindings has no such action.
    if (!action.empty() && Bindings::find(action)) return Bindings::held(action);
    using ui::Input;
    for (ui::Key k : keys)
        if (Input::isKeyDown(k)) return true;
    if (Input::gamepadCount() > 0)
    {
        for (ui::PadButton b : padButtons)
            if (Input::gamepadButton(b)) return true;
        for (ui::PadAxis a : padTriggers)
            if (Input::gamepadAxis(a) > 0.5f) return true;
    }
    return false;
}

void KeyBinding::Awake()
{
    pointerId_ = gNextKeyPointer++;
    // Ids start again after about a million (1 << 20), which keeps them in a bounded range above
    // kKeyPointerBase.
    if (gNextKeyPointer > kKeyPointerBase + (1 << 20)) gNextKeyPointer = kKeyPointerBase;
}

void KeyBinding::Update()
{
    auto* button = gameObject().getComponent<ui::Button>();
    if (!button) return;
    // Compares states instead of waiting for the moment a key goes down, so a key already held
    // presses the button once it becomes interactable.
    const bool down = held();
    const bool pressing = button->heldBy(pointerId_);
    const ui::Pointer p{pointerId_, button->rectTransform() ? button->rectTransform()->screenCenter()
                                                            : ui::Vector2(0.0f)};
    if (down && !pressing && button->isInteractable())
        button->pointerDown(p);
    else if (!down && pressing)
        button->pointerUp(p, true); // a key let go over its own button: a click
}

void KeyBinding::OnDisable()
{
    // Update() won't see the key let go while disabled, so the press ends here; false means the
    // release is not over the button, unlike the one in Update().
    if (auto* button = gameObject().getComponent<ui::Button>(); button && button->heldBy(pointerId_))
        button->pointerUp({pointerId_, ui::Vector2(0.0f)}, false);
}

bool Pedal::pressed() const
{
    auto* b = gameObject().getComponent<ui::Button>();
    return b && b->isPressed();
}

void Pedal::release()
{
    // The button's press is cancelled too, otherwise the next Update() would find it pressed and
    // raise the amount again.
    if (auto* b = gameObject().getComponent<ui::Button>(); b && b->isPressed()) b->cancelPress();
    set(0.0f);
}

void Pedal::Start()
{
    set(0.0f);
}

void Pedal::Update()
{
    const float target = pressed() ? value : 0.0f;
    const float time = target != 0.0f ? riseTime : fallTime;
    // The ramp covers the full span in the given time: value -1, riseTime 0.5 and a 0.02 s frame
    // give steps of 0.04, so 25 frames to full. The floor lets a leftover amount still return to
    // rest when value is 0.
    const float span = std::max(std::abs(value), 1e-6f);
    const float next =
        time <= 0.0f ? target : engine::MoveTowards(amount_, target, span * engine::Time::deltaTime() / time);
    set(next);
}

void Pedal::OnDisable()
{
    set(0.0f); // a hidden pedal lets go, as the button under it does
}

void Pedal::set(float a)
{
    if (a == amount_) return;
    // Stored before the callback, so a handler that reads amount() gets the new value. Equal
    // amounts return above, so a steady pedal stays silent.
    amount_ = a;
    if (onChange) onChange(a);
}

Joystick* CreateJoystick(engine::GameObject& canvas, const std::string& name, ui::Vector2 areaSize,
                         float baseDiameter)
{
    // The area covers the lower left of the screen; it draws nothing itself.
    engine::GameObject* area = ui::CreateRect(canvas, name, {0.0f, 0.0f}, {0.0f, 0.0f}, areaSize);
    auto* stick = area->addComponent<Joystick>();
    stick->radius = baseDiameter * 0.4f;

    // Measured from the area's lower-left corner: the default 820 x 640 area puts the base at
    // about (312, 269).
    const ui::Vector2 rest{areaSize.x * 0.38f, areaSize.y * 0.42f};
    engine::GameObject* base =
        ui::CreateRect(*area, "Base", {0.0f, 0.0f}, rest, {baseDiameter, baseDiameter});
    auto* baseRect = base->getComponent<ui::RectTransform>();
    baseRect->pivot = {0.5f, 0.5f}; // anchored at the area's corner, centred on its position
    auto* disc = base->addComponent<ui::Image>();
    disc->shape = ui::Image::Shape::Circle;
    disc->color = {0.08f, 0.10f, 0.15f, 0.35f};
    disc->raycastTarget = false;
    auto* ringObj = ui::CreateRect(*base, "Ring", {0.5f, 0.5f}, {0.0f, 0.0f}, {baseDiameter, baseDiameter});
    auto* ring = ringObj->addComponent<ui::Image>();
    ring->shape = ui::Image::Shape::Ring;
    ring->outlineWidth = 8.0f;
    ring->color = {1.0f, 1.0f, 1.0f, 0.55f};
    ring->raycastTarget = false;
    // With the default 280 base the knob is 117.6 wide and travels 112 from the centre, so at full
    // tilt it reaches past the ring.
    const float knobSize = baseDiameter * 0.42f;
    engine::GameObject* knob =
        ui::CreateRect(*base, "Knob", {0.5f, 0.5f}, {0.0f, 0.0f}, {knobSize, knobSize});
    auto* k = knob->addComponent<ui::Image>();
    k->shape = ui::Image::Shape::Circle;
    k->color = {1.0f, 1.0f, 1.0f, 0.85f};
    k->shadow = true;
    k->raycastTarget = false;

    stick->base = base;
    stick->knob = knob;
    stick->targetGraphic = disc;
    stick->normalColor = {1.0f, 1.0f, 1.0f, 1.0f};
    stick->pressedColor = {1.0f, 1.0f, 1.0f, 1.0f}; // the knob shows the press, the area stays clear
    return stick;
}

ui::Button* CreateControlButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                                ui::Icon icon, ui::Vector2 anchor, ui::Vector2 position, ui::Vector2 size,
                                std::vector<ui::Key> keys, std::vector<ui::PadButton> pads)
{
    ui::Button* b =
        label.empty()
            ? ui::CreateIconButton(parent, name, icon, anchor, position, std::min(size.x, size.y))
            : ui::CreateButton(parent, name, label, anchor, position, size, ui::theme::kAccent, icon);
    auto* bind = b->gameObject().addComponent<KeyBinding>();
    bind->keys = std::move(keys);
    bind->padButtons = std::move(pads);
    return b;
}

Pedal* CreatePedal(engine::GameObject& parent, const std::string& name, ui::Icon icon, ui::Vector2 anchor,
                   ui::Vector2 position, ui::Vector2 size, float value, std::vector<ui::Key> keys,
                   std::vector<ui::PadButton> pads, std::vector<ui::PadAxis> triggers)
{
    ui::Button* b = ui::CreateButton(parent, name, "", anchor, position, size, ui::theme::kPanel, icon);
    // KeyBinding and Pedal look the button up on their own object, so both must be added to the
    // button's.
    auto* bind = b->gameObject().addComponent<KeyBinding>();
    bind->keys = std::move(keys);
    bind->padButtons = std::move(pads);
    bind->padTriggers = std::move(triggers);
    auto* pedal = b->gameObject().addComponent<Pedal>();
    pedal->value = value;
    return pedal;
}

void SetAction(engine::Component& onButton, std::string action)
{
    // Does nothing on an object without a KeyBinding. Any component of the object will do, such as
    // the Pedal from CreatePedal().
    if (auto* k = onButton.gameObject().getComponent<KeyBinding>()) k->action = std::move(action);
}

} // namespace joystick
