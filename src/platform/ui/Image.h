// A filled shape, a vector icon or a texture (a render texture too) in its rect.
#pragma once

#include "platform/ui/Graphic.h"

#include <functional>

namespace ui
{

class Image : public Graphic
{
public:
    enum class Shape
    {
        Rect,
        RoundedRect, // corners of cornerRadius canvas units
        Circle,      // the largest circle in the rect
        Ring,        // a circle outline outlineWidth wide
        Icon,        // the pictogram `icon`, drawn in colour
        Texture      // the GL texture, tinted by colour
    };
    Shape shape = Shape::Rect;
    float cornerRadius = 24.0f;
    ui::Icon icon = ui::Icon::None;
    unsigned texture = 0;                    // GL texture name; 0 draws nothing for Shape::Texture
    std::function<unsigned()> textureSource; // asked each frame when set (a render texture)
    Vector2 uvTopLeft{0.0f, 0.0f};
    Vector2 uvBottomRight{1.0f, 1.0f}; // (1, 0) / (0, 1) swapped flips a render texture upright
    float fillAmount = 1.0f;           // 0..1, filled from the left (bars)
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    float outlineWidth = 0.0f;
    bool shadow = false; // a soft dark copy below, lifting panels off the scene

    void paint(Painter& p, const Rect& rect) const override;
};

} // namespace ui
