/*
 * Builds, merges and measures triangle meshes on the CPU. The shape functions add vertices and
 * triangles through Builder, which settles the corner order so that faces point outward, and
 * return through Finish, which computes the bounds and raises the version. A changed version marks
 * uploaded buffers as out of date, so code that edits the public vectors directly has to call
 * markChanged itself. Bounds are stored rather than computed on request, so they are as fresh as
 * the last recalculation or append.
 */
#include "platform/render/Mesh.h"

#include "platform/render/GlResources.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace render
{

using engine::Vector4;

// A default Bounds is the point at the origin, not an empty box, so growing one keeps the origin
// inside. Start from the first point instead, as recalculateBounds does.
void Bounds::encapsulate(const Vector3& p)
{
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Bounds::encapsulate(const Bounds& b)
{
    min = glm::min(min, b.min);
    max = glm::max(max, b.max);
}

Bounds Bounds::transformed(const Matrix4& m) const
{
    // Arvo's method: the new box from the matrix columns, without visiting all eight corners.
    const Vector3 c = Vector3(m * Vector4(center(), 1.0f));
    const Vector3 e = extents();
    Vector3 r(0.0f);
    // Column j of m is where local axis j goes, and the absolute values add up the farthest reach
    // along each new axis. Half extents of 0.5 turned 45 degrees about y give 0.707 * 0.5 + 0.707
    // * 0.5 = 0.707 along x.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i] += std::fabs(m[j][i]) * e[j];
    return Bounds{c - r, c + r};
}

float Bounds::distanceTo(const Vector3& p) const
{
    // On each axis at most one difference is positive, and neither is within the box, so the
    // maximum with 0 leaves the gap. For a box from 0 to 1 and the point (4, 5, 0.5), d is (3, 4,
    // 0) and the distance 5.
    const Vector3 d = glm::max(glm::max(min - p, p - max), Vector3(0.0f));
    return glm::length(d);
}

bool Bounds::contains(const Vector3& p) const
{
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
}

// These members are defined here because unique_ptr must see the whole GpuMesh to destroy it, and
// Mesh.h only declares that type.
Mesh::Mesh() = default;
Mesh::~Mesh() = default;
Mesh::Mesh(Mesh&& other) noexcept = default;
Mesh& Mesh::operator=(Mesh&& other) noexcept = default;

// gpu_ stays null and version_ starts at 1 again, because buffers have a single owner.
Mesh::Mesh(const Mesh& other)
    : vertices(other.vertices), indices(other.indices), submeshes(other.submeshes), bounds_(other.bounds_)
{
}

Mesh& Mesh::operator=(const Mesh& other)
{
    if (this == &other) return *this;
    vertices = other.vertices;
    indices = other.indices;
    submeshes = other.submeshes;
    bounds_ = other.bounds_;
    ++version_; // buffers already uploaded for this mesh are refreshed on the next draw
    return *this;
}

// Takes ownership and destroys the GpuMesh held before, so pointers obtained earlier from gpu()
// become invalid.
void Mesh::setGpu(std::unique_ptr<GpuMesh> g)
{
    gpu_ = std::move(g);
}

// An index out of range is clamped rather than rejected: with three submeshes, 7 gives the last
// and -1 the first.
SubMesh Mesh::submesh(int i) const
{
    if (submeshes.empty()) return SubMesh{0, static_cast<uint32_t>(indices.size())};
    return submeshes[std::clamp(i, 0, static_cast<int>(submeshes.size()) - 1)];
}

void Mesh::recalculateBounds()
{
    if (vertices.empty())
    {
        bounds_ = Bounds{};
        return;
    }
    bounds_ = Bounds{vertices[0].position, vertices[0].position};
    for (const Vertex& v : vertices)
        bounds_.encapsulate(v.position);
}

void Mesh::markChanged()
{
    recalculateBounds();
    ++version_;
}

void Mesh::setColor(const Color& color)
{
    for (Vertex& v : vertices)
        v.color = color;
    // Positions stay put, so the bounds need no update.
    ++version_;
}

void Mesh::recalculateNormals()
{
    for (Vertex& v : vertices)
        v.normal = Vector3(0.0f);
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        Vertex& a = vertices[indices[i]];
        Vertex& b = vertices[indices[i + 1]];
        Vertex& c = vertices[indices[i + 2]];
        // Left unnormalised on purpose: its length is twice the triangle's area, so large
        // triangles weigh more in a shared corner's normal. Separate vertices at the same position
        // are not joined, so the edges between them stay hard.
        const Vector3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    // A vertex in no triangle, or whose triangles have no area or cancel out, has no direction to
    // normalise and points up instead.
    for (Vertex& v : vertices)
        v.normal = glm::length(v.normal) > 1e-12f ? glm::normalize(v.normal) : Vector3(0, 1, 0);
    ++version_;
}

void Mesh::append(const Mesh& other, const Matrix4& m)
{
    // Taken before vertices are added, since other's indices count from 0 and must be shifted past
    // those already here.
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling: with x scaled by 2,
    // (1, 1, 0) becomes (0.5, 1, 0) before normalising. The matrix must be invertible, so no axis
    // may be scaled to 0.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    // No reserve here: merging thousands of pieces one by one relies on the vectors' own growth.
    for (Vertex v : other.vertices)
    {
        v.position = Vector3(m * Vector4(v.position, 1.0f));
        const Vector3 n = nm * v.normal;
        v.normal = glm::length(n) > 1e-12f ? glm::normalize(n) : Vector3(0, 1, 0);
        vertices.push_back(v);
    }
    // A mirroring transform turns faces inside out; swapping two corners keeps them outward.
    const bool flip = glm::determinant(glm::mat3(m)) < 0.0f;
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3)
    {
        // With 10 vertices already present, the triangle 0, 1, 2 becomes 10, 11, 12, or 10, 12, 11
        // when mirrored.
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[i + (flip ? 2 : 1)]);
        indices.push_back(base + other.indices[i + (flip ? 1 : 2)]);
    }
    // Grow the bounds by the new vertices only, so merging many pieces stays linear.
    for (size_t i = base; i < vertices.size(); ++i)
    {
        // Index 0 comes up only if the mesh was empty, when the old box must be replaced, not
        // grown. Otherwise bounds_ has to be current for the older vertices already.
        if (i == 0)
            bounds_ = Bounds{vertices[0].position, vertices[0].position};
        else
            bounds_.encapsulate(vertices[i].position);
    }
    ++version_;
}

namespace
{

// Builders emit triangles whose corner order makes cross(b - a, c - a) point out of the surface;
// the renderer draws that order as the front face.
struct Builder
{
    // Held by reference, so the mesh must outlive the builder.
    Mesh& m;
    Color color;

    uint32_t vertex(const Vector3& p, const Vector3& n, const Vector2& uv)
    {
        m.vertices.push_back(Vertex{p, n, color, uv});
        return static_cast<uint32_t>(m.vertices.size() - 1);
    }
    // Callers need not care about winding: if the cross product points against outward, b and c
    // change places. A triangle without area gives 0 and keeps its order.
    void triangle(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward)
    {
        const Vector3& pa = m.vertices[a].position;
        const Vector3 n = glm::cross(m.vertices[b].position - pa, m.vertices[c].position - pa);
        if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    void triangle(uint32_t a, uint32_t b, uint32_t c)
    {
        triangle(a, b, c, m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal);
    }
    // Corners in order around the quad.
    void quad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& n,
              const Vector2& uvSize)
    {
        // Four vertices of its own give the quad a flat normal; the diagonal from p0 to p2 splits
        // it.
        const uint32_t a = vertex(p0, n, {0, 0});
        const uint32_t b = vertex(p1, n, {uvSize.x, 0});
        const uint32_t c = vertex(p2, n, {uvSize.x, uvSize.y});
        const uint32_t d = vertex(p3, n, {0, uvSize.y});
        triangle(a, b, c, n);
        triangle(a, c, d, n);
    }
};

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m)
{
    m->markChanged();
    return m;
}

constexpr float kPi = 3.14159265358979f;

} // namespace

// Faces share no vertices because their normals differ at the edges: 6 quads make 24 vertices and
// 36 indices.
std::shared_ptr<Mesh> Mesh::Box(const Vector3& size, const Color& color)
{
    auto m = std::make_shared<Mesh>();
    Builder b{*m, color};
    const Vector3 h = size * 0.5f;
    // Texture coordinates run in metres so a brick or tile texture keeps its size on any box.
    b.quad({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1},
           {size.x, size.y});
    b.quad({h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1},
           {size.x, size.y});
    b.quad({h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0},
           {size.z, size.y});
    b.quad({-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0},
           {size.z, size.y});
    b.quad({-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0},
           {size.x, size.z});
    b.quad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0},
           {size.x, size.z});
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments, const Color& color)
{
    auto m = std::make_shared<Mesh>();
    Builder b{*m, color};
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    const float circumference = 2.0f * kPi * radius;
    // Runs to i == segments so that the seam has two columns, one with u at 0 and one at the full
    // circumference. With a shared column the last segment would run the texture backwards to 0.
    // 24 segments give 25 columns.
    for (int i = 0; i <= segments; ++i)
    {
        const float a = 2.0f * kPi * i / segments;
        const Vector3 n(std::sin(a), 0.0f, std::cos(a));
        const float u = circumference * i / segments;
        b.vertex(n * radius + Vector3(0, -h, 0), n, {u, 0});
        b.vertex(n * radius + Vector3(0, h, 0), n, {u, height});
    }
    for (int i = 0; i < segments; ++i)
    {
        // A column adds its bottom vertex and then its top, so a and a + 1 are one column, c and c
        // + 1 the next.
        const uint32_t a = 2 * i, c = 2 * i + 2;
        b.triangle(a, c, a + 1);
        b.triangle(a + 1, c, c + 1);
    }
    for (int side = -1; side <= 1; side += 2)
    {
        // The caps repeat the rim because their normals point along y, not sideways as on the
        // wall.
        const Vector3 n(0, static_cast<float>(side), 0);
        const uint32_t centre = b.vertex({0, h * side, 0}, n, {0, 0});
        for (int i = 0; i <= segments; ++i)
        {
            const float a = 2.0f * kPi * i / segments;
            b.vertex({std::sin(a) * radius, h * side, std::cos(a) * radius}, n,
                     {std::sin(a) * radius, std::cos(a) * radius});
        }
        for (int i = 0; i < segments; ++i)
            b.triangle(centre, centre + 1 + i, centre + 2 + i, n);
    }
    return Finish(m);
}

namespace
{
// A latitude-longitude band of a sphere between two polar angles, its centre shifted along y.
void SphereBand(Builder& b, float radius, int segments, int rings, float theta0, float theta1, float shiftY)
{
    const uint32_t base = static_cast<uint32_t>(b.m.vertices.size());
    for (int r = 0; r <= rings; ++r)
    {
        // t is the angle from +y: 0 at the top pole, kPi / 2 at the equator and kPi at the bottom
        // pole.
        const float t = theta0 + (theta1 - theta0) * r / rings;
        for (int s = 0; s <= segments; ++s)
        {
            const float p = 2.0f * kPi * s / segments;
            const Vector3 n(std::sin(t) * std::sin(p), std::cos(t), std::sin(t) * std::cos(p));
            b.vertex(n * radius + Vector3(0, shiftY, 0), n,
                     {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
        }
    }
    const uint32_t row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
        {
            const uint32_t a = base + r * row + s, c = a + row;
            // At a pole a whole row of vertices meets in one point, so one triangle of each quad
            // there has no area and is left out. A band that stops at the equator keeps both on
            // that side. A full sphere of 24 segments and 16 rings has 2 * 24 * 16 - 2 * 24 = 720
            // triangles.
            if (r > 0 || theta0 > 0.0f) b.triangle(a, a + 1, c);
            if (r < rings - 1 || theta1 < kPi) b.triangle(a + 1, c + 1, c);
        }
}
} // namespace

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings, const Color& color)
{
    auto m = std::make_shared<Mesh>();
    Builder b{*m, color};
    SphereBand(b, radius, std::max(segments, 3), std::max(rings, 2), 0.0f, kPi, 0.0f);
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, const Color& color)
{
    auto m = std::make_shared<Mesh>();
    Builder b{*m, color};
    segments = std::max(segments, 3);
    // A height below twice the radius leaves no straight part, and the result is a sphere. Radius
    // 0.5 and height 2 give 0.5, a wall from y -0.5 to 0.5.
    const float half = std::max(height * 0.5f - radius, 0.0f); // the straight part's half length
    // A quarter circle gets a quarter of the segments: 16 make 4 rings of 22.5 degrees, the same
    // step as around the axis.
    const int capRings = std::max(segments / 4, 2);
    SphereBand(b, radius, segments, capRings, 0.0f, kPi * 0.5f, half);
    SphereBand(b, radius, segments, capRings, kPi * 0.5f, kPi, -half);
    if (half > 0.0f)
    {
        // The wall repeats the cap rims with the same horizontal normals, so the joint shades
        // smoothly while the texture coordinates start afresh.
        const uint32_t base = static_cast<uint32_t>(m->vertices.size());
        for (int i = 0; i <= segments; ++i)
        {
            const float a = 2.0f * kPi * i / segments;
            const Vector3 n(std::sin(a), 0.0f, std::cos(a));
            b.vertex(n * radius + Vector3(0, -half, 0), n, {static_cast<float>(i) / segments, 0});
            b.vertex(n * radius + Vector3(0, half, 0), n, {static_cast<float>(i) / segments, 1});
        }
        for (int i = 0; i < segments; ++i)
        {
            const uint32_t a = base + 2 * i, c = a + 2;
            b.triangle(a, c, a + 1);
            b.triangle(a + 1, c, c + 1);
        }
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int cellsX, int cellsZ, const Color& color)
{
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    auto m = std::make_shared<Mesh>();
    Builder b{*m, color};
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x)
        {
            const float u = width * x / cellsX, v = depth * z / cellsZ;
            b.vertex({u - width * 0.5f, 0.0f, v - depth * 0.5f}, {0, 1, 0}, {u, v});
        }
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x)
        {
            // Rows hold cellsX + 1 vertices, so c is a's neighbour one row along z. With cellsX 2,
            // the cell x 1, z 1 has a = 4 and c = 7.
            const uint32_t a = z * (cellsX + 1) + x, c = a + cellsX + 1;
            b.triangle(a, a + 1, c + 1, {0, 1, 0});
            b.triangle(a, c + 1, c, {0, 1, 0});
        }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Terrain(const std::vector<float>& heights, int countX, int countZ, float cellSize,
                                    const Color& color, Color (*colourAt)(float, float))
{
    auto m = std::make_shared<Mesh>();
    // Unusable input gives an empty mesh, not null. The cast makes the product a size_t, so large
    // counts do not overflow int.
    if (countX < 2 || countZ < 2 || heights.size() < static_cast<size_t>(countX) * countZ) return Finish(m);
    Builder b{*m, color};
    // Border vertices ask for neighbours off the grid; clamping repeats the edge height instead of
    // reading outside heights.
    auto at = [&](int x, int z)
    {
        x = std::clamp(x, 0, countX - 1);
        z = std::clamp(z, 0, countZ - 1);
        return heights[static_cast<size_t>(z) * countX + x];
    };
    for (int z = 0; z < countZ; ++z)
        for (int x = 0; x < countX; ++x)
        {
            // The differences give the rise per metre, so cellSize must be above 0. Away from the
            // border, a rise of 1 per metre along x gives the normal (-0.707, 0.707, 0), and
            // colourAt gets the slope 1 - 0.707 = 0.293.
            const float dx = (at(x + 1, z) - at(x - 1, z)) / (2.0f * cellSize);
            const float dz = (at(x, z + 1) - at(x, z - 1)) / (2.0f * cellSize);
            const Vector3 n = glm::normalize(Vector3(-dx, 1.0f, -dz));
            const uint32_t i =
                b.vertex({x * cellSize, at(x, z), z * cellSize}, n, {x * cellSize, z * cellSize});
            if (colourAt) m->vertices[i].color = color * colourAt(at(x, z), 1.0f - n.y);
        }
    for (int z = 0; z + 1 < countZ; ++z)
        for (int x = 0; x + 1 < countX; ++x)
        {
            const uint32_t a = z * countX + x, c = a + countX;
            b.triangle(a, a + 1, c + 1);
            b.triangle(a, c + 1, c);
        }
    return Finish(m);
}

namespace
{
// The shoelace sum, positive for counter-clockwise corners and negative for clockwise. The square
// (0, 0), (1, 0), (1, 1), (0, 1) sums to 2 and gives 1.
float SignedArea(const std::vector<Vector2>& p)
{
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i)
    {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Ear clipping for a simple polygon with counter-clockwise corners (in x, y = the outline's x, z).
std::vector<uint32_t> Triangulate(const std::vector<Vector2>& p)
{
    // Indices into p, three per triangle; an outline of n corners gives n - 2 triangles.
    std::vector<uint32_t> out;
    std::vector<uint32_t> left(p.size());
    for (uint32_t i = 0; i < p.size(); ++i)
        left[i] = i;
    auto cross = [](const Vector2& a, const Vector2& b, const Vector2& c)
    { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    size_t guard = 0;
    while (left.size() > 3 && guard++ < p.size() * p.size())
    {
        bool clipped = false;
        for (size_t i = 0; i < left.size(); ++i)
        {
            const uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i],
                           ic = left[(i + 1) % left.size()];
            if (cross(p[ia], p[ib], p[ic]) <= 1e-9f) continue; // a reflex corner is no ear
            bool inside = false;
            // Another corner inside the candidate triangle or on its edge blocks it, since
            // clipping there could cut across the outline.
            for (uint32_t j : left)
            {
                if (j == ia || j == ib || j == ic) continue;
                if (cross(p[ia], p[ib], p[j]) >= 0 && cross(p[ib], p[ic], p[j]) >= 0 &&
                    cross(p[ic], p[ia], p[j]) >= 0)
                {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break; // degenerate outline: fan the rest rather than loop forever
    }
    // When clipping succeeds, three corners remain and this adds the last triangle.
    for (size_t i = 1; i + 1 < left.size(); ++i)
        out.insert(out.end(), {left[0], left[i], left[i + 1]});
    return out;
}
} // namespace

std::shared_ptr<Mesh> Mesh::Extrude(const std::vector<Vector2>& outline, float height, const Color& color)
{
    auto m = std::make_shared<Mesh>();
    if (outline.size() < 3) return Finish(m);
    std::vector<Vector2> p = outline;
    // The wall normals and Triangulate both expect counter-clockwise corners, so a clockwise
    // outline is reversed in the copy.
    if (SignedArea(p) < 0.0f) std::reverse(p.begin(), p.end());
    Builder b{*m, color};
    for (size_t i = 0; i < p.size(); ++i)
    {
        const Vector2 u = p[i], v = p[(i + 1) % p.size()];
        // The edge from (0, 0) to (1, 0) of a counter-clockwise square has d = (1, 0) and the
        // normal (0, 0, -1), away from the square.
        const Vector2 d = v - u;
        const float len = glm::length(d);
        // A repeated corner makes an edge without length, whose normal could not be normalised, so
        // it gets no wall.
        if (len < 1e-6f) continue;
        // Counter-clockwise in (x, z) seen from above: the outside lies to the right of each edge.
        const Vector3 n = glm::normalize(Vector3(d.y, 0.0f, -d.x));
        b.quad({u.x, 0, u.y}, {v.x, 0, v.y}, {v.x, height, v.y}, {u.x, height, u.y}, n, {len, height});
    }
    // One triangulation serves both caps, since Builder turns the corners to match n.
    const std::vector<uint32_t> tris = Triangulate(p);
    for (int side = 0; side < 2; ++side)
    {
        const float y = side ? height : 0.0f;
        const Vector3 n(0, side ? 1.0f : -1.0f, 0);
        const uint32_t base = static_cast<uint32_t>(m->vertices.size());
        for (const Vector2& q : p)
            b.vertex({q.x, y, q.y}, n, q);
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            b.triangle(base + tris[i], base + tris[i + 1], base + tris[i + 2], n);
    }
    return Finish(m);
}

} // namespace render
