/*
 * Keeps the list of fingers holding a widget and colours the widget to match. Press, release and
 * cancel each change the list first and recolour afterwards, so the widget looks pressed until the
 * last finger has gone.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"

#include <algorithm>

namespace ui
{

bool Selectable::isInteractable() const
{
    return interactable && isActiveAndEnabled();
}

bool Selectable::heldBy(int pointerId) const
{
    return std::find(pointers_.begin(), pointers_.end(), pointerId) != pointers_.end();
}

void Selectable::refreshTint()
{
    Graphic* target = targetGraphic.get();
    // A selectable is itself a graphic, so the search has to skip it to find the picture beside
    // it.
    if (!target)
        for (Graphic* g : gameObject().getComponents<Graphic>())
            if (g != this && g->enabled())
            {
                target = g;
                break;
            }
    // Disabled wins over pressed. Since interactable is a plain field, code that changes it must
    // call this for the colour to follow.
    const Color tint = !interactable ? disabledColor : isPressed() ? pressedColor : normalColor;
    if (target) target->setTint(tint);
    setTint(tint);
}

void Selectable::pointerDown(const Pointer& p)
{
    if (!heldBy(p.id)) pointers_.push_back(p.id);
    refreshTint();
}

void Selectable::pointerUp(const Pointer& p, bool)
{
    pointers_.erase(std::remove(pointers_.begin(), pointers_.end(), p.id), pointers_.end());
    refreshTint();
}

void Selectable::cancelPress()
{
    pointers_.clear();
    refreshTint();
}

void Selectable::OnDisable()
{
    if (isPressed()) cancelPress();
}

} // namespace ui
