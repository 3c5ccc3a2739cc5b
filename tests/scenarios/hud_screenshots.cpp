// Under a display, the town as a new player meets it, each picture saved next to the build for a
// person to look at (hud_<what>.png): the HUD on foot at the start under the station roof (the
// minimap with the player's arrow and the station's mark), a jump there with the camera turned up
// (it stays under the roof), the HUD in the car, the minimap by the garage with the car's mark and
// a bought house's, and the garage settings with both choices readable.
#include "BuildPaths.h"
#include "RunGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{

TEST(HudScreenshots, OnFootUnderTheRoofInTheCarTheMinimapAndTheSettings)
{
#ifdef KEL_SANITIZE
    GTEST_SKIP() << "the GL driver is out of the sanitizers' sight";
#endif
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const std::string stem = std::string(KEL_BINARY_DIR) + "/hud_";
    const char* shots[] = {"on_foot", "jump_under_roof", "in_car", "minimap_garage", "settings"};
    for (const char* s : shots)
        std::filesystem::remove(stem + s + ".png");
    const std::string script = "setpref int house02_purchased 1\n"
                               "frames 20\n"
                               "screenshot " +
                               stem +
                               "on_foot.png\n"
                               "drag 0 -260 0.3\n"
                               "frames 5\n"
                               "press Jumping\n"
                               "frames 14\n"
                               "screenshot " +
                               stem +
                               "jump_under_roof.png\n"
                               "dump \"Main Camera\"\n"
                               "teleport main_game_car 780.1 20.3 810.6 90\n"
                               "teleport main_character_man 780.4 21.0 812.6 180\n"
                               "wait 1\n"
                               "press getInVehicle\n"
                               "frames 12\n"
                               "screenshot " +
                               stem +
                               "in_car.png\n"
                               "press GetOutVehicle\n"
                               "frames 6\n"
                               "teleport main_character_man 835 21.0 800 90\n"
                               "frames 12\n"
                               "screenshot " +
                               stem +
                               "minimap_garage.png\n"
                               "press button_garage_enter\n"
                               "frames 12\n"
                               "press button_setting_enter\n"
                               "frames 6\n"
                               "screenshot " +
                               stem + "settings.png\n";
    const auto run = scenarios::RunScript(
        script, {"--seed", "1", "--scene", "2", "--lang", "en", "--window", "1280x720"}, {}, false);
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& l : run.lines)
        ASSERT_FALSE(l.contains("error")) << l.dump();
    // under the canopy's underside (the platform at 22.5, the roof 3.6 above it)
    for (const auto& l : run.lines)
        if (l.value("command", "") == "dump") EXPECT_LT(l["position"][1].get<float>(), 25.9f) << l.dump();
    for (const char* s : shots)
    {
        const std::string file = stem + s + ".png";
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_GT(std::filesystem::file_size(file), 30000u) << file;
    }
}

} // namespace
