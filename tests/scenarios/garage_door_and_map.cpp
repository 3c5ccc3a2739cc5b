// The garage hall's door and the town map in the built game (content/scripts/garage_door_and_map.txt
// and its second run): the door opens with its button hidden, waits over the car in the doorway,
// shuts behind it in the hall and opens again from inside for the car to back out; the map stops
// the game, takes a waypoint with a tap, and a restart on the same data directory brings the
// waypoint back with its minimap mark and edge arrow.
#include "RunGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using scenarios::Dumps;

float Y(const nlohmann::json& dump)
{
    return dump["position"][1].get<float>();
}
float X(const nlohmann::json& dump)
{
    return dump["position"][0].get<float>();
}

TEST(GarageDoorAndMapScenario, TheDoorWaitsForTheCarAndTheWaypointOutlivesARestart)
{
    const std::string dir = testing_support::FreshDir("door-and-map");
    const auto run =
        scenarios::RunScript(scenarios::ContentScript("garage_door_and_map.txt"), {"--seed", "1"}, dir);
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& l : run.lines)
        ASSERT_FALSE(l.contains("error")) << l.dump();

    const auto label = Dumps(run, "button_door_text");
    ASSERT_EQ(label.size(), 4u);
    EXPECT_EQ(label[0]["text"], "Open garage") << "at the door";
    EXPECT_EQ(label[1]["text"], "Close garage") << "once it is up";
    EXPECT_EQ(label[2]["text"], "Close garage") << "beside the car in the doorway";
    EXPECT_EQ(label[3]["text"], "Open garage") << "inside the closed hall";
    const auto button = Dumps(run, "button_door");
    ASSERT_EQ(button.size(), 1u);
    EXPECT_FALSE(button[0]["active"].get<bool>()) << "hidden while the door rises";

    const auto door = Dumps(run, "Garage_door");
    ASSERT_EQ(door.size(), 6u);
    const float closed = 21.0f;
    EXPECT_GT(Y(door[0]), closed + 1.0f) << "halfway up";
    EXPECT_LT(Y(door[0]), closed + 1.4f);
    EXPECT_FLOAT_EQ(Y(door[1]), closed + 2.4f) << "fully up";
    EXPECT_FALSE(door[1]["active"].get<bool>());
    EXPECT_TRUE(door[2]["active"].get<bool>()) << "coming down";
    EXPECT_FLOAT_EQ(Y(door[2]), Y(door[3])) << "and waiting over the car";
    EXPECT_GT(Y(door[3]), closed + 2.0f);
    EXPECT_FLOAT_EQ(Y(door[4]), closed) << "shut behind the car in the hall";
    EXPECT_FLOAT_EQ(Y(door[5]), closed + 2.4f) << "opened again from inside";

    const auto car = Dumps(run, "main_game_car");
    ASSERT_EQ(car.size(), 5u);
    EXPECT_GT(X(car[0]), 879.0f) << "in the doorway";
    EXPECT_LT(X(car[0]), 884.8f);
    EXPECT_GT(X(car[1]), 885.0f) << "inside the hall, clear of the door";
    EXPECT_LT(X(car[2]), 879.0f) << "backed out";
    EXPECT_EQ(car[3]["position"], car[4]["position"]) << "the map stops the game";

    const auto panel = Dumps(run, "Town_map_panel");
    ASSERT_EQ(panel.size(), 2u);
    EXPECT_TRUE(panel[0]["active"].get<bool>());
    EXPECT_FALSE(panel[1]["active"].get<bool>());
    EXPECT_TRUE(Dumps(run, "Map_waypoint_mark")[0]["active"].get<bool>());
    std::string saved;
    for (const auto& l : run.lines)
        if (l.value("command", "") == "dumpprefs")
            for (const auto& e : l["prefs"])
                if (e["key"] == "map_waypoint_save") saved = e["value"].get<std::string>();
    EXPECT_FALSE(saved.empty()) << "saved under its own key";
    const auto waypoint = Dumps(run, "Map_waypoint");
    ASSERT_EQ(waypoint.size(), 1u);
    EXPECT_TRUE(waypoint[0]["active"].get<bool>());

    const auto again =
        scenarios::RunScript(scenarios::ContentScript("garage_door_and_map_again.txt"), {"--seed", "1"}, dir);
    ASSERT_EQ(again.status, 0) << again.out;
    const auto back = Dumps(again, "Map_waypoint");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(back[0]["active"].get<bool>()) << "the waypoint is back after the restart";
    EXPECT_NEAR(X(back[0]), X(waypoint[0]), 0.06f);
    EXPECT_NEAR(back[0]["position"][2].get<float>(), waypoint[0]["position"][2].get<float>(), 0.06f);
    EXPECT_TRUE(Dumps(again, "Minimap_waypoint_icon")[0]["active"].get<bool>());
    EXPECT_TRUE(Dumps(again, "Marker_icon")[0]["active"].get<bool>()) << "far: the edge arrow points at it";
    std::filesystem::remove_all(dir);
}

} // namespace
