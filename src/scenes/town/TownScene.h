// The town, build index 2: land and sea, roads, buildings, the station, the houses and their
// interiors, props, every named place and point the game's components use, the minimap and the
// HUD canvas, and the pedestrians' navigation mesh (cached on disk after the first build).
#pragma once

#include <string>

#include <functional>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace town
{

struct TownOptions
{
    bool navigation = true; // build the pedestrians' mesh (from the cache when it matches)
    bool navCache = true;
    std::function<void(float)> progress; // told how far the build is, 0..1 (the loading picture's bar)
};

struct TownBuildReport
{
    double buildMs = 0;      // objects and geometry
    double navigationMs = 0; // the navigation mesh
    bool navFromCache = false;
    int navPolygons = 0;
    size_t objects = 0;
};

TownBuildReport BuildTown(engine::Scene& scene, const TownOptions& options = {});
void BuildTownScene(engine::Scene& scene,
                    std::function<void(float)> progress = {}); // the scene builder registered for index 2

// Moves the point beside the driver's door ("carpoint_player_spawn") and the car's minimap icon
// source onto the player's car, keeping their offsets from the car's start place.
void AttachCarPoints(engine::Scene& scene, engine::GameObject* car);

} // namespace town
