// The town as the game's components meet it: every object they look up by name is there exactly
// once, every fixed place stands on ground a player can stand on, the car finder always has a
// point in reach on the streets, traffic can drive everywhere, pedestrians have their mesh, and
// broken content is refused with a message that names the file.
#include "BuildPaths.h"
#include "scenes/town/TownData.h"
#include "scenes/town/TownGround.h"
#include "scenes/town/TownMap.h"
#include "scenes/town/TownScene.h"

#include "platform/engine/GameObject.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Queries.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <queue>
#include <set>

namespace
{
using engine::Vector3;

// Walks the transform tree depth first and tallies names, so two objects sharing a name add up
// wherever they hang in the tree. The map is only added to, which lets the caller gather all the
// scene's roots into one tally.
void CountNames(engine::Transform& t, std::map<std::string, int>& counts)
{
    ++counts[t.gameObject().name()];
    for (engine::Transform* c : t.children())
        CountNames(*c, counts);
}

// The town is built once and shared by the suite's tests, so they have to leave it as they found
// it: a test that moved or removed an object would change what the next one sees.
class TownScene : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // BuildTown runs inside the callback given to the app, and its result is copied out to the
        // static report there. The lambda needs no capture because report is a static member.
        app = new testing_support::TestApp([](engine::Scene& s) { report = town::BuildTown(s); }, "town");
        app->frames(2); // colliders join the physics world
    }
    static void TearDownTestSuite()
    {
        // The pointer is cleared as well as deleted, so that a later set-up of the suite starts
        // from null and not from a dangling address.
        delete app;
        app = nullptr;
    }
    // Static because googletest makes a new fixture object for each test; ordinary members would
    // be lost between tests, and the town would have to be built again.
    static testing_support::TestApp* app;
    static town::TownBuildReport report;
};
testing_support::TestApp* TownScene::app = nullptr;
town::TownBuildReport TownScene::report;

TEST_F(TownScene, EveryObjectLookedUpByNameExistsExactlyOnce)
{
    // Reading counts[n] for a name that is not in the scene inserts a zero, so an absent object
    // fails the comparison with 0 and a duplicate with 2 or more. The added zeros do not disturb
    // the spawn point sum further down.
    std::map<std::string, int> counts;
    for (engine::GameObject* root : app->scene().roots())
        CountNames(root->transform(), counts);
    std::vector<std::string> names = {"Game_controller",
                                      "Garage_controller",
                                      "Mission_controller",
                                      "CutsceneManager",
                                      "MissionsUI",
                                      "Main Camera",
                                      "MinimapView (Camera)",
                                      "carpoint_player_spawn",
                                      "In_point_house_0",
                                      "Drop_wheel03",
                                      "Drop_wheel04",
                                      "Drop_wheel05",
                                      "Drop_spoiler02",
                                      "Drop_spoiler03",
                                      "Houses_controller",
                                      "Train_controller",
                                      "train_spawn_point_1",
                                      "train_spawn_point_2",
                                      "train_spawn_point_intro",
                                      "first_garage_door_1",
                                      "first_garage_door_2",
                                      "Garage_door",
                                      "Garage_door_zone",
                                      "promt_triggers",
                                      "Prompt_zone_start",
                                      "Prompt_zone_nearcar",
                                      "Mission_start_1",
                                      "Mission_start_2",
                                      "Fountain",
                                      "PeopleGroups",
                                      "Rating_terminal_spawn",
                                      "TrafficManager",
                                      "Minimap_mask",
                                      "Minimap_template",
                                      "Minimap_car_icon",
                                      "Minimap_car_backflash",
                                      "Button_find_car",
                                      "UI_death_panel",
                                      "HUD"};
    // Pack names carry two digits, so the zero is added below ten: 1 gives secretpack_01, 10 gives
    // secretpack_10 and 20 gives secretpack_20.
    for (int i = 1; i <= 20; ++i)
        names.push_back((i < 10 ? "secretpack_0" : "secretpack_") + std::to_string(i));
    for (int i = 0; i < 7; ++i)
        names.push_back("Marker_buy_house_" + std::to_string(i));
    // Houses 0 to 7 have six objects each, 48 names in all. Only the door takes a suffix, as in
    // Door_house_3_out. The kind is wrapped in std::string for the comparison because == on two
    // char pointers would compare addresses.
    for (int i = 0; i < 8; ++i)
        for (const char* kind : {"Marker_my_house_", "In_point_house_", "Out_point_house_", "Door_house_",
                                 "Interior_volume_", "Room_light_"})
            names.push_back(kind + std::to_string(i) + (std::string(kind) == "Door_house_" ? "_out" : ""));
    for (const std::string& n : names)
        EXPECT_EQ(counts[n], 1) << n;

    const town::TownData& t = town::Town();
    EXPECT_GE(t.coins.size(), 150u);
    // rfind with position 0 can match only at the start of the name, so this is a prefix test.
    // Adding the counts, and not the number of distinct names, makes a repeated spawn point name
    // show up as a surplus against the coin list.
    int spawnPoints = 0;
    for (const auto& [n, c] : counts)
        if (n.rfind("MoneySpawnPoint_", 0) == 0) spawnPoints += c;
    EXPECT_EQ(spawnPoints, static_cast<int>(t.coins.size()));
    // This name is meant to repeat, once in each group, and so it stays out of the exactly-once
    // list.
    EXPECT_EQ(counts["Pedestrian_spot_0"], 4) << "four pre-placed groups";
    const auto seaZones = app->scene().findAllWithTag("sea_zone");
    // An ASSERT, since the next line takes front() of this list, which is undefined when the list
    // is empty.
    ASSERT_EQ(seaZones.size(), 1u);
    EXPECT_TRUE(seaZones.front()->getComponent<physics::Collider>()->isTrigger());
    // the mission templates hang under the controller at (1000, 0, 1000)
    EXPECT_EQ(app->scene().find("Mission_controller")->transform().position(), Vector3(1000, 0, 1000));
}

// Where the game puts a player, a car, a coin or a pack, a ray downward meets ground within 3 m.
TEST_F(TownScene, EveryFixedPlaceStandsOnGround)
{
    // First gathers each place with a label for the failure message, then casts one ray per entry.
    // A new kind of fixed place needs only another loop that adds to points.
    const town::TownData& t = town::Town();
    std::vector<std::pair<std::string, Vector3>> points;
    // The mission_controller place is exempt from the ground rule; the object Mission_controller
    // is expected at height 0, as the test above checks.
    for (const auto& [name, pose] : t.places)
        if (name != "mission_controller") points.push_back({name, pose.position});
    for (const town::House& h : t.houses)
    {
        points.push_back({h.id + " outside", h.outPoint.position});
        points.push_back({h.id + " inside", h.inPoint.position});
        points.push_back({h.id + " marker", h.marker});
    }
    for (const town::Drop& d : t.drops)
        points.push_back({d.name, d.position});
    for (const town::Pack& p : t.packs)
        points.push_back({"pack " + std::to_string(p.number), p.position});
    for (size_t i = 0; i < t.coins.size(); ++i)
        points.push_back({"coin " + std::to_string(i), t.coins[i]});
    for (const town::Pose& p : t.terminals)
        points.push_back({"terminal", p.position});
    for (const town::TalkPair& p : t.talkPairs)
        points.push_back({p.name, p.a.position});
    for (const auto& g : t.peopleGroups)
        for (const town::Pose& p : g.spots)
            points.push_back({g.name, p.position});
    for (const auto& [name, pose] : t.trainSpawns)
        points.push_back({name, pose.position});
    // These points are not listed in the town data but worked out from the street plan, so a
    // change to the streets or the spacing can move them off the ground.
    for (const town::Pose& p : town::TeleportPoints(t, town::PlanStreets(t)))
        points.push_back({"car-finder point", p.position});

    // Tags that count as ground. A ray that lands on anything tagged otherwise fails, even if the
    // surface is solid and at the right height.
    const std::set<std::string> ground = {"Street", "Stone", "Grass", "Floor", "Interiors"};
    for (const auto& [name, p] : points)
    {
        physics::RaycastHit hit;
        // The ray starts 0.5 above the place and is 3.5 long, so it ends 3 below it: for a place
        // at height 20 it covers 20.5 down to 17. Triggers are ignored, or a zone around the place
        // could be hit in the ground's stead.
        const bool found = physics::Raycast(p + Vector3(0, 0.5f, 0), {0, -1, 0}, 3.5f, hit,
                                            physics::Layers::kAll, physics::QueryTriggers::Ignore);
        // Stops the test at the first place with nothing below it, because hit has no object to
        // read then. The two checks after it let the loop go on to the other places.
        ASSERT_TRUE(found) << name << " at " << p.x << ", " << p.y << ", " << p.z << " has nothing below it";
        EXPECT_TRUE(ground.count(hit.gameObject->tag()))
            << name << " stands on '" << hit.gameObject->tag() << "'";
        // The surface must lie strictly below the start of the ray. A hit at the start height
        // itself, 20.5 for a place at 20, is refused.
        EXPECT_LT(hit.point.y, p.y + 0.5f) << name << " is inside something";
    }
}

TEST_F(TownScene, PedestriansHaveOneMeshAlongTheStreets)
{
    // Checked first, so that a nearly empty mesh is reported as such and not as five separate
    // places off the mesh.
    ASSERT_GT(report.navPolygons, 100);
    const town::TownData& t = town::Town();
    for (const char* place : {"bus_stop", "centre_player", "yard", "rebirth_player", "player_start"})
    {
        nav::NavMeshHit hit;
        // The mesh has to come within 1.5 of the place; the place need not lie exactly on it.
        EXPECT_TRUE(nav::SamplePosition(t.place(place).position, 1.5f, nav::kAllAreas, hit)) << place;
    }
}

TEST(TownStreets, TheCarFinderAlwaysHasAPointInReach)
{
    const town::TownData& t = town::Town();
    const town::StreetPlan plan = town::PlanStreets(t);
    const std::vector<town::Pose> points = town::TeleportPoints(t, plan);
    for (const town::Strip& s : plan.pavements)
        for (float f : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
        {
            // One factor drives both axes, so the five samples run along the strip's diagonal from
            // corner to corner. On a strip 4 wide and 100 deep, 0.25 gives the spot 1 across and
            // 25 along.
            const Vector3 at(s.rect.x0 + s.rect.width() * f, 20.15f + 1.6f, s.rect.z0 + s.rect.depth() * f);
            int inReach = 0;
            for (const town::Pose& p : points)
            {
                const float d = engine::Distance(at, p.position);
                // Both bounds are exclusive, like the finder's own range in the controller tests.
                // The distance is measured in three dimensions, so the sample's height of 21.75
                // counts too. Each true adds one to inReach.
                inReach += d > 10.0f && d < 40.0f;
            }
            EXPECT_GT(inReach, 0) << "on " << s.road->name << " at " << at.x << ", " << at.z;
        }
}

TEST(TownStreets, TrafficCanReachEveryWaypointFromAnyOther)
{
    const town::TownData& t = town::Town();
    const std::vector<town::Waypoint> g = town::TrafficGraph(t, town::PlanStreets(t));
    // Also guards the search below, which starts at waypoint 0 and would index an empty vector
    // otherwise.
    ASSERT_GT(g.size(), 100u);
    // Counts the waypoints found by a breadth-first search from waypoint 0, along the links or
    // against them. If 0 reaches all and all reach 0, then any waypoint A gets to any B by way of
    // 0, so two searches replace one per waypoint.
    auto reach = [&](bool reverse)
    {
        std::vector<std::vector<int>> adj(g.size());
        // A link from 3 to 7 is stored as 7 in the list of 3, or, when reversed, as 3 in the list
        // of 7.
        for (size_t i = 0; i < g.size(); ++i)
            for (int n : g[i].next)
                (reverse ? adj[n] : adj[i]).push_back(reverse ? static_cast<int>(i) : n);
        std::vector<bool> seen(g.size());
        std::queue<int> q;
        q.push(0);
        // Waypoints are marked when queued, not when taken out, so each enters the queue once and
        // the search ends although the graph has loops.
        seen[0] = true;
        while (!q.empty())
        {
            const int i = q.front();
            q.pop();
            for (int n : adj[i])
                if (!seen[n]) seen[n] = true, q.push(n);
        }
        return std::count(seen.begin(), seen.end(), true);
    };
    EXPECT_EQ(reach(false), static_cast<long>(g.size())) << "some waypoints cannot be reached";
    EXPECT_EQ(reach(true), static_cast<long>(g.size())) << "some waypoints lead nowhere";
    for (const town::Waypoint& w : g)
    {
        const town::Surface s = town::SurfaceAt(t, town::PlanStreets(t), w.position.x, w.position.z);
        EXPECT_EQ(s.tag, "Street") << "a waypoint of " << w.road << " lies on " << s.what;
    }
}

TEST(TownStreets, TheTrainStopsBesideThePlatformWhereANewGameStarts)
{
    const town::TownData& t = town::Town();
    const town::Railway& r = t.railway;
    const Vector3 start = t.place("player_start").position;
    EXPECT_TRUE(r.platform.contains(start.x, start.z));
    // The first track has to run 1.6 to 2.6 below the platform's lower x edge.
    EXPECT_NEAR(r.platform.x0 - r.tracks[0], 2.1f, 0.5f) << "the stopping track runs along the platform edge";
    // the train stands with its front near z 1046 and reaches 150 m back; the platform covers the doors' side
    EXPECT_LT(r.platform.z0, 1046.0f - 100.0f);
    // With the check above it, the platform covers z 946 to 1046, at least 100 of the train's 150
    // metres, and reaches past its front.
    EXPECT_GT(r.platform.z1, 1046.0f);
    // The rails extend well past the stopped train, which takes up z 896 to 1046, so it has a long
    // run in and out on both sides.
    EXPECT_LE(r.fromZ, 200.0f);
    EXPECT_GE(r.toZ, 1600.0f);
}

struct BrokenContent
{
    const char* file;
    // Edits the whole text of the file in memory. The find-and-replace cases depend on the exact
    // wording of the content: if the phrase is gone, find returns npos and replace throws, so the
    // case cannot pass unnoticed with an unspoiled file.
    std::function<void(std::string&)> spoil;
    // A part of the error message that must appear, not the whole of it.
    const char* says;
};

TEST(TownContent, BrokenFilesAreRefusedWithTheirName)
{
    const std::string src = std::string(KEL_SOURCE_DIR) + "/content/town";
    // The number given to replace is the length of the phrase found, quotes included:
    // "player_start" is 14 characters. In the pack case number 2 turns into a second number 1,
    // which tests the refusal of duplicates.
    const std::vector<BrokenContent> cases = {
        {"layout.json", [](std::string& s) { s = "{ not json"; }, "layout.json"},
        {"places.json", [](std::string& s) { s.replace(s.find("\"player_start\""), 14, "\"player_begin\""); },
         "player_start"},
        {"placements.json", [](std::string& s) { s.replace(s.find("\"number\": 2,"), 12, "\"number\": 1,"); },
         "secret pack"},
        {"layout.json",
         [](std::string& s) { s.replace(s.find("\"teleport_spacing\": 22"), 22, "\"teleport_spacing\": 0"); },
         "spacing"},
        {"places.json",
         [](std::string& s) { s.replace(s.find("\"style\": \"studio\""), 17, "\"style\": \"attic\""); },
         "interior style 'attic'"},
        {"layout.json",
         [](std::string& s) { s.replace(s.find("\"wait\": [60, 150]"), 17, "\"wait\": [150, 60]"); },
         "layout.json: railway.timetable: the waits are seconds from 0 up, the shortest wait first"},
    };
    for (const BrokenContent& c : cases)
    {
        // Each case starts from fresh copies with a single change, so the error can come only from
        // that change and the real content stays untouched.
        const std::string dir = testing_support::FreshDir("town-content");
        for (const char* f : {"layout.json", "places.json", "placements.json"})
            std::filesystem::copy_file(src + "/" + f, dir + "/" + f);
        // The inner block closes the input stream before the same file is opened for writing.
        std::string text;
        {
            std::ifstream in(dir + "/" + c.file);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        c.spoil(text);
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // LoadTown reads it. Opening it this way also empties the old file first.
        std::ofstream(dir + "/" + c.file) << text;
        std::string error;
        EXPECT_FALSE(town::LoadTown(dir, error).has_value()) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        std::filesystem::remove_all(dir);
    }
    // A directory that does not exist takes another path from spoiled content: the message must
    // speak of reading, not of a rule broken inside a file.
    std::string error;
    EXPECT_FALSE(town::LoadTown("/nonexistent-town", error).has_value());
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

TEST(TownMap, DrawsTheTownWithItsPlacements)
{
    const town::TownData& t = town::Town();
    // A scale of 1 makes one pixel one metre, and the pixel arithmetic below relies on that.
    const town::MapImage img = town::DrawMap(t, 1.0f);
    ASSERT_GT(img.width, 1000);
    ASSERT_GT(img.height, 800);
    // a coin point is drawn in coin yellow on the map, the sea in blue
    const Vector3 coin = t.coins.front();
    // The map has a border of 60 around the square, and its first row is the highest z, so rows
    // count downwards from z1 while columns count upwards from x0.
    const float x0 = t.square.x0 - 60.0f, z1 = t.square.z1 + 60.0f;
    // Three bytes per pixel, row by row. With x 10.7 past x0 and z 2.2 below z1, the casts cut to
    // column 10 and row 2, at byte (2 * width + 10) * 3. The point must lie on the map, as nothing
    // is clamped.
    auto px = [&](float x, float z)
    { return &img.rgb[(static_cast<size_t>(z1 - z) * img.width + static_cast<size_t>(x - x0)) * 3]; };
    const uint8_t* c = px(coin.x, coin.z);
    EXPECT_GT(c[0], 200);
    EXPECT_GT(c[1], 170);
    EXPECT_LT(c[2], 100);
    const uint8_t* sea = px(900.0f, 400.0f);
    // The bytes are widened to int before the sum, so adding 40 to the red value cannot wrap
    // around.
    EXPECT_GT(sea[2], sea[0] + 40);
}

} // namespace
