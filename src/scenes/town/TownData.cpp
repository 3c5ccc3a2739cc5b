#include "scenes/town/TownData.h"

#include "platform/engine/Debug.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace town
{
namespace
{
using nlohmann::json;

json ReadJson(const std::string& path)
{
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    try
    {
        return json::parse(in);
    }
    catch (const json::parse_error& e)
    {
        throw std::runtime_error(path + " is not valid JSON: " + e.what());
    }
}

Vector3 V3(const json& j)
{
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}
Vector2 V2(const json& j)
{
    return {j.at(0).get<float>(), j.at(1).get<float>()};
}
Rect R(const json& j)
{
    Rect r{j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
    if (r.x1 < r.x0 || r.z1 < r.z0) throw std::runtime_error("a rectangle's corners are the wrong way round");
    return r;
}
Pose P(const json& j, const char* pos = "pos", const char* yaw = "yaw")
{
    return {V3(j.at(pos)), j.value(yaw, 0.0f)};
}
engine::Color Hex(const std::string& s)
{
    if (s.size() != 7 || s[0] != '#')
        throw std::runtime_error("a colour must be written #rrggbb, not '" + s + "'");
    const unsigned long v = std::strtoul(s.c_str() + 1, nullptr, 16);
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f};
}

void ReadLayout(const json& j, TownData& t)
{
    t.square = R(j.at("square"));
    t.groundHeight = j.at("ground_height").get<float>();
    const json& g = j.at("terrain");
    t.terrain.origin = V2(g.at("origin"));
    t.terrain.cellsX = g.at("cells").at(0).get<int>();
    t.terrain.cellsZ = g.at("cells").at(1).get<int>();
    t.terrain.cell = g.at("cell").get<float>();
    if (t.terrain.cellsX < 2 || t.terrain.cellsZ < 2 || t.terrain.cell <= 0.0f)
        throw std::runtime_error("the terrain needs at least 2 x 2 cells of a positive size");
    t.terrain.seaLevel = g.at("sea_level").get<float>();
    const json& shore = g.at("shore");
    t.terrain.shoreFlatZ = shore.at("flat_z").get<float>();
    t.terrain.shoreWaterZ = shore.at("water_z").get<float>();
    t.terrain.shoreDeepZ = shore.at("deep_z").get<float>();
    for (const json& h : g.at("hills"))
        t.terrain.hills.push_back(
            {h.at("name"), V2(h.at("centre")), h.at("top"), h.at("plateau"), h.at("radius")});
    for (const json& r : g.at("ranges"))
        t.terrain.ranges.push_back({r.at("side"), r.at("from"), r.at("width"), r.at("rise")});
    const json& cut = g.at("cutting");
    t.terrain.cuttingX = cut.at("x");
    t.terrain.cuttingHalfWidth = cut.at("half_width");
    t.terrain.cuttingBlend = cut.at("blend");

    t.roadWidth = j.at("road_width");
    t.pavementWidth = j.at("pavement_width");
    t.kerbHeight = j.at("kerb_height");
    t.lampSpacing = j.at("lamp_spacing");
    t.teleportSpacing = j.at("teleport_spacing");
    t.waypointSpacing = j.at("waypoint_spacing");
    if (t.teleportSpacing < 2.0f || t.lampSpacing < 2.0f || t.waypointSpacing < 2.0f)
        throw std::runtime_error("lamp, teleport and waypoint spacings must be at least 2 m");
    for (const json& r : j.at("roads"))
    {
        Road road{r.at("name"), r.at("axis") == "x", r.at("at"), r.at("from"), r.at("to")};
        if (road.to <= road.from) throw std::runtime_error("road " + road.name + " ends before it starts");
        t.roads.push_back(road);
    }
    for (const json& a : j.at("areas"))
        t.areas.push_back({a.at("name"), R(a.at("rect")), a.at("surface"), a.at("kind")});
    for (const json& b : j.at("buildings"))
        t.buildings.push_back({b.at("name"), R(b.at("rect")), b.at("height"), b.at("roof"), Hex(b.at("wall")),
                               Hex(b.at("roof_color")), b.value("floors", 2)});
    const json& rw = j.at("railway");
    t.railway.tracks = rw.at("tracks").get<std::vector<float>>();
    if (t.railway.tracks.size() != 2) throw std::runtime_error("the railway has exactly two tracks");
    t.railway.fromZ = rw.at("from_z");
    t.railway.toZ = rw.at("to_z");
    t.railway.bridgeToZ = rw.at("bridge_to_z");
    t.railway.platform = R(rw.at("platform").at("rect"));
    t.railway.platformHeight = rw.at("platform").at("height");
    t.railway.ramp = R(rw.at("ramp").at("rect"));
    t.railway.rampFrom = rw.at("ramp").at("from");
    t.railway.rampTo = rw.at("ramp").at("to");
    t.railway.canopy = R(rw.at("canopy"));
    t.fountain = V3(j.at("fountain").at("pos"));
    t.fountainRadius = j.at("fountain").at("radius");
    t.seaZone = R(j.at("sea_zone").at("rect"));
    t.seaZoneBottom = j.at("sea_zone").at("y").at(0);
    t.seaZoneTop = j.at("sea_zone").at("y").at(1);
}

void ReadPlaces(const json& j, TownData& t)
{
    for (const auto& [name, p] : j.at("places").items())
        t.places[name] = P(p);
    for (const json& h : j.at("houses"))
    {
        House house;
        house.id = h.at("id");
        house.street = h.at("street");
        house.building = h.at("building");
        house.door = V2(h.at("door"));
        house.doorYaw = h.at("door_yaw");
        house.outPoint = {V3(h.at("out_point")), h.at("out_yaw")};
        house.inPoint = {V3(h.at("in_point")), h.at("in_yaw")};
        house.marker = V3(h.at("marker"));
        const json& in = h.at("interior");
        house.interior.rect = R(in.at("rect"));
        house.interior.floor = in.at("floor");
        house.interior.height = in.at("height");
        house.interior.style = in.value("style", house.interior.style);
        if (house.interior.style != "family" && house.interior.style != "studio" &&
            house.interior.style != "dining")
            throw std::runtime_error("house " + house.id + ": the interior style '" + house.interior.style +
                                     "' is none of family, studio, dining");
        if (in.contains("wall")) house.interior.wall = Hex(in.at("wall"));
        if (in.contains("floor_color")) house.interior.floorColor = Hex(in.at("floor_color"));
        house.insideDoor = V2(h.at("inside_door"));
        house.price = h.at("price");
        t.houses.push_back(house);
    }
    if (t.houses.size() != 8 || t.houses.front().id != "home")
        throw std::runtime_error("places.json lists the home first and then exactly seven houses for sale");
}

void ReadPlacements(const json& j, TownData& t)
{
    for (const json& c : j.at("coins"))
        t.coins.push_back(V3(c));
    for (const json& d : j.at("drops"))
        t.drops.push_back({d.at("name"), d.at("id"), V3(d.at("pos")), d.value("where", "")});
    for (const json& p : j.at("packs"))
        t.packs.push_back({p.at("number"), V3(p.at("pos")), p.value("where", "")});
    for (const json& p : j.at("terminals"))
        t.terminals.push_back(P(p));
    auto zone = [](const json& z, const char* value) {
        return Zone{z.at("name"), z.at(value), V3(z.at("pos")), V3(z.at("size")),
                    z.value("parent_car", false)};
    };
    for (const json& z : j.at("prompt_zones"))
        t.promptZones.push_back(zone(z, "kind"));
    for (const json& z : j.at("mission_zones"))
        t.missionZones.push_back(zone(z, "mission"));
    for (const json& g : j.at("people_groups"))
    {
        PeopleGroup group{g.at("name"), {}};
        for (const json& s : g.at("spots"))
            group.spots.push_back(P(s));
        t.peopleGroups.push_back(group);
    }
    for (const json& p : j.at("talk_pairs"))
        t.talkPairs.push_back({p.at("name"), P(p, "a", "a_yaw"), P(p, "b", "b_yaw")});
    for (const auto& [name, p] : j.at("train_spawns").items())
        t.trainSpawns[name] = P(p);
    for (const json& p : j.at("props"))
        t.props.push_back({p.at("kind"), P(p), p.value("text", "")});
    for (const json& f : j.at("fences"))
        t.fences.push_back({V2(f.at("from")), V2(f.at("to"))});
    for (const json& g : j.at("gates"))
        t.gates.push_back({g.at("name"), V2(g.at("hinge")), g.at("length"), g.at("yaw")});
    for (const json& tr : j.at("trees"))
    {
        const Vector3 p = V3(tr.at("pos"));
        t.trees.push_back({{p.x, p.z}, tr.at("size"), tr.at("kind")});
    }
}

// What the rest of the game relies on, checked once so that a slip in a file is found at load.
void Check(const TownData& t)
{
    static const char* kPlaces[] = {"player_start",   "car_start",     "bus_stop",          "rebirth_car",
                                    "rebirth_player", "centre_player", "centre_car",        "yard",
                                    "hill_view",      "home_inside",   "mission_controller"};
    for (const char* p : kPlaces)
        if (!t.places.count(p))
            throw std::runtime_error(std::string("places.json lacks the place '") + p + "'");
    std::map<int, int> numbers;
    for (const Pack& p : t.packs)
        if (p.number < 1 || numbers[p.number]++)
            throw std::runtime_error("secret pack numbers must be 1 and up, each once (" +
                                     std::to_string(p.number) + ")");
    for (const char* s : {"train_spawn_point_1", "train_spawn_point_2", "train_spawn_point_intro"})
        if (!t.trainSpawns.count(s)) throw std::runtime_error(std::string("placements.json lacks ") + s);
    for (const House& h : t.houses)
        if (!t.building(h.building))
            throw std::runtime_error("house " + h.id + " stands in building '" + h.building +
                                     "', which is not in layout.json");
}
} // namespace

const Pose& TownData::place(const std::string& name) const
{
    return places.at(name);
}

const Building* TownData::building(const std::string& name) const
{
    for (const Building& b : buildings)
        if (b.name == name) return &b;
    return nullptr;
}

std::string ContentDir()
{
    if (const char* env = std::getenv("KELMIRAD_CONTENT")) return env;
#ifdef KEL_CONTENT_DIR
    return KEL_CONTENT_DIR;
#else
    return "content";
#endif
}

std::optional<TownData> LoadTown(const std::string& dir, std::string& error)
{
    TownData t;
    const std::string files[] = {"layout.json", "places.json", "placements.json"};
    size_t at = 0;
    try
    {
        ReadLayout(ReadJson(dir + "/" + files[0]), t);
        at = 1;
        ReadPlaces(ReadJson(dir + "/" + files[1]), t);
        at = 2;
        ReadPlacements(ReadJson(dir + "/" + files[2]), t);
        at = 3;
        Check(t);
    }
    catch (const std::exception& e)
    {
        // nlohmann names the missing key or the wrong type; say which file it was in
        error = at < 3 ? files[at] + ": " + e.what() : e.what();
        return std::nullopt;
    }
    return t;
}

const TownData& Town()
{
    static const TownData data = []
    {
        std::string error;
        auto t = LoadTown(ContentDir() + "/town", error);
        if (!t)
        {
            engine::Debug::LogError("The town's content cannot be used: " + error);
            throw std::runtime_error("the town's content cannot be used: " + error);
        }
        return std::move(*t);
    }();
    return data;
}

} // namespace town
