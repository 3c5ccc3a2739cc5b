// A horizontal slider: a rounded track, a fill up to the value and a round handle. Touching
// the track moves the value there; dragging follows the finger.
#pragma once

#include "platform/ui/Selectable.h"

#include <functional>
#include <string>
#include <vector>

namespace ui
{

class Slider : public Selectable
{
public:
    Slider() { color = {0.16f, 0.19f, 0.25f, 0.9f}; }
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Color fillColor{0.25f, 0.68f, 1.0f, 1.0f};
    Color handleColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<std::function<void(float)>> onValueChanged;

    // Changes call a named operation of a component that reads the slider (the volume slider's
    // "ChangeVol"); once the component is gone nothing is called.
    void callOnChange(engine::Component& target, std::string operation);

    float value() const { return value_; }
    float normalizedValue() const;
    void setValue(float v); // clamped; notifies when it changes
    void setValueWithoutNotify(float v);
    float valueAtScreenPoint(Vector2 screenPoint) const;
    Vector2 screenPointForValue(float v) const;

    void pointerDown(const Pointer& p) override;
    void pointerDrag(const Pointer& p) override;
    void paint(Painter& p, const Rect& rect) const override;

private:
    float clampValue(float v) const;
    float value_ = 0.0f;
};

} // namespace ui
