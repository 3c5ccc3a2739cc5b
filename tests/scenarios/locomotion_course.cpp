// The built game through the scenario runner, on the playground by the station: the man walks
// 20 m along the platform, then on the forecourt jumps onto the wooden step, walks off it into the
// crossbar (standing, it stops him) and crouches under it to the far side.
#include "scenarios/RunGame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Finds the first result whose "line" equals the given script line, counted from 1. Results
// without that field read as 0 and so never match. With no match it returns a null json, which the
// caller has to check before reading numbers from it.
nlohmann::json Line(const scenarios::GameRun& run, int line)
{
    for (const auto& l : run.lines)
        if (l.is_object() && l.value("line", 0) == line) return l;
    return {};
}

// the playground's step spans z 1036..1038 at 0.6 m; the crossbar is 0.16 deep at z 1042.5
constexpr float kStepNear = 1036.0f, kStepFar = 1038.0f, kBarNear = 1042.42f, kBarFar = 1042.58f;

TEST(LocomotionCourse, WalkJumpOntoTheStepThenCrouchUnderTheBar)
{
    const std::string script = "scene 2\n"
                               "wait 1\n"
                               "dump main_character_man\n" // 3
                               "joystick 0 1 5\n"
                               "dump main_character_man\n" // 5
                               "teleport main_character_man 686 20.3 1032 0\n"
                               "wait 1\n"
                               "dump main_character_man\n" // 8
                               "joystick 0 1 0.35 &\n"
                               "wait 0.1\n"
                               "key space 0.1\n"
                               "wait 1.5\n"
                               "dump main_character_man\n" // 13
                               "joystick 0 1 2.5\n"
                               "wait 0.3\n"
                               "dump main_character_man\n" // 16
                               "key c 3.8 &\n"
                               "wait 0.3\n"
                               "joystick 0 1 3\n"
                               "dump main_character_man\n" // 20
                               "wait 1\n"
                               "dump main_character_man\n" // 22
                               "quit\n";
    const auto run = scenarios::RunScript(script, {"--scene", "2", "--seed", "1"});
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& l : run.lines)
        ASSERT_FALSE(l.contains("error")) << l.dump();
    // Indexing a null result yields null rather than throwing, so a dump that gave nothing is
    // caught by the array check below before any coordinate is read.
    auto at = [&](int line) { return Line(run, line)["position"]; };
    for (int line : {3, 5, 8, 13, 16, 20, 22})
        ASSERT_TRUE(at(line).is_array()) << "line " << line << "\n" << run.out;

    // Only x and z count, so a change of height along the way adds nothing to the distance.
    const float dx = at(5)[0].get<float>() - at(3)[0].get<float>();
    const float dz = at(5)[2].get<float>() - at(3)[2].get<float>();
    EXPECT_GE(std::sqrt(dx * dx + dz * dz), 20.0f) << "walked 20 m along the platform";

    // Measured after a second of settling from the teleport height of 20.3; the later height
    // checks are relative to it.
    const float ground = at(8)[1].get<float>();
    EXPECT_NEAR(ground, 20.15f, 0.05f) << "stands on the forecourt";

    EXPECT_NEAR(at(13)[1].get<float>(), ground + 0.6f, 0.05f) << "stands on the step";
    EXPECT_GT(at(13)[2].get<float>(), kStepNear);
    EXPECT_LT(at(13)[2].get<float>(), kStepFar);

    EXPECT_NEAR(at(16)[1].get<float>(), ground, 0.05f) << "walked off the step";
    // Together with the next check this puts him between z 1041.0 and 1042.22: he reached the bar
    // and was held there, rather than stopping early.
    EXPECT_LT(at(16)[2].get<float>(), kBarNear - 0.2f) << "standing, the bar stops him";
    EXPECT_GT(at(16)[2].get<float>(), kStepFar + 3.0f) << "he walked up to the bar";

    EXPECT_GT(at(20)[2].get<float>(), kBarFar + 0.28f) << "crouched, he passed under the bar";
    EXPECT_NEAR(at(20)[1].get<float>(), ground, 0.05f) << "under it, not over it";
    EXPECT_NEAR(at(22)[1].get<float>(), ground, 0.05f) << "stood up on the far side";
    // Standing up may shift him back by 5 cm at most, so he is not pushed back under the bar.
    EXPECT_GE(at(22)[2].get<float>(), at(20)[2].get<float>() - 0.05f);
}

} // namespace
