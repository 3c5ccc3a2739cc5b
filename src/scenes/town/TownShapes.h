// Low-poly shapes the render room has no builder for: sloped blocks (ramps), gable and hip roofs,
// cones (fir trees) and flat faces. Faces are flat-shaded and wound outward like the room's own.
#pragma once

#include "platform/render/Mesh.h"

namespace town
{

using engine::Color;
using engine::Vector3;

inline Color Shade(const Color& c, float f)
{
    return {c.r * f, c.g * f, c.b * f, c.a};
} // darker, same alpha

inline Color Mix(const Color& a, const Color& b, float t) // t clamped to 0..1, alpha kept from a
{
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

// Adds a quad (corners in order) or a triangle whose front faces away from `inside`.
void AddQuad(render::Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
             const Color& color, const Vector3& inside);
void AddTriangle(render::Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Color& color,
                 const Vector3& inside);

// A block over x0..x1, z0..z1 from `bottom` up to a top that runs from topAtX0 to topAtX1.
render::Mesh SlopedBlock(float x0, float x1, float z0, float z1, float bottom, float topAtX0, float topAtX1,
                         const Color& color);
// Roofs over a w × d footprint centred on the origin, standing on y 0.
render::Mesh GableRoof(float w, float d, float rise, float overhang, const Color& roof, const Color& gable);
render::Mesh HipRoof(float w, float d, float rise, float overhang, const Color& roof);
render::Mesh Cone(float radius, float height, int segments, const Color& color); // base on y 0

} // namespace town
