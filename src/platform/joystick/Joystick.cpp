#include "platform/joystick/Joystick.h"

#include "platform/joystick/Bindings.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Shared.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace joystick
{
namespace
{
// The scripted thumb is process-wide: a script's `joystick X Y SECONDS` outlives scene loads and
// is dropped when the application starts.
Vector2 gInjected{0.0f};
bool gInjecting = false;
engine::Ref<Joystick> gMain;
// The sticks switched on, in no order: with none (the player drives) the answer is known without
// looking through the scene's components.
std::vector<engine::Ref<Joystick>> gSwitchedOn;
const bool gRegistered = []
{
    engine::SharedValues::Register(
        "Joystick.injected",
        [] { return gInjecting ? std::to_string(gInjected.x) + " " + std::to_string(gInjected.y) : "none"; },
        []
        {
            gInjected = Vector2(0.0f);
            gInjecting = false;
        });
    return true;
}();

Vector2 ClampUnit(Vector2 v)
{
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    return len > 1.0f ? v / len : v;
}

float Dead(float v, float dead)
{
    return std::fabs(v) < dead ? 0.0f : v;
}
} // namespace

Vector2 Joystick::KeyAxes()
{
    using ui::Input;
    using ui::Key;
    Vector2 v{0.0f};
    // the player's walking keys, or the arrows and WASD where the game has not given them
    auto walk = [](const char* action, Key a, Key b)
    { return Bindings::find(action) ? Bindings::held(action) : Input::isKeyDown(a) || Input::isKeyDown(b); };
    if (walk("move_right", Key::D, Key::Right)) v.x += 1.0f;
    if (walk("move_left", Key::A, Key::Left)) v.x -= 1.0f;
    if (walk("move_forward", Key::W, Key::Up)) v.y += 1.0f;
    if (walk("move_back", Key::S, Key::Down)) v.y -= 1.0f;
    if (Input::gamepadCount() > 0)
    {
        v.x += Dead(Input::gamepadAxis(ui::PadAxis::LeftX), 0.15f);
        v.y -= Dead(Input::gamepadAxis(ui::PadAxis::LeftY), 0.15f); // the pad's y grows downward
        if (Input::gamepadButton(ui::PadButton::DpadRight)) v.x += 1.0f;
        if (Input::gamepadButton(ui::PadButton::DpadLeft)) v.x -= 1.0f;
        if (Input::gamepadButton(ui::PadButton::DpadUp)) v.y += 1.0f;
        if (Input::gamepadButton(ui::PadButton::DpadDown)) v.y -= 1.0f;
    }
    return ClampUnit(v);
}

void Joystick::inject(float x, float y)
{
    gInjected = ClampUnit({std::isfinite(x) ? x : 0.0f, std::isfinite(y) ? y : 0.0f});
    gInjecting = gInjected.x != 0.0f || gInjected.y != 0.0f;
    if (Joystick* j = main()) j->recompute();
}

Vector2 Joystick::injected()
{
    return gInjecting ? gInjected : Vector2(0.0f);
}

Joystick* Joystick::main()
{
    // the player's input asks every physics step: the last stick switched on answers without a
    // search of the scene
    if (Joystick* j = gMain.get(); j && j->isActiveAndEnabled()) return j;
    // with no stick on screen (the player drives) the scene is searched once a frame, not at every ask;
    // a stick switched on meanwhile answers through gMain
    static long long missedFrame = -1;
    if (missedFrame == engine::Time::frameCount()) return nullptr;
    std::erase_if(gSwitchedOn, [](const engine::Ref<Joystick>& r) { return !r; });
    if (gSwitchedOn.empty()) return nullptr;
    Joystick* j = engine::FindObjectOfType<Joystick>();
    gMain = j;
    if (!j) missedFrame = engine::Time::frameCount();
    return j;
}

void Joystick::OnEnable()
{
    gMain = this;
    gSwitchedOn.push_back(this);
}

Vector2 Joystick::Axes()
{
    if (Joystick* j = main(); j && j->isActiveAndEnabled()) return j->axes();
    if (gInjecting) return gInjected;
    return KeyAxes();
}

void Joystick::rememberRest()
{
    if (restKnown_ || !base) return;
    if (auto* r = base->getComponent<ui::RectTransform>())
    {
        restPosition_ = r->anchoredPosition();
        restKnown_ = true;
    }
}

void Joystick::Start()
{
    rememberRest();
}

void Joystick::Update()
{
    recompute();
}

void Joystick::OnDisable()
{
    release();
    Selectable::OnDisable();
    if (gMain.get() == this) gMain = nullptr;
    std::erase_if(gSwitchedOn, [this](const engine::Ref<Joystick>& r) { return !r || r.get() == this; });
}

void Joystick::release()
{
    if (isPressed()) Selectable::cancelPress();
    finger_ = Vector2(0.0f);
    gInjected = Vector2(0.0f);
    gInjecting = false;
    if (base && restKnown_)
        if (auto* r = base->getComponent<ui::RectTransform>()) r->setAnchoredPosition(restPosition_);
    const Vector2 before = axes_;
    axes_ = Vector2(0.0f);
    placeKnob();
    if (before != axes_ && onMove) onMove(axes_);
}

void Joystick::pointerDown(const ui::Pointer& p)
{
    if (isPressed()) return; // one thumb steers; a second finger in the area is ignored
    rememberRest();
    Selectable::pointerDown(p);
    auto* area = rectTransform();
    if (floating && base && area)
        if (auto* r = base->getComponent<ui::RectTransform>())
        {
            // the base's anchor is the area's lower-left corner, so its position is the touch
            // point measured from there
            const Vector2 local = area->screenToLocal(p.position);
            r->setAnchoredPosition(local - area->rect().min);
            if (ui::Canvas* c = area->canvas()) c->layout();
        }
    follow(p.position);
}

void Joystick::pointerDrag(const ui::Pointer& p)
{
    if (heldBy(p.id)) follow(p.position);
}

void Joystick::pointerUp(const ui::Pointer& p, bool overThis)
{
    if (!heldBy(p.id)) return;
    Selectable::pointerUp(p, overThis);
    release();
}

void Joystick::cancelPress()
{
    release();
}

void Joystick::follow(Vector2 screenPoint)
{
    ui::RectTransform* r = base ? base->getComponent<ui::RectTransform>() : rectTransform();
    if (!r) return;
    const ui::Canvas* c = r->canvas();
    const float scale = c ? c->scale() : 1.0f;
    Vector2 centre = r->screenCenter();
    if (floating && base)
    {
        // right after a floating jump the layout may lag a frame: the base sits under the press
        if (auto* area = rectTransform())
            centre = area->toScreen().apply(area->rect().min + r->anchoredPosition());
    }
    const Vector2 d = (screenPoint - centre) / (scale * std::max(radius, 1.0f));
    finger_ = ClampUnit(d);
    recompute();
}

void Joystick::recompute()
{
    Vector2 v{0.0f};
    if (isPressed())
        v = finger_;
    else if (gInjecting)
        v = gInjected;
    else
    {
        if (readKeys) v = KeyAxes();
    }
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len < deadZone) v = Vector2(0.0f);
    const Vector2 before = axes_;
    axes_ = v;
    placeKnob();
    if (before != axes_ && onMove) onMove(axes_);
}

void Joystick::placeKnob()
{
    if (!knob) return;
    if (auto* r = knob->getComponent<ui::RectTransform>()) r->setAnchoredPosition(axes_ * radius);
}

} // namespace joystick
