// A whole drive as a player makes it, in the built game: walk to the car, get in with the
// get-in button, 200 m along Station Road on the accelerator, stop, and get out again.
#include "RunGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace
{

nlohmann::json Result(const scenarios::GameRun& run, int line)
{
    for (const auto& l : run.lines)
        if (l.is_object() && l.value("line", 0) == line) return l;
    return {};
}

float Distance(const nlohmann::json& a, const nlohmann::json& b)
{
    const float dx = a[0].get<float>() - b[0].get<float>(), dz = a[2].get<float>() - b[2].get<float>();
    return std::sqrt(dx * dx + dz * dz);
}

TEST(BridgeScenario, WalkToTheCarGetInDrive200MetresStopAndGetOut)
{
    std::ifstream in(KEL_SOURCE_DIR "/content/scripts/drive_to_the_car_and_back.txt");
    ASSERT_TRUE(in) << "the drive script is missing";
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto run = scenarios::RunScript(script, {"--seed", "1", "--scene", "2"});
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& l : run.lines)
        ASSERT_FALSE(l.contains("error")) << l.dump();

    const auto parked = Result(run, 9)["position"];
    const auto atDoor = Result(run, 12);
    EXPECT_LT(Distance(atDoor["position"], parked), 3.0f) << "the walk ends at the driver's door";
    EXPECT_TRUE(Result(run, 13)["active"].get<bool>()) << "the get-in button shows at the handle";
    EXPECT_EQ(Result(run, 16)["value"], "true");

    const auto stopped = Result(run, 23);
    EXPECT_GE(Distance(stopped["position"], parked), 200.0f) << run.out;
    EXPECT_LT(stopped["speedKmh"].get<float>(), 1.0f);
    EXPECT_NEAR(stopped["heading"].get<float>(), 90.0f, 5.0f) << "it kept to the road";
    EXPECT_EQ(Result(run, 24)["text"], "0 km/h");

    EXPECT_EQ(Result(run, 27)["value"], "false");
    const auto out = Result(run, 28);
    EXPECT_TRUE(out["active"].get<bool>());
    EXPECT_LT(Distance(out["position"], Result(run, 29)["position"]), 3.0f) << "out beside the car";
}

} // namespace
