// Static town geometry gathered per block and per look, so that the town is a few hundred
// objects rather than tens of thousands: MeshBatch merges what is drawn, SurfaceBatch merges the
// ground that is walked and driven on (one mesh collider per block and footstep tag, optionally
// marked for the navigation mesh). Both make their objects when flushed.
#pragma once

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include "platform/engine/Math.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Scene;
class Transform;
} // namespace engine

namespace town
{

using engine::Color;
using engine::Matrix4;
using engine::Vector3;

inline constexpr float kBlockSize = 200.0f; // metres per side of a merge block

// The town's shared looks, made once per scene build.
struct Looks
{
    std::map<std::string, std::shared_ptr<render::Material>> byName;
    std::shared_ptr<render::Material>
    get(const std::string& name) const; // the plain vertex-colour look if unknown
    static Looks Make();
};

class MeshBatch
{
public:
    explicit MeshBatch(const Looks& looks) : looks_(looks) {}
    void add(const std::string& look, const render::Mesh& mesh, const Matrix4& toWorld,
             bool castShadows = true);
    void box(const std::string& look, const Vector3& center, const Vector3& size, const Color& color,
             float yaw = 0, bool castShadows = true);
    // What is added from now on goes on this layer (so the camera can draw it to its own
    // distance); -1: the layer given to flush.
    void setLayer(int layer) { layer_ = layer; }
    // Makes one static object per block, look and layer under parent; returns how many.
    int flush(engine::Scene& scene, engine::Transform* parent, const std::string& prefix, int layer = 0);

private:
    struct Key
    {
        std::string look;
        int bx, bz;
        bool shadows;
        int layer;
        bool operator<(const Key& o) const
        {
            return std::tie(look, bx, bz, shadows, layer) < std::tie(o.look, o.bx, o.bz, o.shadows, o.layer);
        }
    };
    const Looks& looks_;
    int layer_ = -1;
    std::map<Key, render::Mesh> meshes_;
};

class SurfaceBatch
{
public:
    void add(const std::string& tag, const render::Mesh& mesh, const Matrix4& toWorld, bool walkable);
    void box(const std::string& tag, const Vector3& center, const Vector3& size, bool walkable,
             float yaw = 0);
    void navOnly(const render::Mesh& mesh,
                 const Matrix4& toWorld); // walkable, but no collider (road crossings)
    int flush(engine::Scene& scene, engine::Transform* parent, const std::string& prefix);

private:
    struct Part
    {
        std::vector<Vector3> vertices;
        std::vector<uint32_t> indices;
    };
    std::map<std::tuple<std::string, int, int, bool>, Part> parts_; // tag, block, walkable
};

Matrix4 Place(const Vector3& position, float yawDegrees = 0.0f, const Vector3& scale = Vector3(1.0f));

} // namespace town
