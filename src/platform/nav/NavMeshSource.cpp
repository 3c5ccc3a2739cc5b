/*
 * Holds one shape in local space, a box or a triangle list, and turns it into world-space
 * triangles whenever Navigation gathers its sources.
 */
#include "platform/nav/NavMeshSource.h"

#include "platform/engine/GameObject.h"
#include "platform/nav/Navigation.h"

namespace nav
{

void NavMeshSource::setBox(const Vector3& center, const Vector3& size)
{
    box_ = true;
    center_ = center;
    size_ = size;
    vertices_.clear();
    indices_.clear();
}

void NavMeshSource::setTriangles(std::vector<Vector3> localVertices, std::vector<uint32_t> indices)
{
    box_ = false;
    vertices_ = std::move(localVertices);
    indices_ = std::move(indices);
}

void NavMeshSource::appendTo(NavMeshGeometry& geometry) const
{
    const engine::Matrix4& m = transform().localToWorld();
    if (box_)
    {
        geometry.addBox(m, center_, size_, area_);
        return;
    }
    std::vector<Vector3> world;
    world.reserve(vertices_.size());
    // A w of 1 applies the matrix's translation too; the indices stay local, since addTriangles
    // shifts them.
    for (const Vector3& v : vertices_)
        world.emplace_back(m * engine::Vector4(v, 1.0f));
    geometry.addTriangles(world, indices_, area_);
}

void NavMeshSource::Awake()
{
    // ensureBuilt starts a build only while this mark is set.
    scene().system<Navigation>().markSourcesChanged();
}

} // namespace nav
