/*
 * Composes, inverts and builds 2D affine maps, with one determinant limit deciding which maps
 * count as degenerate.
 */
#include "platform/ui/Geometry.h"

#include <cmath>

namespace ui
{

Affine Affine::operator*(const Affine& o) const
{
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

bool Affine::invertible() const
{
    return std::fabs(determinant()) > 1e-12f;
}

Affine Affine::inverse() const
{
    const float det = determinant();
    // The same limit as invertible(), so the divisions below don't meet a zero determinant.
    if (std::fabs(det) <= 1e-12f) return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The shift is undone in the inverted axes: scale 2 with tx 10 gives tx -5.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine Affine::Rotate(float degrees)
{
    const float r = degrees * engine::kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

} // namespace ui
