// The rect of an interface object, placed against its parent's rect: anchors (fractions of the
// parent), a pivot (fraction of its own rect), a size delta and the anchored position. The
// anchored position is the object's Transform local position (x, y), so moving a panel with
// setLocalPosition and with setAnchoredPosition is the same thing; the Transform's local scale
// (x, y) and its rotation about z apply about the pivot, to drawing and to hit testing alike.
#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/Geometry.h"

namespace ui
{

class Canvas;

class RectTransform : public engine::Component
{
public:
    Vector2 anchorMin{0.5f, 0.5f};     // lower-left anchor, fractions of the parent rect
    Vector2 anchorMax{0.5f, 0.5f};     // upper-right anchor
    Vector2 pivot{0.5f, 0.5f};         // fractions of this rect; scale and rotation act about it
    Vector2 sizeDelta{100.0f, 100.0f}; // size beyond the anchors' span, in canvas units

    Vector2 anchoredPosition() const; // the Transform's local x, y
    void setAnchoredPosition(Vector2 p);
    void setAnchors(Vector2 min, Vector2 max);
    void stretch(float margin = 0.0f); // fill the parent, margin inside on every side
    void place(Vector2 anchor, Vector2 position, Vector2 size); // anchors and pivot at one point

    // Results of the latest layout (Canvas::layout); the rect is in this object's own units.
    Rect rect() const { return rect_; }
    Vector2 size() const { return rect_.size(); }
    const Affine& toScreen() const { return toScreen_; } // own space to screen pixels
    Vector2 screenCenter() const { return toScreen_.apply(rect_.center()); }
    Vector2 screenToLocal(Vector2 screenPoint) const { return toScreen_.inverse().apply(screenPoint); }
    bool containsScreenPoint(Vector2 screenPoint) const;
    Rect screenBounds() const; // the screen box around it, however scaled or turned
    Canvas* canvas() const;    // the canvas above this object, or null

private:
    friend class Canvas;
    Rect rect_;
    Affine toScreen_;
};

} // namespace ui
