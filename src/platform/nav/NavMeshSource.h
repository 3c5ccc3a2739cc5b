// Marks an object's geometry for the navigation mesh: walkable ground, roads and floors, or an
// obstacle (a building, a wall, water). The shape is a box or a triangle list in the object's
// local space; the scene's mesh is built from every source when it loads.
#pragma once

#include "platform/engine/Component.h"
#include "platform/nav/NavMesh.h"

namespace nav
{

class NavMeshSource : public engine::Component
{
public:
    bool walkable() const { return area_ != kNotWalkable; }
    uint8_t area() const { return area_; }
    void setArea(uint8_t area) { area_ = area; } // kWalkable (1) or kNotWalkable (0)
    void setWalkable(bool on) { area_ = on ? kWalkable : kNotWalkable; }
    void setBox(const Vector3& center, const Vector3& size);                              // local box
    void setTriangles(std::vector<Vector3> localVertices, std::vector<uint32_t> indices); // 3 per triangle
    void appendTo(NavMeshGeometry& geometry) const; // in world space, at the object's pose now

    void Awake() override;

private:
    uint8_t area_ = kWalkable;
    bool box_ = true;
    Vector3 center_{0.0f};
    Vector3 size_{1.0f};
    std::vector<Vector3> vertices_;
    std::vector<uint32_t> indices_;
};

} // namespace nav
