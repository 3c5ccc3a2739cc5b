// What a graphic draws with: shapes, text, images and icons in its own rect's space (y up),
// which the painter carries through the rect's scale, rotation and the canvas scale to pixels.
#pragma once

#include "platform/ui/Geometry.h"

#include <string_view>

namespace ui
{

enum class Icon
{
    None,
    Close,
    Check,
    Plus,
    Minus,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Play,
    Pause,
    Gear,
    Home,
    Garage,
    Car,
    Coin,
    Star,
    Horn,
    Pedal,
    Brake,
    Menu,
    Sound,
    Pin,
    Bell
};

class Painter
{
public:
    virtual ~Painter() = default;
    virtual void rect(const Rect& r, Color c, float radius = 0.0f) = 0;
    virtual void rectOutline(const Rect& r, Color c, float radius, float thickness) = 0;
    virtual void circle(Vector2 center, float radius, Color c) = 0;
    virtual void ring(Vector2 center, float radius, Color c, float thickness) = 0;
    virtual void line(Vector2 a, Vector2 b, Color c, float thickness) = 0;
    virtual void polygon(const Vector2* points, int count, Color c) = 0; // convex
    virtual void text(std::string_view utf8, Vector2 topLeft, float size, bool bold, Color c) = 0;
    virtual void image(unsigned glTexture, const Rect& r, Color c, Vector2 uvTopLeft,
                       Vector2 uvBottomRight) = 0;
    void icon(Icon icon, const Rect& r, Color c); // simple vector pictograms
};

} // namespace ui
