// Under a display, the garage hall's door and the town map as the player sees them, saved next to
// the build for a person to look at (door_<what>.png): the door halfway up with its button gone,
// the open map with a waypoint set, and the minimap afterwards with the edge arrow pointing at
// the far waypoint.
#include "RunGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace
{

TEST(GarageDoorAndMapScreenshots, TheDoorHalfOpenTheMapWithAWaypointAndTheMinimapArrow)
{
#ifdef KEL_SANITIZE
    GTEST_SKIP() << "the GL driver is out of the sanitizers' sight";
#endif
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const std::string stem = std::string(KEL_BINARY_DIR) + "/door_";
    const char* shots[] = {"half_open", "map_waypoint", "minimap_arrow"};
    for (const char* s : shots)
        std::filesystem::remove(stem + s + ".png");
    // a window's frames come as fast as the display allows, so the door is caught a few times on
    // its way up and the picture nearest halfway is kept
    constexpr int kTries = 8;
    std::string script = "setpref int intro_mission 1\n"
                         "setpref int missioncounter 3\n"
                         "setpref int sexual_character 1\n"
                         "setpref float language 0\n"
                         "scene 2\n"
                         "frames 20\n"
                         "teleport main_game_car 866 20.1 813 90\n"
                         "teleport main_character_man 876.5 21.0 810.5 90\n"
                         "frames 30\n"
                         "drag 480 0 0.3\n"
                         "frames 30\n"
                         "dump button_door\n"
                         "press button_door\n";
    for (int i = 0; i < kTries; ++i)
        script += "frames 4\ndump Garage_door\ndump button_door\nscreenshot " + stem + "try_" +
                  std::to_string(i) + ".png\n";
    script += "wait 4\n"
              "key m 0.1\n"
              "frames 5\n"
              "drag 160 60 0.05\n"
              "frames 5\n"
              "screenshot " +
              stem +
              "map_waypoint.png\n"
              "key m 0.1\n"
              "frames 10\n"
              "dump Marker_waypoint/Marker_icon\n"
              "screenshot " +
              stem + "minimap_arrow.png\n";
    const auto run = scenarios::RunScript(script, {"--seed", "1", "--window", "1280x720"}, {}, false);
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& l : run.lines)
        ASSERT_FALSE(l.contains("error")) << l.dump();
    std::vector<nlohmann::json> door, button, arrow;
    for (const auto& l : run.lines)
    {
        const std::string path = l.value("path", "");
        if (l.value("command", "") != "dump") continue;
        if (path.find("Garage_door") != std::string::npos)
            door.push_back(l);
        else if (path.find("button_door") != std::string::npos)
            button.push_back(l);
        else
            arrow.push_back(l);
    }
    ASSERT_EQ(door.size(), static_cast<size_t>(kTries));
    ASSERT_EQ(button.size(), static_cast<size_t>(kTries + 1));
    ASSERT_EQ(arrow.size(), 1u);
    EXPECT_TRUE(button[0]["active"].get<bool>()) << "the button at the door";
    int best = -1;
    for (int i = 0; i < kTries; ++i)
    {
        const float up = door[i]["position"][1].get<float>() - 21.0f;
        const bool moving = door[i]["active"].get<bool>() && up > 0.0f && up < 2.4f;
        if (moving) EXPECT_FALSE(button[i + 1]["active"].get<bool>()) << "no button while the door rises";
        if (moving &&
            (best < 0 || std::abs(up - 1.2f) < std::abs(door[best]["position"][1].get<float>() - 22.2f)))
            best = i;
    }
    ASSERT_GE(best, 0) << "the door was never caught on its way up";
    std::filesystem::rename(stem + "try_" + std::to_string(best) + ".png", stem + "half_open.png");
    for (int i = 0; i < kTries; ++i)
        std::filesystem::remove(stem + "try_" + std::to_string(i) + ".png");
    EXPECT_TRUE(arrow[0]["active"].get<bool>()) << "the edge arrow for the far waypoint";
    for (const char* s : shots)
    {
        const std::string file = stem + s + ".png";
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_GT(std::filesystem::file_size(file), 30000u) << file;
    }
}

} // namespace
