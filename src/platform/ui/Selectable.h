// A widget that answers touches: Button, Slider and InputField. A touch lands on the topmost
// raycast target under it; the nearest selectable at or above that object takes the touch.
#pragma once

#include "platform/ui/Graphic.h"

#include <vector>

namespace ui
{

struct Pointer
{
    int id;           // finger id (automation uses its own range)
    Vector2 position; // screen pixels, y up
};

class Selectable : public Graphic
{
public:
    bool interactable = true;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.65f, 0.65f, 0.65f, 0.55f};
    engine::Ref<Graphic> targetGraphic; // tinted by state; null: the first other graphic on the object

    bool isPressed() const { return !pointers_.empty(); }
    bool isInteractable() const; // interactable and enabled

    void paint(Painter&, const Rect&) const override {}
    void refreshTint();

    // Called by the event system.
    virtual void pointerDown(const Pointer& p);
    virtual void pointerDrag(const Pointer& p) {}
    virtual void pointerUp(const Pointer& p, bool overThis);
    virtual void cancelPress(); // lets go of every finger (hidden or disabled while held)
    bool heldBy(int pointerId) const;

protected:
    void OnDisable() override;
    std::vector<int> pointers_; // fingers holding it
};

} // namespace ui
