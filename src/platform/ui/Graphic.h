// Something an interface object draws: the base of Image, Text and the selectable widgets.
// A graphic with raycastTarget takes touches inside its rect.
#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/Painter.h"

namespace ui
{

class RectTransform;

class Graphic : public engine::Component
{
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    virtual void paint(Painter& p, const Rect& rect) const = 0;
    Color drawColor() const { return color * tint_; } // colour with the owning widget's state tint
    void setTint(Color tint) { tint_ = tint; }
    Color tint() const { return tint_; }
    RectTransform* rectTransform() const;

private:
    Color tint_{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace ui
