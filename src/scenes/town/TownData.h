// The town's content as a designer edits it: content/town/layout.json (ground, roads, areas,
// buildings, railway), places.json (the fixed places and the houses) and placements.json
// (coins, drops, packs, zones, people, props, trees). Loading checks the data and says what is
// wrong in plain words; nothing here needs a scene, so the map drawer and tests read it too.
#pragma once

#include "platform/engine/Math.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace town
{

using engine::Vector2;
using engine::Vector3;

// An axis-aligned rectangle on the ground: x0, z0 .. x1, z1.
struct Rect
{
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    float width() const { return x1 - x0; }
    float depth() const { return z1 - z0; }
    Vector2 center() const { return {(x0 + x1) * 0.5f, (z0 + z1) * 0.5f}; }
    bool contains(float x, float z, float margin = 0.0f) const
    {
        return x >= x0 - margin && x <= x1 + margin && z >= z0 - margin && z <= z1 + margin;
    }
    bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
    Rect grown(float m) const { return {x0 - m, z0 - m, x1 + m, z1 + m}; }
};

struct Pose
{
    Vector3 position{0.0f};
    float yaw = 0.0f; // degrees; 0 faces +z, 90 faces +x
};

struct Road
{
    std::string name;
    bool alongX = true; // runs along x at z = at, else along z at x = at
    float at = 0, from = 0, to = 0;
    Vector2 start() const { return alongX ? Vector2(from, at) : Vector2(at, from); }
    Vector2 end() const { return alongX ? Vector2(to, at) : Vector2(at, to); }
};

struct Area // paved or decked ground: plazas, car parks, yards, paths, the platform
{
    std::string name;
    Rect rect;
    std::string surface; // the footstep tag: "Stone", "Street", "Floor"
    std::string kind;    // platform, plaza, parking, yard, path, pier, road
};

struct Building
{
    std::string name;
    Rect rect;
    float height = 8;
    std::string roof; // gable, hip, flat
    engine::Color wall{1.0f}, roofColor{1.0f};
    int floors = 2;
};

struct Hill
{
    std::string name;
    Vector2 centre{0.0f};
    float top = 25, plateau = 10, radius = 60;
};

struct Range // the hills that close the world on one side
{
    std::string side; // north, east, west
    float from = 0, width = 100, rise = 30;
};

struct Terrain
{
    Vector2 origin{0.0f};
    int cellsX = 0, cellsZ = 0;
    float cell = 8;
    float seaLevel = 17.4f;
    float shoreFlatZ = 505, shoreWaterZ = 462, shoreDeepZ = 400;
    std::vector<Hill> hills;
    std::vector<Range> ranges;
    float cuttingX = 641, cuttingHalfWidth = 14, cuttingBlend = 30;
};

struct Railway
{
    std::vector<float> tracks; // x of each track; the first is the one that stops at the platform
    float fromZ = 200, toZ = 1600, bridgeToZ = 505;
    Rect platform;
    float platformHeight = 22.5f;
    Rect ramp;
    float rampFrom = 22.5f, rampTo = 20.15f;
    Rect canopy;
    // the timetable: a random wait between runs on each track, and the first runs' waits in a town
    // whose intro train has already been (seconds)
    float waitMin = 60, waitMax = 150;
    float firstNorth = 15, firstSouth = 90;
};

struct Interior
{
    Rect rect;
    float floor = 4.0f, height = 3.4f;
    std::string style = "family"; // how it is furnished: family, studio or dining
    engine::Color wall{0.97f, 0.92f, 0.82f, 1.0f}, floorColor{0.72f, 0.52f, 0.34f, 1.0f};
};

struct House
{
    std::string id; // "home" or "house0".."house6"
    std::string street, building;
    Vector2 door{0.0f};
    float doorYaw = 0; // the way out of the door
    Pose outPoint, inPoint;
    Vector3 marker{0.0f};
    Interior interior;
    Vector2 insideDoor{0.0f};
    int price = 0;
};

struct Drop
{
    std::string name;
    int id = 0;
    Vector3 position{0.0f};
    std::string where;
};

struct Pack
{
    int number = 0;
    Vector3 position{0.0f};
    std::string where;
};

struct Zone
{
    std::string name;
    int value = 0; // prompt kind or mission number
    Vector3 position{0.0f}, size{1.0f};
    bool onCar = false;
};

struct PeopleGroup
{
    std::string name;
    std::vector<Pose> spots;
};

struct TalkPair
{
    std::string name;
    Pose a, b;
};

struct Prop
{
    std::string kind; // bench, bin, sign
    Pose pose;
    std::string text;
};

struct Fence
{
    Vector2 from{0.0f}, to{0.0f};
};

struct Gate
{
    std::string name;
    Vector2 hinge{0.0f};
    float length = 4, yaw = 0;
};

struct Tree
{
    Vector2 position{0.0f};
    float size = 1;
    std::string kind; // round, cone
};

struct TownData
{
    Rect square;
    float groundHeight = 20;
    Terrain terrain;
    float roadWidth = 10, pavementWidth = 4, kerbHeight = 0.15f;
    float lampSpacing = 34, teleportSpacing = 22, waypointSpacing = 30;
    std::vector<Road> roads;
    std::vector<Area> areas;
    std::vector<Building> buildings;
    Railway railway;
    Vector3 fountain{0.0f};
    float fountainRadius = 4.5f;
    Rect seaZone;
    float seaZoneBottom = 14, seaZoneTop = 23;

    std::map<std::string, Pose> places;
    std::vector<House> houses; // the home first, then the seven houses for sale

    std::vector<Vector3> coins;
    std::vector<Drop> drops;
    std::vector<Pack> packs;
    std::vector<Pose> terminals;
    std::vector<Zone> promptZones, missionZones;
    std::vector<Zone> noExitZones; // where the car may not be left: rails, railway bridge, shallows
    std::vector<PeopleGroup> peopleGroups;
    std::vector<TalkPair> talkPairs;
    std::map<std::string, Pose> trainSpawns;
    std::vector<Prop> props;
    std::vector<Fence> fences;
    std::vector<Gate> gates;
    std::vector<Tree> trees;

    const Pose& place(const std::string& name) const; // throws std::out_of_range for a missing place
    const Building* building(const std::string& name) const;
};

// The game's content folder: KELMIRAD_CONTENT when it is set, else the first folder found by
// FindContentDir for the running program, else "content" (loading from there says what is missing).
std::string ContentDir();
// Where a program in programDir finds its content: "content" beside it (an unpacked archive), then
// installRelative from it (an installed game: bin/ -> share/kelmirad, wherever the install was moved),
// then devDir (the checkout a build tree was made from). The first that holds town/layout.json, as a
// clean path; empty when none does. An empty programDir or installRelative skips those places.
std::string FindContentDir(const std::string& programDir, const std::string& installRelative,
                           const std::string& devDir);
std::optional<TownData> LoadTown(const std::string& dir, std::string& error); // dir holds the three files
const TownData& Town(); // content/town loaded once; a broken file stops the game with its message

} // namespace town
