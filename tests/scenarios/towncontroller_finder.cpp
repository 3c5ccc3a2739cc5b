// The car finder as a player meets it in the built game: beside the car it is hidden; after a
// walk of more than 80 m it shows (with the lost-car prompt); pressing it brings the car to
// 10 to 40 m from the camera, and the horn sounds a second later.
#include "BuildPaths.h"
#include "RunGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace
{
using scenarios::Result;

float Distance(const nlohmann::json& a, const nlohmann::json& b)
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float d = a[i].get<float>() - b[i].get<float>();
        sum += d * d;
    }
    return std::sqrt(sum);
}

bool Honked(const nlohmann::json& log)
{
    for (const auto& line : log["lines"])
        if (line.get<std::string>().find("the car's horn sounds") != std::string::npos) return true;
    return false;
}

TEST(TownControllerScenario, WalkAwayFromTheCarFindItAndHearItHonk)
{
    std::ifstream in(KEL_SOURCE_DIR "/content/scripts/finder_lost_car.txt");
    ASSERT_TRUE(in) << "the finder script is missing";
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto run = scenarios::RunScript(script, {"--seed", "1", "--scene", "2"});
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& l : run.lines)
        ASSERT_FALSE(l.contains("error")) << l.dump();

    EXPECT_FALSE(Result(run, 11)["active"].get<bool>()) << "hidden beside the car";
    const auto parked = Result(run, 12)["position"];
    EXPECT_GT(Distance(Result(run, 15)["position"], parked), 80.0f) << "the walk went far enough";
    EXPECT_TRUE(Result(run, 16)["active"].get<bool>()) << "the finder appears";
    EXPECT_EQ(Result(run, 17)["value"], "6") << "the lost-car prompt";

    const float fromCamera = Distance(Result(run, 21)["position"], Result(run, 22)["position"]);
    EXPECT_GT(fromCamera, 10.0f);
    EXPECT_LT(fromCamera, 40.0f);
    // and where the camera looks, not behind it where only the minimap would show it
    const auto car = Result(run, 21)["position"], eye = Result(run, 22)["position"];
    const float heading = Result(run, 22)["heading"].get<float>() * 3.14159265f / 180.0f;
    const float dx = car[0].get<float>() - eye[0].get<float>(),
                dz = car[2].get<float>() - eye[2].get<float>();
    const float ahead = (dx * std::sin(heading) + dz * std::cos(heading)) / std::hypot(dx, dz);
    EXPECT_GT(ahead, std::cos(50.0f * 3.14159265f / 180.0f)) << "the car lies within the camera's view";
    EXPECT_FALSE(Honked(Result(run, 23))) << "not at the press";
    EXPECT_FALSE(Honked(Result(run, 25))) << "not within 0.9 s";
    EXPECT_TRUE(Honked(Result(run, 27))) << "a second after the press";
}

} // namespace
