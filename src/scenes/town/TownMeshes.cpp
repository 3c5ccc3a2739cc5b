/*
 * Gathers the town's many small meshes into a few merged ones, grouped by square block of ground.
 * MeshBatch collects what is seen, keyed by look, block, shadow casting and layer; SurfaceBatch
 * collects what is touched or walked on, keyed by tag, block and walkability. Both bake vertices
 * into world space on add, and only flush creates scene objects, one per non-empty group, then
 * empties the batch for reuse. Looks supplies the materials that MeshBatch names by string.
 */
#include "scenes/town/TownMeshes.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

#include <cmath>

namespace town
{
namespace
{
// Uses floor rather than a bare cast, which rounds towards zero and would merge the blocks on both
// sides of the origin: x = -0.1 belongs to block -1, not 0.
std::pair<int, int> BlockOf(const Vector3& p)
{
    return {static_cast<int>(std::floor(p.x / kBlockSize)), static_cast<int>(std::floor(p.z / kBlockSize))};
}

std::shared_ptr<render::Material> Look(const std::string& name, Color color, float smooth = 0.2f)
{
    auto m = render::Material::Create(name, color);
    m->setSmoothness(smooth);
    return m;
}
} // namespace

Matrix4 Place(const Vector3& position, float yawDegrees, const Vector3& scale)
{
    return engine::TRS(position, engine::Euler(0.0f, yawDegrees, 0.0f), scale);
}

// Most materials are white so that vertex colours come through unchanged, and the textures stay
// close to white for the same reason; "glow" and "sea" bring a tint of their own. The "plain"
// entry must remain, as get falls back on it.
Looks Looks::Make()
{
    Looks l;
    // Everything takes its colour from the vertices; the looks add texture and gloss.
    l.byName["plain"] = Look("town_plain", {1, 1, 1, 1});
    auto grass = Look("town_grass", {1, 1, 1, 1}, 0.05f);
    grass->setTexture(render::Texture::Noise(128, {0.86f, 0.88f, 0.84f, 1}, {1, 1, 1, 1}, 11));
    grass->setTextureScale({0.12f, 0.12f});
    l.byName["grass"] = grass;
    auto asphalt = Look("town_asphalt", {1, 1, 1, 1}, 0.1f);
    asphalt->setTexture(render::Texture::Noise(128, {0.82f, 0.82f, 0.84f, 1}, {1, 1, 1, 1}, 5));
    asphalt->setTextureScale({0.25f, 0.25f});
    l.byName["asphalt"] = asphalt;
    auto paving = Look("town_paving", {1, 1, 1, 1}, 0.15f);
    paving->setTexture(render::Texture::Checker(64, 8, {0.95f, 0.94f, 0.92f, 1}, {1, 1, 1, 1}));
    paving->setTextureScale({0.5f, 0.5f});
    l.byName["paving"] = paving;
    auto brick = Look("town_wall", {1, 1, 1, 1}, 0.1f);
    l.byName["wall"] = brick;
    l.byName["roof"] = Look("town_roof", {1, 1, 1, 1}, 0.3f);
    auto glass = Look("town_window", {1, 1, 1, 1}, 0.85f);
    l.byName["window"] = glass;
    auto lamp = Look("town_lamp_glow", {1.0f, 0.95f, 0.8f, 1}, 0.5f);
    lamp->setEmission({1.0f, 0.85f, 0.55f, 1});
    l.byName["glow"] = lamp;
    auto water = Look("town_sea", {0.35f, 0.62f, 0.85f, 0.86f}, 0.9f);
    l.byName["sea"] = water;
    auto leaves = Look("town_leaves", {1, 1, 1, 1}, 0.05f);
    l.byName["leaves"] = leaves;
    l.byName["metal"] = Look("town_metal", {1, 1, 1, 1}, 0.6f);
    auto wood = Look("town_wood", {1, 1, 1, 1}, 0.1f);
    wood->setTexture(render::Texture::Stripes(64, {0.85f, 0.82f, 0.78f, 1}, {1, 1, 1, 1}, 6));
    l.byName["wood"] = wood;
    return l;
}

// An unknown name yields the plain material instead of an error. If "plain" itself is absent, as
// in a Looks not filled by Make, at() throws.
std::shared_ptr<render::Material> Looks::get(const std::string& name) const
{
    auto it = byName.find(name);
    return it != byName.end() ? it->second : byName.at("plain");
}

void MeshBatch::add(const std::string& look, const render::Mesh& mesh, const Matrix4& toWorld,
                    bool castShadows)
{
    // The block comes from the matrix's translation alone, so a mesh goes whole into the block of
    // its origin, even if its vertices reach into others. Meshes already modelled in world
    // coordinates and added with an identity matrix would all land in block (0, 0).
    const Vector3 at(toWorld[3]);
    const auto [bx, bz] = BlockOf(at);
    meshes_[Key{look, bx, bz, castShadows, layer_}].append(mesh, toWorld);
}

void MeshBatch::box(const std::string& look, const Vector3& center, const Vector3& size, const Color& color,
                    float yaw, bool castShadows)
{
    add(look, *render::Mesh::Box(size, color), Place(center, yaw), castShadows);
}

int MeshBatch::flush(engine::Scene& scene, engine::Transform* parent, const std::string& prefix, int layer)
{
    int made = 0;
    for (auto& [key, mesh] : meshes_)
    {
        if (mesh.indices.empty()) continue;
        auto shared = std::make_shared<render::Mesh>();
        shared->vertices = std::move(mesh.vertices);
        shared->indices = std::move(mesh.indices);
        // The vectors were filled directly, so the mesh has to be told that its contents changed.
        shared->markChanged();
        auto* o = scene.createObject(prefix + "_" + key.look + "_" + std::to_string(key.bx) + "_" +
                                         std::to_string(key.bz) +
                                         (key.layer >= 0 ? "_l" + std::to_string(key.layer) : std::string()),
                                     parent);
        // A layer recorded when the mesh was added wins over the one passed to flush; a negative
        // one means none was set.
        o->setLayer(key.layer >= 0 ? key.layer : layer);
        auto* r = o->addComponent<render::MeshRenderer>(shared, looks_.get(key.look));
        r->setCastShadows(key.shadows);
        r->setStatic(true);
        ++made;
    }
    // The entries were emptied by the moves above. Clearing them means a second flush makes
    // objects only for what was added since.
    meshes_.clear();
    return made;
}

void SurfaceBatch::add(const std::string& tag, const render::Mesh& mesh, const Matrix4& toWorld,
                       bool walkable)
{
    const auto [bx, bz] = BlockOf(Vector3(toWorld[3]));
    Part& p = parts_[{tag, bx, bz, walkable}];
    // Each mesh numbers its vertices from 0, so its indices are shifted past those already in the
    // part: with 8 vertices present, index 2 becomes 10.
    const uint32_t base = static_cast<uint32_t>(p.vertices.size());
    for (const render::Vertex& v : mesh.vertices)
        p.vertices.push_back(Vector3(toWorld * engine::Vector4(v.position, 1.0f)));
    for (uint32_t i : mesh.indices)
        p.indices.push_back(base + i);
}

// Here walkable comes before yaw, while MeshBatch::box takes yaw before its flag. Bool and float
// convert silently, so swapped arguments still compile.
void SurfaceBatch::box(const std::string& tag, const Vector3& center, const Vector3& size, bool walkable,
                       float yaw)
{
    add(tag, *render::Mesh::Box(size), Place(center, yaw), walkable);
}

// The empty tag is the signal to flush to leave out the collider and name the object "crossings".
void SurfaceBatch::navOnly(const render::Mesh& mesh, const Matrix4& toWorld)
{
    add("", mesh, toWorld, true);
}

int SurfaceBatch::flush(engine::Scene& scene, engine::Transform* parent, const std::string& prefix)
{
    int made = 0;
    for (auto& [key, part] : parts_)
    {
        const auto& [tag, bx, bz, walkable] = key;
        if (part.indices.empty()) continue;
        auto* o =
            scene.createObject(prefix + "_" + (tag.empty() ? std::string("crossings") : tag) + "_" +
                                   std::to_string(bx) + "_" + std::to_string(bz) + (walkable ? "_walk" : ""),
                               parent);
        if (!tag.empty())
        {
            o->setTag(tag);
            // The collider must get the triangles before the nav source, which moves the vectors
            // out of the part.
            o->addComponent<physics::MeshCollider>()->setMesh(part.vertices, part.indices);
        }
        if (walkable)
        {
            auto* src = o->addComponent<nav::NavMeshSource>();
            src->setWalkable(true);
            src->setTriangles(std::move(part.vertices), std::move(part.indices));
        }
        ++made;
    }
    parts_.clear();
    return made;
}

} // namespace town
