/*
 * Draws an image back to front: an optional shadow, the chosen shape, then an outline for
 * rectangles and circles. The fill amount narrows a copy of the rect from the right, which
 * rectangles and textures use, while circles, rings and icons keep the full rect. The alpha of the
 * tinted colour scales each layer, so a faded image fades as a whole.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace ui
{

void Image::paint(Painter& p, const Rect& rect) const
{
    const Color c = drawColor();
    Rect r = rect;
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    r.max.x = r.min.x + rect.size().x * fill;
    // Capped at half the shorter side of the filled part: a bar filled to 10 wide gets a radius of
    // at most 5.
    const float radius =
        shape == Shape::RoundedRect ? std::min(cornerRadius, std::min(r.size().x, r.size().y) * 0.5f) : 0.0f;
    const float circleR = std::min(rect.size().x, rect.size().y) * 0.5f;

    if (shadow && shape != Shape::Icon && shape != Shape::Texture)
    {
        // three widening layers read as a soft shadow at phone sizes
        for (int i = 3; i >= 1; --i)
        {
            // Grows by 9, 6, then 3, so the layers overlap most next to the shape.
            const float grow = 3.0f * static_cast<float>(i);
            const Color sc{0.0f, 0.0f, 0.0f, 0.10f * c.a};
            Rect s{r.min + Vector2(-grow, -grow - 6.0f), r.max + Vector2(grow, grow - 6.0f)};
            if (shape == Shape::Circle || shape == Shape::Ring)
                p.circle(rect.center() + Vector2(0.0f, -6.0f), circleR + grow, sc);
            else
                p.rect(s, sc, radius + grow);
        }
    }
    switch (shape)
    {
    case Shape::Rect:
    case Shape::RoundedRect:
        p.rect(r, c, radius);
        if (outlineWidth > 0.0f && outlineColor.a > 0.0f)
            p.rectOutline(r, outlineColor * Color(1, 1, 1, c.a), radius, outlineWidth);
        break;
    case Shape::Circle:
        p.circle(rect.center(), circleR, c);
        if (outlineWidth > 0.0f && outlineColor.a > 0.0f)
            p.ring(rect.center(), circleR - outlineWidth * 0.5f, outlineColor * Color(1, 1, 1, c.a),
                   outlineWidth);
        break;
    case Shape::Ring:
        p.ring(rect.center(), circleR - std::max(outlineWidth, 1.0f) * 0.5f, c, std::max(outlineWidth, 1.0f));
        break;
    case Shape::Icon:
        p.icon(icon, rect, c);
        break;
    case Shape::Texture:
    {
        const unsigned tex = textureSource ? textureSource() : texture;
        if (tex)
        {
            Vector2 uv1 = uvBottomRight;
            // Cuts the texture along with the rect, so a fill of 0.25 shows its left quarter
            // instead of squeezing it.
            uv1.x = uvTopLeft.x + (uvBottomRight.x - uvTopLeft.x) * fill;
            p.image(tex, r, c, uvTopLeft, uv1);
        }
        break;
    }
    }
}

} // namespace ui
