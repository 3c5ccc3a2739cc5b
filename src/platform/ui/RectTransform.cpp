/*
 * Sets how an interface rect is placed against its parent and answers where it lies on screen. The
 * setters change only the placement inputs and the Transform's position, while hit tests and
 * bounds read the rect and mapping stored by the canvas, so a change shows there only after
 * another layout.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace ui
{

Vector2 RectTransform::anchoredPosition() const
{
    const engine::Vector3 p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vector2 p)
{
    // The old z is carried over, so moving a panel leaves its depth alone.
    const engine::Vector3 old = transform().localPosition();
    transform().setLocalPosition({p.x, p.y, old.z});
}

void RectTransform::setAnchors(Vector2 min, Vector2 max)
{
    anchorMin = min;
    anchorMax = max;
}

void RectTransform::stretch(float margin)
{
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    // With anchors on the parent's corners the delta is added to the parent's size: a margin of 10
    // gives -20, so a 300 wide parent leaves 280.
    sizeDelta = {-2.0f * margin, -2.0f * margin};
    setAnchoredPosition({0.0f, 0.0f});
}

void RectTransform::place(Vector2 anchor, Vector2 position, Vector2 size)
{
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    setAnchoredPosition(position);
}

bool RectTransform::containsScreenPoint(Vector2 screenPoint) const
{
    if (!toScreen_.invertible()) return false; // squashed flat: nothing to touch
    return rect_.contains(toScreen_.inverse().apply(screenPoint));
}

Rect RectTransform::screenBounds() const
{
    // Starts inside out so that the first corner sets both ends. All four corners are needed
    // because under rotation any of them can be the extreme one.
    Rect out{Vector2(1e30f), Vector2(-1e30f)};
    for (const Vector2 corner :
         {rect_.min, rect_.max, Vector2(rect_.min.x, rect_.max.y), Vector2(rect_.max.x, rect_.min.y)})
    {
        const Vector2 p = toScreen_.apply(corner);
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    return out;
}

Canvas* RectTransform::canvas() const
{
    Canvas* found = nullptr;
    for (engine::Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<Canvas>()) found = c; // the outermost one is the root
    return found;
}

} // namespace ui
