// The town, build index 2: land and sea, roads, buildings, the station, the houses and their
// interiors, props, every named place and point the game's components use, the minimap and the
// HUD canvas, and the pedestrians' navigation mesh (cached on disk after the first build).
#pragma once

#include "scenes/town/TownHud.h"

#include <functional>
#include <string>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace town
{

struct TownData;

// Physics layers of the no-exit zones and of the player's car, which alone reaches them (the
// content builder keeps the zones apart from every other layer; the wiring puts the car on its own).
inline constexpr int kNoExitZoneLayer = 10;
inline constexpr int kPlayerCarLayer = 11;
// Drawing layers the main camera draws to distances of their own: street furniture and the loose
// props, trees, and buildings (with the station and the houses).
inline constexpr int kSmallPropLayer = 12;
inline constexpr int kTreeLayer = 13;
inline constexpr int kBuildingLayer = 14;

struct TownOptions
{
    bool navigation = true; // build the pedestrians' mesh (from the cache when it matches)
    bool navCache = true;
    const TownData* data = nullptr;      // the town's content; null: the game's own content/town
    std::function<void(float)> progress; // told how far the build is, 0..1 (the loading picture's bar)
};

struct TownBuildReport
{
    double buildMs = 0;      // objects and geometry
    double navigationMs = 0; // the navigation mesh
    bool navFromCache = false;
    int navPolygons = 0;
    size_t objects = 0;
    const TownData* data = nullptr; // the content it was built from, for the wiring
    HudSlots hud;                   // the HUD's slots, for the wiring to fill
};

// Over the station platform: a trigger the size of the platform, for what happens when the player
// steps onto it.
inline constexpr const char* kTrainIntroZone = "Train_intro_zone";

TownBuildReport BuildTown(engine::Scene& scene, const TownOptions& options = {});
// BuildTown for the game, with its log line; progress hears how far the build is
TownBuildReport BuildTownScene(engine::Scene& scene, std::function<void(float)> progress = {});

} // namespace town
