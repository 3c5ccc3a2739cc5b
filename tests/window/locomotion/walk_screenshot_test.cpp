// Under a display: the built game in a window, the man walking along the station platform, taken
// by the scenario runner mid-stride and saved next to the build (locomotion_walk.png) for a
// person to look at.
#include "BuildPaths.h"
#include "scenarios/RunGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{

nlohmann::json Line(const scenarios::GameRun& run, int line)
{
    for (const auto& l : run.lines)
        if (l.is_object() && l.value("line", 0) == line) return l;
    return {};
}

TEST(LocomotionWindow, ScreenshotMidWalk)
{
#ifdef KEL_SANITIZE
    GTEST_SKIP() << "the GL driver is out of the sanitizers' sight";
#endif
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const std::string file = std::string(KEL_BINARY_DIR) + "/locomotion_walk.png";
    std::filesystem::remove(file);
    const std::string script = "wait 1\n"
                               "joystick 0 1 3 &\n"
                               "wait 1.6\n"
                               "dump main_character_man\n" // 4
                               "screenshot " +
                               file +
                               "\n"
                               "dump main_character_man\n" // 6
                               "wait 1.6\n"
                               "quit\n";
    const auto run =
        scenarios::RunScript(script, {"--scene", "2", "--seed", "1", "--window", "1280x720"}, {}, false);
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& l : run.lines)
        ASSERT_FALSE(l.contains("error")) << l.dump();
    ASSERT_TRUE(std::filesystem::exists(file)) << run.out;
    // the drawn town compresses far worse than a flat colour or an empty frame
    EXPECT_GT(std::filesystem::file_size(file), 30000u);
    // taken while he walks: moving on either side of the picture
    EXPECT_GT(Line(run, 4)["speedKmh"].get<float>(), 4.0f) << run.out;
    EXPECT_GT(Line(run, 6)["speedKmh"].get<float>(), 4.0f) << run.out;
}

} // namespace
