// The shape of the town's ground, worked out from its content alone: the height of the land,
// the carriageways and pavements of the roads, what surface lies at a point, the lamp and
// car-finder points along the streets and the traffic waypoint graph. The scene builder, the map
// drawer and the tests share these, so a place that is on a pavement on the map is on one in game.
#pragma once

#include "scenes/town/TownData.h"

#include <string>
#include <vector>

namespace town
{

inline constexpr float kRoadLift = 0.04f; // carriageways and car parks above the bare land

float TerrainHeight(const TownData& t, float x, float z); // the bare land, before roads and decks
bool IsUnderwater(const TownData& t, float x, float z);

struct Strip // a piece of carriageway or pavement
{
    Rect rect;
    const Road* road = nullptr;
};

struct StreetPlan
{
    std::vector<Strip> carriageways; // one per road
    std::vector<Strip> pavements;    // cut where other roads cross, plus corner squares
    std::vector<Vector2> junctions;  // where two roads cross or meet
};

StreetPlan PlanStreets(const TownData& t);

struct Surface
{
    std::string tag; // "Street", "Stone", "Floor", "Grass"; "" over water
    float height = 0;
    std::string what; // the road or area name, for messages
};

Surface SurfaceAt(const TownData& t, const StreetPlan& plan, float x, float z);

// A point along a street with the heading of the lane it lies on.
std::vector<Pose> TeleportPoints(const TownData& t, const StreetPlan& plan); // on the carriageways
std::vector<Pose> LampPoints(const TownData& t, const StreetPlan& plan);     // at the pavements' outer edge

// The traffic waypoint graph: nodes on the right-hand lane of every road, linked in driving order,
// with turns at the junctions. Each node knows the nodes a car may go to next.
struct Waypoint
{
    Vector3 position{0.0f};
    float yaw = 0;
    std::vector<int> next;
    std::string road;
};

std::vector<Waypoint> TrafficGraph(const TownData& t, const StreetPlan& plan);
std::string
TrafficGraphJson(const std::vector<Waypoint>& graph); // {"nodes":[{"p":[x,y,z],"yaw":..,"next":[..]}]}

} // namespace town
