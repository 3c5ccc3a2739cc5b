/*
 * Keeps a renderer listed in its scene's RenderWorld from Awake to OnDestroy and tells that world
 * when a static renderer's batches are out of date. The mesh, material and shadow setters and the
 * enable hooks report through changed(), which does nothing before registration or for a renderer
 * that is not static.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"

namespace render
{

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh))
{
    // A null material is not stored, so material() and materialFor() return null from an empty
    // list.
    if (material) materials_.push_back(std::move(material));
}

void MeshRenderer::changed()
{
    if (static_ && registered_) RenderWorld::of(scene())->staticChanged();
}

void MeshRenderer::setMesh(std::shared_ptr<Mesh> mesh)
{
    mesh_ = std::move(mesh);
    changed();
}

std::shared_ptr<Material> MeshRenderer::material() const
{
    return materials_.empty() ? nullptr : materials_.front();
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> material)
{
    materials_.clear();
    if (material) materials_.push_back(std::move(material));
    changed();
}

void MeshRenderer::setMaterials(std::vector<std::shared_ptr<Material>> materials)
{
    materials_ = std::move(materials);
    changed();
}

std::shared_ptr<Material> MeshRenderer::materialFor(int submesh) const
{
    if (materials_.empty()) return nullptr;
    // With two materials, submesh 5 gets the second and a negative index the first.
    return materials_[std::min<size_t>(static_cast<size_t>(std::max(submesh, 0)), materials_.size() - 1)];
}

void MeshRenderer::setCastShadows(bool on)
{
    castShadows_ = on;
    changed();
}

void MeshRenderer::setStatic(bool on)
{
    if (static_ == on) return;
    static_ = on;
    // Reported directly because changed() would ignore a switch to non-static, when static_ is
    // already false.
    if (registered_) RenderWorld::of(scene())->staticChanged();
}

Bounds MeshRenderer::worldBounds() const
{
    // Without a mesh the box shrinks to a point at the object's position.
    if (!mesh_) return Bounds{transform().position(), transform().position()};
    return mesh_->bounds().transformed(transform().localToWorld());
}

bool MeshRenderer::isVisible() const
{
    return isVisibleToAnyCamera(*this);
}

void MeshRenderer::Awake()
{
    RenderWorld::of(scene())->renderers.push_back(this);
    // Must be set before changed(), which ignores unregistered renderers.
    registered_ = true;
    changed();
}

void MeshRenderer::OnEnable()
{
    changed();
}

void MeshRenderer::OnDisable()
{
    changed();
}

void MeshRenderer::OnDestroy()
{
    // If Awake never ran, there is nothing to remove.
    if (!registered_) return;
    RenderWorld* w = RenderWorld::of(scene());
    RenderWorld::remove(w->renderers, this);
    if (static_) w->staticChanged();
    registered_ = false;
}

engine::GameObject* CreateMeshChild(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                                    std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                                    const engine::Vector3& position, const engine::Vector3& euler)
{
    engine::GameObject* o = scene.createObject(name, &parent.transform());
    // The pose is set before the renderer is added, so it is in place whenever Awake runs.
    o->transform().setLocalPosition(position);
    o->transform().setLocalEulerAngles(euler);
    o->addComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

} // namespace render
