// Geometry kept on the CPU (so headless code can read bounds) and uploaded to the GPU on first
// draw. The builders make the game's primitives with normals and vertex colours.
#pragma once

#include "platform/engine/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace render
{

using engine::Color;
using engine::Matrix4;
using engine::Vector2;
using engine::Vector3;

struct Vertex
{
    Vector3 position{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    Color color{1.0f};
    Vector2 uv{0.0f};
};

// An axis-aligned box.
struct Bounds
{
    Vector3 min{0.0f};
    Vector3 max{0.0f};

    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    Vector3 extents() const { return (max - min) * 0.5f; }
    void encapsulate(const Vector3& p);         // grows to hold the point
    void encapsulate(const Bounds& b);          // grows to hold the box
    Bounds transformed(const Matrix4& m) const; // the box around this one moved by m
    float distanceTo(const Vector3& p) const;   // 0 inside
    bool contains(const Vector3& p) const;
};

// A range of the index list drawn with one material.
struct SubMesh
{
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

struct GpuMesh; // the uploaded buffers, owned by the renderer's side

class Mesh
{
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh& other); // the geometry; the copy uploads its own buffers
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;

    // Primitives centred on the origin unless told otherwise; faces point outward.
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3(1.0f), const Color& color = Color(1.0f));
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24,
                                          const Color& color = Color(1.0f)); // along y
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16,
                                        const Color& color = Color(1.0f));
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16,
                                         const Color& color = Color(1.0f)); // total height along y
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int cellsX = 1,
                                       int cellsZ = 1,
                                       const Color& color = Color(1.0f)); // in xz, facing +y
    // Heights row by row (countX per row, countZ rows), cellSize apart, from the origin toward +x/+z;
    // colourAt (optional) colours each vertex by its height and slope (0 flat .. 1 vertical).
    static std::shared_ptr<Mesh> Terrain(const std::vector<float>& heights, int countX, int countZ,
                                         float cellSize, const Color& color = Color(1.0f),
                                         Color (*colourAt)(float height, float slope) = nullptr);
    // A closed outline in the xz plane (either winding) raised from y 0 to height, capped.
    static std::shared_ptr<Mesh> Extrude(const std::vector<Vector2>& outline, float height,
                                         const Color& color = Color(1.0f));

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // triangles
    std::vector<SubMesh> submeshes; // empty: one range over every index

    void append(const Mesh& other, const Matrix4& transform = Matrix4(1.0f)); // merges geometry
    void setColor(const Color& color);                                        // every vertex colour
    void recalculateNormals(); // smooth normals from the triangles
    void recalculateBounds();
    void markChanged(); // after editing vertices or indices: new bounds, re-upload on next draw
    const Bounds& bounds() const { return bounds_; }
    int submeshCount() const { return submeshes.empty() ? 1 : static_cast<int>(submeshes.size()); }
    SubMesh submesh(int i) const;
    unsigned long long version() const { return version_; }

    GpuMesh* gpu() const { return gpu_.get(); } // null until drawn with a GL context
    void setGpu(std::unique_ptr<GpuMesh> g);

private:
    Bounds bounds_;
    unsigned long long version_ = 1;
    std::unique_ptr<GpuMesh> gpu_;
};

} // namespace render
