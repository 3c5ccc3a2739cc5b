// The built game through the scenario runner: from the new-game start the stick walks the man
// more than 20 m along the platform at a run, the jump key lifts him and he lands where he stood.
#include "scenarios/RunGame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

nlohmann::json Line(const scenarios::GameRun& run, int line)
{
    for (const auto& l : run.lines)
        if (l.is_object() && l.value("line", 0) == line) return l;
    return {};
}

TEST(LocomotionScenario, WalkTwentyMetresThenJumpAndLand)
{
    const std::string script = "scene 2\n"
                               "wait 1\n"
                               "dump main_character_man\n" // 3
                               "joystick 0 1 5\n"
                               "dump main_character_man\n" // 5
                               "key space 0.1\n"
                               "wait 0.4\n"
                               "dump main_character_man\n" // 8
                               "wait 2.5\n"
                               "dump main_character_man\n" // 10
                               "quit\n";
    const auto run = scenarios::RunScript(script, {"--seed", "1"});
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& l : run.lines)
        ASSERT_FALSE(l.contains("error")) << l.dump();

    const auto start = Line(run, 3)["position"], walked = Line(run, 5)["position"];
    ASSERT_TRUE(start.is_array() && walked.is_array()) << run.out;
    const float dx = walked[0].get<float>() - start[0].get<float>();
    const float dz = walked[2].get<float>() - start[2].get<float>();
    EXPECT_GE(std::sqrt(dx * dx + dz * dz), 20.0f) << run.out;
    EXPECT_NEAR(walked[1].get<float>(), start[1].get<float>(), 0.1f) << "on the level all the way";
    EXPECT_GT(Line(run, 5)["speedKmh"].get<float>(), 12.0f) << "a run at the end of the walk";

    const float ground = walked[1].get<float>();
    EXPECT_GT(Line(run, 8)["position"][1].get<float>(), ground + 2.0f) << "in the air";
    EXPECT_NEAR(Line(run, 10)["position"][1].get<float>(), ground, 0.1f) << "landed";
}

} // namespace
