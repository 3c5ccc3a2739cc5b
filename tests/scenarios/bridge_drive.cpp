// A whole drive as a player makes it, in the built game: walk to the car, get in, 200 m along
// Station Road on the accelerator, stop, and get out again; once with the on-screen controls and
// once with the keyboard, which presses the same controls.
#include "BuildPaths.h"
#include "RunGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace
{

// The results of one kind in the order the script asked for them.
std::vector<nlohmann::json> Results(const scenarios::GameRun& run, const std::string& command,
                                    const std::string& pathEnd = {})
{
    std::vector<nlohmann::json> out;
    for (const auto& l : run.lines)
    {
        if (!l.is_object() || l.value("command", "") != command) continue;
        const std::string path = l.value("path", l.value("name", ""));
        if (pathEnd.empty() || (path.size() >= pathEnd.size() &&
                                path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0))
            out.push_back(l);
    }
    return out;
}

float Distance(const nlohmann::json& a, const nlohmann::json& b)
{
    const float dx = a["position"][0].get<float>() - b["position"][0].get<float>();
    const float dz = a["position"][2].get<float>() - b["position"][2].get<float>();
    return std::sqrt(dx * dx + dz * dz);
}

class BridgeScenario : public testing::TestWithParam<const char*>
{
};

TEST_P(BridgeScenario, WalkToTheCarGetInDrive200MetresStopAndGetOut)
{
    std::ifstream in(std::string(KEL_SOURCE_DIR "/content/scripts/") + GetParam());
    ASSERT_TRUE(in) << GetParam() << " is missing";
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto run = scenarios::RunScript(script, {"--seed", "1", "--scene", "2"});
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& l : run.lines)
        ASSERT_FALSE(l.contains("error")) << l.dump();

    const auto car = Results(run, "dump", "main_game_car");      // parked, at speed, stopped, left
    const auto man = Results(run, "dump", "main_character_man"); // at the door, out again
    const auto driving = Results(run, "shared", "GameControl.driving");
    const auto getIn = Results(run, "dump", "getInVehicle");
    const auto speed = Results(run, "dump", "Speed_text");
    ASSERT_EQ(car.size(), 4u) << run.out;
    ASSERT_EQ(man.size(), 2u) << run.out;
    ASSERT_EQ(driving.size(), 2u) << run.out;
    ASSERT_EQ(getIn.size(), 1u) << run.out;
    ASSERT_EQ(speed.size(), 1u) << run.out;

    EXPECT_LT(Distance(man[0], car[0]), 3.0f) << "the walk ends at the driver's door";
    EXPECT_TRUE(getIn[0]["active"].get<bool>()) << "the get-in button shows at the handle";
    EXPECT_EQ(driving[0]["value"], "true");
    EXPECT_GT(car[1]["speedKmh"].get<float>(), 60.0f);

    EXPECT_GE(Distance(car[2], car[0]), 200.0f) << run.out;
    EXPECT_LT(car[2]["speedKmh"].get<float>(), 1.0f);
    EXPECT_NEAR(car[2]["heading"].get<float>(), 90.0f, 5.0f) << "it kept to the road";
    EXPECT_EQ(speed[0]["text"], "0 km/h");

    const auto getOut = Results(run, "dump", "GetOutVehicle"); // at speed, stopped (the touch run)
    if (!getOut.empty())
    {
        ASSERT_EQ(getOut.size(), 2u);
        EXPECT_FALSE(getOut[0]["active"].get<bool>()) << "not offered at speed";
        EXPECT_TRUE(getOut[1]["active"].get<bool>()) << "offered once stopped";
    }

    EXPECT_EQ(driving[1]["value"], "false");
    EXPECT_TRUE(man[1]["active"].get<bool>());
    EXPECT_LT(Distance(man[1], car[3]), 3.0f) << "out beside the car";
}

INSTANTIATE_TEST_SUITE_P(Drive, BridgeScenario,
                         testing::Values("drive_to_the_car_and_back.txt", "drive_by_keyboard.txt"),
                         [](const auto& info) {
                             return std::string(info.param).find("keyboard") != std::string::npos ? "Keyboard"
                                                                                                  : "Touch";
                         });

} // namespace
