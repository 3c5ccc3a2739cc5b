/*
 * Builds simple solid shapes, such as roofs, sloped blocks and cones, out of flat-shaded
 * triangles. The shapes go through AddTriangle, directly or by way of AddQuad, and it works out
 * which way a face looks from a point inside the solid, so callers need not care about winding.
 * The two Add functions do not mark the mesh as changed; whoever fills a mesh must call
 * markChanged once at the end.
 */
#include "scenes/town/TownShapes.h"

#include <cmath>

namespace town
{
namespace
{
uint32_t Vertex(render::Mesh& m, const Vector3& p, const Vector3& n, const Color& c, engine::Vector2 uv)
{
    m.vertices.push_back(render::Vertex{p, n, c, uv});
    return static_cast<uint32_t>(m.vertices.size() - 1);
}
} // namespace

void AddTriangle(render::Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Color& color,
                 const Vector3& inside)
{
    Vector3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // Corners that coincide or lie on one line have no normal, and dividing by this length would
    // fail. Dropping them also lets a quad with two equal neighbouring corners shrink to a
    // triangle.
    if (len < 1e-9f) return;
    n /= len;
    // The normal must point away from the inside point. For a (0,0,0), b (1,0,0), c (0,0,1) the
    // cross product points down; with the inside at (0,-1,0) it is flipped to point up and the
    // indices become a, c, b, so winding and normal agree.
    const bool flip = glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f;
    if (flip) n = -n;
    // Each triangle gets its own three vertices, which keeps the edges hard. The texture
    // coordinates advance by one per metre along walls parallel to x or z.
    const uint32_t ia = Vertex(m, a, n, color, {a.x + a.z, a.y});
    const uint32_t ib = Vertex(m, b, n, color, {b.x + b.z, b.y});
    const uint32_t ic = Vertex(m, c, n, color, {c.x + c.z, c.y});
    if (flip)
        m.indices.insert(m.indices.end(), {ia, ic, ib});
    else
        m.indices.insert(m.indices.end(), {ia, ib, ic});
}

void AddQuad(render::Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
             const Color& color, const Vector3& inside)
{
    // The corners must follow one another round the outline, since the quad is split along a to c.
    AddTriangle(m, a, b, c, color, inside);
    AddTriangle(m, a, c, d, color, inside);
}

render::Mesh SlopedBlock(float x0, float x1, float z0, float z1, float bottom, float topAtX0, float topAtX1,
                         const Color& color)
{
    render::Mesh m;
    // Using the lower of the two tops keeps the point under the slope: bottom 0 with tops 1 and 3
    // gives height 0.5, where the slope's middle is at 2.
    const Vector3 in((x0 + x1) * 0.5f, (bottom + std::min(topAtX0, topAtX1)) * 0.5f, (z0 + z1) * 0.5f);
    const Vector3 b00(x0, bottom, z0), b10(x1, bottom, z0), b11(x1, bottom, z1), b01(x0, bottom, z1);
    const Vector3 t00(x0, topAtX0, z0), t10(x1, topAtX1, z0), t11(x1, topAtX1, z1), t01(x0, topAtX0, z1);
    AddQuad(m, t00, t10, t11, t01, color, in);
    AddQuad(m, b00, b10, b11, b01, color, in);
    AddQuad(m, b00, b10, t10, t00, color, in);
    AddQuad(m, b01, b11, t11, t01, color, in);
    AddQuad(m, b00, b01, t01, t00, color, in);
    AddQuad(m, b10, b11, t11, t10, color, in);
    m.markChanged();
    return m;
}

render::Mesh GableRoof(float w, float d, float rise, float overhang, const Color& roof, const Color& gable)
{
    // the ridge runs along the longer side
    render::Mesh m;
    // A square plan counts as running along x.
    const bool alongX = w >= d;
    const float hw = w * 0.5f + overhang, hd = d * 0.5f + overhang;
    const Vector3 in(0, rise * 0.3f, 0);
    if (alongX)
    {
        const Vector3 r0(-hw, rise, 0), r1(hw, rise, 0);
        AddQuad(m, {-hw, 0, -hd}, {hw, 0, -hd}, r1, r0, roof, in);
        AddQuad(m, {-hw, 0, hd}, {hw, 0, hd}, r1, r0, roof, in);
        // The gable triangles stand on the wall line, without the overhang, so the roof planes
        // project past them.
        AddTriangle(m, {-w * 0.5f, 0, -d * 0.5f}, {-w * 0.5f, 0, d * 0.5f}, {-w * 0.5f, rise, 0}, gable, in);
        AddTriangle(m, {w * 0.5f, 0, -d * 0.5f}, {w * 0.5f, 0, d * 0.5f}, {w * 0.5f, rise, 0}, gable, in);
    }
    else
    {
        const Vector3 r0(0, rise, -hd), r1(0, rise, hd);
        AddQuad(m, {-hw, 0, -hd}, {-hw, 0, hd}, r1, r0, roof, in);
        AddQuad(m, {hw, 0, -hd}, {hw, 0, hd}, r1, r0, roof, in);
        AddTriangle(m, {-w * 0.5f, 0, -d * 0.5f}, {w * 0.5f, 0, -d * 0.5f}, {0, rise, -d * 0.5f}, gable, in);
        AddTriangle(m, {-w * 0.5f, 0, d * 0.5f}, {w * 0.5f, 0, d * 0.5f}, {0, rise, d * 0.5f}, gable, in);
    }
    // the underside of the eaves
    AddQuad(m, {-hw, 0, -hd}, {hw, 0, -hd}, {hw, 0, hd}, {-hw, 0, hd}, Shade(roof, 0.7f), {0, 1, 0});
    m.markChanged();
    return m;
}

render::Mesh HipRoof(float w, float d, float rise, float overhang, const Color& roof)
{
    render::Mesh m;
    const float hw = w * 0.5f + overhang, hd = d * 0.5f + overhang;
    // Half the ridge's length. A 12 by 8 roof gets 2, so with no overhang the slopes run 4 m in
    // from all four sides and have the same pitch. A square plan gives 0: both ridge ends meet,
    // half of each quad is dropped and a pyramid remains.
    const float ridge = std::max(0.0f, (std::max(w, d) - std::min(w, d)) * 0.5f);
    const bool alongX = w >= d;
    const Vector3 r0 = alongX ? Vector3(-ridge, rise, 0) : Vector3(0, rise, -ridge);
    const Vector3 r1 = alongX ? Vector3(ridge, rise, 0) : Vector3(0, rise, ridge);
    const Vector3 a(-hw, 0, -hd), b(hw, 0, -hd), c(hw, 0, hd), e(-hw, 0, hd);
    const Vector3 in(0, rise * 0.3f, 0);
    if (alongX)
    {
        AddQuad(m, a, b, r1, r0, roof, in);
        AddQuad(m, e, c, r1, r0, roof, in);
        AddTriangle(m, a, e, r0, Shade(roof, 0.92f), in);
        AddTriangle(m, b, c, r1, Shade(roof, 0.92f), in);
    }
    else
    {
        AddQuad(m, a, e, r1, r0, roof, in);
        AddQuad(m, b, c, r1, r0, roof, in);
        AddTriangle(m, a, b, r0, Shade(roof, 0.92f), in);
        AddTriangle(m, e, c, r1, Shade(roof, 0.92f), in);
    }
    // The reference point lies above the eaves, so this face looks down.
    AddQuad(m, a, b, c, e, Shade(roof, 0.7f), {0, 1, 0});
    m.markChanged();
    return m;
}

render::Mesh Cone(float radius, float height, int segments, const Color& color)
{
    render::Mesh m;
    const Vector3 tip(0, height, 0), in(0, height * 0.25f, 0);
    for (int i = 0; i < segments; ++i)
    {
        // Each step spans one slice of the full circle, 45 degrees for 8 segments, and adds a side
        // triangle and a darker base triangle. The base stays at height 0, so callers place the
        // cone by its bottom, not its middle.
        const float a0 = 6.2831853f * i / segments, a1 = 6.2831853f * (i + 1) / segments;
        const Vector3 p0(std::sin(a0) * radius, 0, std::cos(a0) * radius);
        const Vector3 p1(std::sin(a1) * radius, 0, std::cos(a1) * radius);
        AddTriangle(m, p0, p1, tip, color, in);
        AddTriangle(m, p0, p1, {0, 0, 0}, Shade(color, 0.6f), in + Vector3(0, 1, 0));
    }
    m.markChanged();
    return m;
}

} // namespace town
