/*
 * Reads the town's three JSON files into one TownData, checks them and finds the folder they lie
 * in. Town keeps what LoadTown reads from the folder ContentDir gives; LoadTown runs ReadLayout,
 * ReadPlaces, ReadPlacements and then Check, which compares entries across files and so has to
 * come last. Reads go through Node, whose conversions feed small helpers for vectors, rectangles,
 * poses and colours. A failure in the readers or in Check throws; LoadTown turns it into an error
 * text and no data, and Town throws it on as a runtime error.
 */
#include "scenes/town/TownData.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Device.h"
#include "platform/engine/Json.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

// The build says where the checkout's content is and how an install reaches its content from the program;
// a build that does not (the fuzz targets) searches beside the program and the usual install layout only.
#ifndef KEL_INSTALL_CONTENT_REL
#define KEL_INSTALL_CONTENT_REL "../share/kelmirad"
#endif
#ifndef KEL_CONTENT_DIR
#define KEL_CONTENT_DIR ""
#endif

namespace town
{
namespace
{
// Limits on what a content file may ask for: far above the town, far below what would eat the
// machine (a terrain of 100000 x 100000 cells, a million coins).
constexpr int kMaxTerrainCells = 2048; // each way
constexpr size_t kMaxItems = 5000;     // in any one list
constexpr float kMaxCoordinate = 100000.0f;

// A value of a content file: every read checks its type and range, and an error names the file
// and the key.
struct Node
{
    engine::JsonValue v;

    Node at(const char* key) const { return {v.at(key)}; }
    // The index overload is why callers write size_t(0): a bare 0 would also convert to a null key
    // pointer, and the call would be ambiguous.
    Node at(size_t index) const { return {v.at(index)}; }
    std::vector<Node> items() const
    {
        std::vector<Node> out;
        for (auto& item : v.items(kMaxItems))
            out.push_back({item});
        return out;
    }
    std::vector<std::pair<std::string, Node>> members() const
    {
        std::vector<std::pair<std::string, Node>> out;
        if (!v.isObject()) v.fail("an object is wanted");
        for (const std::string& key : keys())
            out.emplace_back(key, Node{v.at(key)});
        return out;
    }
    std::vector<std::string> keys() const;
    // The type of the fallback picks the overload: 0.0f reads a float, 2 an integer, false a truth
    // value and a literal text a string. Changing a default's type also changes what the file may
    // hold.
    float value(const char* key, float fallback) const { return v.numberOr(key, fallback); }
    int value(const char* key, int fallback) const { return v.has(key) ? v.at(key).integer() : fallback; }
    bool value(const char* key, bool fallback) const { return v.has(key) ? v.at(key).boolean() : fallback; }
    std::string value(const char* key, const char* fallback) const { return v.stringOr(key, fallback); }
    // These conversions let a field's own type choose the check: a float gets the coordinate
    // limits, an int must be an integer, a string must be text. Changing a field's type in
    // TownData therefore changes how its key is validated.
    operator float() const { return v.number(-kMaxCoordinate, kMaxCoordinate); }
    operator int() const { return v.integer(); }
    operator std::string() const { return v.string(); }
    std::string str() const { return v.string(); }
    int integer(int least, int most) const { return v.integer(least, most); }
    [[noreturn]] void fail(const std::string& what) const { v.fail(what); }
};

std::vector<std::string> Node::keys() const
{
    return v.keys();
}

Node ReadJson(const std::string& dir, const std::string& file)
{
    return {engine::ReadJsonFile(dir + "/" + file, file)};
}

Vector3 V3(const Node& j)
{
    return {j.at(size_t(0)), j.at(size_t(1)), j.at(size_t(2))};
}
Vector2 V2(const Node& j)
{
    return {j.at(size_t(0)), j.at(size_t(1))};
}
Rect R(const Node& j)
{
    Rect r{j.at(size_t(0)), j.at(size_t(1)), j.at(size_t(2)), j.at(size_t(3))};
    // Rect::contains needs x0 <= x1 and z0 <= z1: with a swapped pair it would match no point at
    // all. Equal corners pass.
    if (r.x1 < r.x0 || r.z1 < r.z0) j.fail("a rectangle's corners are the wrong way round");
    return r;
}
// The key names are parameters because a talk pair keeps two poses in one object, under a and b
// with a_yaw and b_yaw. A missing yaw means 0, facing +z.
Pose P(const Node& j, const char* pos = "pos", const char* yaw = "yaw")
{
    return {V3(j.at(pos)), j.value(yaw, 0.0f)};
}
engine::Color Hex(const Node& j)
{
    const std::string s = j.str();
    // The whole text is checked first because strtoul stops silently at the first character it
    // cannot read.
    if (s.size() != 7 || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        j.fail("a colour must be written #rrggbb, not '" + s + "'");
    const unsigned long v = std::strtoul(s.c_str() + 1, nullptr, 16);
    // For #ff8000 the shifts give 255, 128 and 0, so red 1.0, green about 0.502 and blue 0.0.
    // Alpha is fixed at 1, as the notation has no place for it.
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f};
}

void ReadLayout(const Node& j, TownData& t)
{
    t.square = R(j.at("square"));
    t.groundHeight = j.at("ground_height");
    const Node& g = j.at("terrain");
    t.terrain.origin = V2(g.at("origin"));
    t.terrain.cellsX = g.at("cells").at(size_t(0)).integer(2, kMaxTerrainCells);
    t.terrain.cellsZ = g.at("cells").at(size_t(1)).integer(2, kMaxTerrainCells);
    t.terrain.cell = g.at("cell");
    // The reads above already keep the counts from 2 to kMaxTerrainCells; what this adds is the
    // cell size, which must not be 0 or negative.
    if (t.terrain.cellsX < 2 || t.terrain.cellsZ < 2 || t.terrain.cell <= 0.0f)
        throw std::runtime_error("the terrain needs at least 2 x 2 cells of a positive size");
    t.terrain.seaLevel = g.at("sea_level");
    const Node& shore = g.at("shore");
    t.terrain.shoreFlatZ = shore.at("flat_z");
    t.terrain.shoreWaterZ = shore.at("water_z");
    t.terrain.shoreDeepZ = shore.at("deep_z");
    for (const Node& h : g.at("hills").items())
        t.terrain.hills.push_back(
            {h.at("name"), V2(h.at("centre")), h.at("top"), h.at("plateau"), h.at("radius")});
    for (const Node& r : g.at("ranges").items())
        t.terrain.ranges.push_back({r.at("side"), r.at("from"), r.at("width"), r.at("rise")});
    const Node& cut = g.at("cutting");
    t.terrain.cuttingX = cut.at("x");
    t.terrain.cuttingHalfWidth = cut.at("half_width");
    t.terrain.cuttingBlend = cut.at("blend");

    t.roadWidth = j.at("road_width");
    t.pavementWidth = j.at("pavement_width");
    t.kerbHeight = j.at("kerb_height");
    t.lampSpacing = j.at("lamp_spacing");
    t.teleportSpacing = j.at("teleport_spacing");
    t.waypointSpacing = j.at("waypoint_spacing");
    // TeleportPoints steps along a road by half its spacing, so a spacing of 0 would never reach
    // the end; LampPoints and TrafficGraph divide by theirs. The minimum of 2 keeps the smallest
    // teleport step at 1 m.
    if (t.teleportSpacing < 2.0f || t.lampSpacing < 2.0f || t.waypointSpacing < 2.0f)
        throw std::runtime_error("lamp, teleport and waypoint spacings must be at least 2 m");
    for (const Node& r : j.at("roads").items())
    {
        Road road{r.at("name"), r.at("axis").str() == "x", r.at("at"), r.at("from"), r.at("to")};
        if (road.to <= road.from) throw std::runtime_error("road " + road.name + " ends before it starts");
        t.roads.push_back(road);
    }
    for (const Node& a : j.at("areas").items())
        t.areas.push_back({a.at("name"), R(a.at("rect")), a.at("surface"), a.at("kind")});
    for (const Node& b : j.at("buildings").items())
        t.buildings.push_back({b.at("name"), R(b.at("rect")), b.at("height"), b.at("roof"), Hex(b.at("wall")),
                               Hex(b.at("roof_color")), b.value("floors", 2)});
    const Node& rw = j.at("railway");
    for (const Node& track : rw.at("tracks").items())
        t.railway.tracks.push_back(track);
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
    const Node& timetable = rw.at("timetable");
    const Node& wait = timetable.at("wait");
    t.railway.waitMin = wait.at(size_t(0));
    t.railway.waitMax = wait.at(size_t(1));
    t.railway.firstNorth = timetable.at("first_north");
    t.railway.firstSouth = timetable.at("first_south");
    // Equal waits are allowed: 60 and 60 pass, as do 60 and 150, but 150 and 60 do not.
    if (t.railway.waitMin < 0.0f || t.railway.waitMax < t.railway.waitMin || t.railway.firstNorth < 0.0f ||
        t.railway.firstSouth < 0.0f)
        timetable.fail("the waits are seconds from 0 up, the shortest wait first");
    t.fountain = V3(j.at("fountain").at("pos"));
    t.fountainRadius = j.at("fountain").at("radius");
    t.seaZone = R(j.at("sea_zone").at("rect"));
    t.seaZoneBottom = j.at("sea_zone").at("y").at(size_t(0));
    t.seaZoneTop = j.at("sea_zone").at("y").at(size_t(1));
}

void ReadPlaces(const Node& j, TownData& t)
{
    for (const auto& [name, p] : j.at("places").members())
        t.places[name] = P(p);
    for (const Node& h : j.at("houses").items())
    {
        House house;
        house.id = h.at("id").str();
        house.street = h.at("street").str();
        house.building = h.at("building").str();
        house.door = V2(h.at("door"));
        house.doorYaw = h.at("door_yaw");
        house.outPoint = {V3(h.at("out_point")), h.at("out_yaw")};
        house.inPoint = {V3(h.at("in_point")), h.at("in_yaw")};
        house.marker = V3(h.at("marker"));
        const Node in = h.at("interior");
        house.interior.rect = R(in.at("rect"));
        house.interior.floor = in.at("floor");
        house.interior.height = in.at("height");
        // The fallback is whatever Interior starts with, so a house without a style becomes family
        // and passes the test below; the error branch can thus count on the key being there.
        house.interior.style = in.value("style", house.interior.style.c_str());
        if (house.interior.style != "family" && house.interior.style != "studio" &&
            house.interior.style != "dining")
            in.at("style").v.fail("the interior style '" + house.interior.style + "' is none of family, studio, dining");
        if (in.v.has("wall")) house.interior.wall = Hex(in.at("wall"));
        if (in.v.has("floor_color")) house.interior.floorColor = Hex(in.at("floor_color"));
        house.insideDoor = V2(h.at("inside_door"));
        house.price = h.at("price");
        t.houses.push_back(house);
    }
    // The size is tested first, so front() is not reached on an empty list. The order in the file
    // matters: the first entry must be the home.
    if (t.houses.size() != 8 || t.houses.front().id != "home")
        throw std::runtime_error("places.json lists the home first and then exactly seven houses for sale");
}

void ReadPlacements(const Node& j, TownData& t)
{
    for (const Node& c : j.at("coins").items())
        t.coins.push_back(V3(c));
    for (const Node& d : j.at("drops").items())
        t.drops.push_back({d.at("name"), d.at("id"), V3(d.at("pos")), d.value("where", "")});
    for (const Node& p : j.at("packs").items())
        t.packs.push_back({p.at("number"), V3(p.at("pos")), p.value("where", "")});
    for (const Node& p : j.at("terminals").items())
        t.terminals.push_back(P(p));
    // Prompt and mission zones share one struct: the caller names the key whose number lands in
    // Zone::value, kind for the one and mission for the other.
    auto zone = [](const Node& z, const char* value) {
        return Zone{z.at("name"), z.at(value), V3(z.at("pos")), V3(z.at("size")),
                    z.value("parent_car", false)};
    };
    for (const Node& z : j.at("prompt_zones").items())
        t.promptZones.push_back(zone(z, "kind"));
    for (const Node& z : j.at("mission_zones").items())
        t.missionZones.push_back(zone(z, "mission"));
    // The one list here that is tested for before it is read, so a file may leave it out. Its
    // zones carry no number, so value is 0, and onCar keeps its default of false.
    if (j.v.has("noexit_zones"))
        for (const Node& z : j.at("noexit_zones").items())
            t.noExitZones.push_back({z.at("name"), 0, V3(z.at("pos")), V3(z.at("size"))});
    for (const Node& g : j.at("people_groups").items())
    {
        PeopleGroup group{g.at("name"), {}};
        for (const Node& s : g.at("spots").items())
            group.spots.push_back(P(s));
        t.peopleGroups.push_back(group);
    }
    for (const Node& p : j.at("talk_pairs").items())
        t.talkPairs.push_back({p.at("name"), P(p, "a", "a_yaw"), P(p, "b", "b_yaw")});
    for (const auto& [name, p] : j.at("train_spawns").members())
        t.trainSpawns[name] = P(p);
    for (const Node& p : j.at("props").items())
        t.props.push_back({p.at("kind"), P(p), p.value("text", "")});
    for (const Node& f : j.at("fences").items())
        t.fences.push_back({V2(f.at("from")), V2(f.at("to"))});
    for (const Node& g : j.at("gates").items())
        t.gates.push_back({g.at("name"), V2(g.at("hinge")), g.at("length"), g.at("yaw")});
    for (const Node& tr : j.at("trees").items())
    {
        // All three coordinates are read, but the y is dropped: a tree keeps only its place on the
        // ground plane.
        const Vector3 p = V3(tr.at("pos"));
        t.trees.push_back({{p.x, p.z}, tr.at("size"), tr.at("kind")});
    }
}

// What the rest of the game relies on, checked once so that a slip in a file is found at load.
void Check(const TownData& t)
{
    // Fetching a missing name with TownData::place would throw a bare std::out_of_range at some
    // later moment; testing here gives a readable message at load.
    static const char* kPlaces[] = {"player_start",   "car_start",     "bus_stop",          "rebirth_car",
                                    "rebirth_player", "centre_player", "centre_car",        "yard",
                                    "hill_view",      "home_inside",   "mission_controller"};
    for (const char* p : kPlaces)
        if (!t.places.count(p))
            throw std::runtime_error(std::string("places.json lacks the place '") + p + "'");
    std::map<int, int> numbers;
    // The count is read before it is raised: the first pack 3 sees 0 and passes, a second sees 1
    // and throws. Gaps are not an error, so 1, 2, 5 is accepted.
    for (const Pack& p : t.packs)
        if (p.number < 1 || numbers[p.number]++)
            throw std::runtime_error("secret pack numbers must be 1 and up, each once (" +
                                     std::to_string(p.number) + ")");
    for (const Zone& z : t.noExitZones)
        if (z.size.x <= 0 || z.size.y <= 0 || z.size.z <= 0)
            throw std::runtime_error("placements.json: the no-exit zone '" + z.name +
                                     "' needs a size above 0 on every axis");
    for (const char* s : {"train_spawn_point_1", "train_spawn_point_2", "train_spawn_point_intro"})
        if (!t.trainSpawns.count(s)) throw std::runtime_error(std::string("placements.json lacks ") + s);
    // Ties places.json to layout.json, so both must be loaded before this runs.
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

// Searches in file order; of two buildings with one name the first is returned. The pointer leads
// into buildings, so it holds only while this TownData lives and that list does not change. Null
// means no such name.
const Building* TownData::building(const std::string& name) const
{
    for (const Building& b : buildings)
        if (b.name == name) return &b;
    return nullptr;
}

// Lists the candidates in order of preference and takes the first that holds town/layout.json.
// Only that one file is tested, so a folder lacking the other two is still chosen, and the lack
// shows when LoadTown reads them.
std::string FindContentDir(const std::string& programDir, const std::string& installRelative,
                           const std::string& devDir)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    if (!programDir.empty())
    {
        candidates.push_back(fs::path(programDir) / "content");
        if (!installRelative.empty()) candidates.push_back(fs::path(programDir) / installRelative);
    }
    if (!devDir.empty()) candidates.push_back(devDir);
    for (const fs::path& dir : candidates)
    {
        std::error_code ec;
        // The error_code form makes a folder that cannot be looked at count as not found, where
        // the other form would throw. Normalising works on the text alone:
        // /opt/x/bin/../share/kelmirad becomes /opt/x/share/kelmirad.
        if (fs::is_regular_file(dir / "town" / "layout.json", ec)) return dir.lexically_normal().string();
    }
    return {};
}

std::string ContentDir()
{
    // Read on every call and returned as it stands, without a search for layout.json; it wins over
    // the folder below even when that one was already worked out.
    if (const char* env = std::getenv("KELMIRAD_CONTENT")) return env;
    // the program does not move while it runs, so the folders are searched once
    static const std::string found =
        FindContentDir(engine::Device::ProgramDir(), KEL_INSTALL_CONTENT_REL, KEL_CONTENT_DIR);
    return found.empty() ? std::string("content") : found;
}

std::optional<TownData> LoadTown(const std::string& dir, std::string& error)
{
    TownData t;
    const std::string files[] = {"layout.json", "places.json", "placements.json"};
    // Counts the files finished, and so points at the one being read when something throws.
    size_t at = 0;
    try
    {
        ReadLayout(ReadJson(dir, files[0]), t);
        at = 1;
        ReadPlaces(ReadJson(dir, files[1]), t);
        at = 2;
        ReadPlacements(ReadJson(dir, files[2]), t);
        // 3 is past the last name in files: a failure from here on comes from Check and belongs to
        // no single file.
        at = 3;
        Check(t);
    }
    catch (const engine::JsonError& e)
    {
        error = e.what(); // names the file and the key
        return std::nullopt;
    }
    catch (const std::exception& e)
    {
        // An error such as a road that ends before it starts names no file, so the file's name is
        // put in front here.
        error = at < 3 ? files[at] + ": " + e.what() : e.what();
        return std::nullopt;
    }
    return t;
}

const TownData& Town()
{
    // A throw during the first call leaves the static unset, so a later call tries the load again.
    // Once it succeeds, every call returns the same object.
    static const TownData data = []
    {
        std::string error;
        auto t = LoadTown(ContentDir() + "/town", error);
        if (!t) throw std::runtime_error("the town's content cannot be used: " + error);
        return std::move(*t);
    }();
    return data;
}

} // namespace town
