// Plane geometry of the interface: rectangles and the 2D affine maps between a rect's own
// space and the screen. Screen points are in the game's screen pixels, origin bottom-left, y up.
#pragma once

#include "platform/engine/Math.h"

namespace ui
{

using engine::Color;
using engine::Vector2;

struct Rect
{
    Vector2 min{0.0f};
    Vector2 max{0.0f};
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
    bool contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// p' = (a*x + c*y + tx, b*x + d*y + ty)
struct Affine
{
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 applyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine operator*(const Affine& o) const; // this after o
    Affine inverse() const;                  // identity when the map is degenerate
    float determinant() const { return a * d - b * c; }
    bool invertible() const;

    static Affine Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine Rotate(float degrees); // counter-clockwise, y up
};

} // namespace ui
