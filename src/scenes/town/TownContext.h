// What every part of the town builder works with: the scene, the content, the street plan, the
// shared looks and the static batches, plus small helpers to make named objects in groups.
#pragma once

#include "scenes/town/TownData.h"
#include "scenes/town/TownGround.h"
#include "scenes/town/TownMeshes.h"

#include <map>
#include <string>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace town
{

inline constexpr int kMinimapLayer = 8;     // the flat map only the minimap camera draws
inline constexpr int kMinimapIconLayer = 9; // icons floating over it
inline constexpr float kMinimapGroundY = -64.0f;
inline constexpr float kMinimapIconY = -62.3f; // where the town controller puts the car icon

struct TownContext
{
    engine::Scene& scene;
    const TownData& data;
    const StreetPlan& plan;
    Looks looks;
    MeshBatch meshes;  // the town as seen
    MeshBatch minimap; // the flat map on kMinimapLayer
    SurfaceBatch surfaces;
    engine::GameObject* root;

    TownContext(engine::Scene& s, const TownData& d, const StreetPlan& p);
    engine::GameObject* group(const std::string& name); // a child of the town root, made on first use
    // A named object at a pose, under parent (a group name or an object).
    engine::GameObject* object(const std::string& name, engine::GameObject* parent, const Pose& pose);
    engine::GameObject* object(const std::string& name, const std::string& groupName, const Pose& pose);
    // A static box collider (walls, posts, trunks): one holder object per block and tag.
    void solid(const Vector3& center, const Vector3& size, const std::string& tag = "Untagged");
    float ground(float x, float z) const { return TerrainHeight(data, x, z); }

private:
    std::map<std::string, engine::GameObject*> groups_;
    std::map<std::tuple<int, int, std::string>, engine::GameObject*> solids_;
};

// Parts of the build, in the order the town is made.
void BuildTerrain(TownContext& c);
void BuildRoads(TownContext& c);
void BuildBuildings(TownContext& c);
void BuildStation(TownContext& c);
void BuildHouses(TownContext& c);
void BuildProps(TownContext& c);
void BuildPlacements(TownContext& c);
void BuildPlayground(TownContext& c);
void BuildMinimapGround(TownContext& c);

} // namespace town
