// Draws a mesh with one material per submesh at its object's pose. Static renderers are merged
// into a few large batches by material and area; moving one (or editing its mesh) rebuilds the
// batches, which is slow with thousands of pieces, so static pieces should stay put.
#pragma once

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace render
{

class MeshRenderer : public engine::Component
{
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    std::shared_ptr<Mesh> mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh);
    std::shared_ptr<Material> material() const; // the first one
    void setMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
    void setMaterials(std::vector<std::shared_ptr<Material>> materials); // one per submesh
    std::shared_ptr<Material> materialFor(int submesh) const;            // the last one repeats

    bool castShadows() const { return castShadows_; }
    void setCastShadows(bool on);
    bool isStatic() const { return static_; }
    void setStatic(bool on); // for pieces that never move: merged into batches

    Bounds worldBounds() const; // the mesh's bounds at the object's pose
    bool isVisible() const;     // seen by any enabled camera (frustum and layer cull distance)

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void changed();
    std::shared_ptr<Mesh> mesh_;
    std::vector<std::shared_ptr<Material>> materials_;
    bool castShadows_ = true;
    bool static_ = false;
    bool registered_ = false;
};

// A named child of parent at a local pose (euler in degrees), drawn with one mesh and material.
engine::GameObject* CreateMeshChild(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                                    std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                                    const engine::Vector3& position = {0, 0, 0},
                                    const engine::Vector3& euler = {0, 0, 0});

} // namespace render
