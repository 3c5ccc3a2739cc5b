/*
 * Turns a touch position into a value and a value into a handle position. A press, or a drag by a
 * finger already holding the slider, is mapped into the rect, then to a fraction of the handle's
 * travel and on to a value, which is clamped and announced only if it differs. Painting and both
 * mappings share one travel range, so the handle sits under the finger.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace ui
{

float Slider::clampValue(float v) const
{
    // The limits may be given in reverse, and std::clamp needs them in order. NaN would slip
    // through the clamp, so non-finite input becomes the lower limit first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::callOnChange(engine::Component& target, std::string operation)
{
    onValueChanged.push_back(
        [ref = engine::Ref<engine::Component>(&target), op = std::move(operation)](float)
        {
            // The new value is not passed on; the operation reads it from the slider.
            if (engine::Component* c = ref.get()) c->CallBound(op, {}, "a slider");
        });
}

float Slider::normalizedValue() const
{
    const float span = maxValue - minValue;
    // A reversed range works because both differences change sign: from 10 to 0, the value 7.5
    // gives -2.5 / -10 = 0.25.
    return span == 0.0f ? 0.0f : std::clamp((value_ - minValue) / span, 0.0f, 1.0f);
}

void Slider::setValueWithoutNotify(float v)
{
    value_ = clampValue(v);
}

void Slider::setValue(float v)
{
    const float next = clampValue(v);
    if (next == value_) return;
    value_ = next;
    // Handlers run from a copy because one of them may add or remove handlers, which would upset
    // the loop. The value is stored beforehand, so they read the new one.
    const auto copy = onValueChanged;
    for (const auto& h : copy)
        if (h) h(value_);
}

namespace
{
// The handle travels between the track's ends, kept in from each end by half the height.
void Travel(const Rect& r, float& x0, float& x1)
{
    // A 200 by 40 rect lets the handle's centre run from 20 to 180. Bounding the inset by half the
    // width keeps the ends from crossing in a narrow rect.
    const float inset = std::min(r.size().y * 0.5f, r.size().x * 0.5f);
    x0 = r.min.x + inset;
    x1 = r.max.x - inset;
}
} // namespace

float Slider::valueAtScreenPoint(Vector2 screenPoint) const
{
    const RectTransform* rt = rectTransform();
    // Without a usable mapping the present value comes back, so the touch changes nothing.
    if (!rt || !rt->toScreen().invertible()) return value_;
    const Vector2 local = rt->screenToLocal(screenPoint);
    float x0, x1;
    Travel(rt->rect(), x0, x1);
    // A rect no wider than it is high leaves no travel, and the division would be by zero.
    const float t = x1 > x0 ? std::clamp((local.x - x0) / (x1 - x0), 0.0f, 1.0f) : 0.0f;
    return minValue + (maxValue - minValue) * t;
}

Vector2 Slider::screenPointForValue(float v) const
{
    const RectTransform* rt = rectTransform();
    if (!rt) return {0.0f, 0.0f};
    float x0, x1;
    Travel(rt->rect(), x0, x1);
    const float span = maxValue - minValue;
    const float t = span == 0.0f ? 0.0f : std::clamp((clampValue(v) - minValue) / span, 0.0f, 1.0f);
    return rt->toScreen().apply({x0 + (x1 - x0) * t, rt->rect().center().y});
}

void Slider::pointerDown(const Pointer& p)
{
    // The base records the finger first; later drags are ignored unless it is on that list.
    Selectable::pointerDown(p);
    if (isInteractable()) setValue(valueAtScreenPoint(p.position));
}

void Slider::pointerDrag(const Pointer& p)
{
    if (isInteractable() && heldBy(p.id)) setValue(valueAtScreenPoint(p.position));
}

void Slider::paint(Painter& p, const Rect& r) const
{
    const float h = r.size().y;
    const float trackH = h * 0.36f;
    const float cy = r.center().y;
    const Color tint = this->tint();
    const Rect track{{r.min.x + h * 0.2f, cy - trackH * 0.5f}, {r.max.x - h * 0.2f, cy + trackH * 0.5f}};
    p.rect(track, drawColor(), trackH * 0.5f);
    float x0, x1;
    Travel(r, x0, x1);
    const float hx = x0 + (x1 - x0) * normalizedValue();
    // The fill is never narrower than the track's height, so both rounded ends have room even at
    // the lowest value.
    p.rect({track.min, {std::max(hx, track.min.x + trackH), track.max.y}}, fillColor * tint, trackH * 0.5f);
    p.circle({hx, cy - h * 0.04f}, h * 0.42f, Color(0.0f, 0.0f, 0.0f, 0.25f * tint.a));
    p.circle({hx, cy}, h * 0.4f, handleColor * tint);
    p.circle({hx, cy}, h * 0.16f, fillColor * tint);
}

} // namespace ui
