// Into a pedestrian at 40 km/h, in the built game (content/scripts/pedestrian_hit.txt): the hit
// kills, the body falls as a ragdoll and still lies there 8 s later (it goes at 10 s).
#include "RunGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace
{
using scenarios::Dumps;
using scenarios::Has;

TEST(PedestrianScenario, HitAtFortyKmHFallsAsARagdoll)
{
    std::ifstream in(KEL_SOURCE_DIR "/content/scripts/pedestrian_hit.txt");
    ASSERT_TRUE(in);
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // the group that stays in the town is drawn at random: this seed keeps the square's group
    const auto run = scenarios::RunScript(script, {"--seed", "7", "--scene", "2"});
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& l : run.lines)
        ASSERT_FALSE(l.contains("error")) << l.dump();
    const auto jogger = Dumps(run, "People_group_3/Pedestrian_jogger"); // before, after, 8 s later
    const auto hips = Dumps(run, "Pedestrian_jogger/Hips");             // at the hit, 2 s and 8 s later
    const auto car = Dumps(run, "main_game_car");
    ASSERT_EQ(jogger.size(), 3u) << run.out;
    ASSERT_EQ(hips.size(), 3u) << run.out;
    ASSERT_EQ(car.size(), 1u) << run.out;

    EXPECT_TRUE(Has(jogger[0], "AICharacterControl"));
    EXPECT_GT(car[0]["speedKmh"].get<float>(), 36.0f) << "faster than the 10 m/s that kills";
    EXPECT_LT(car[0]["speedKmh"].get<float>(), 50.0f);
    EXPECT_FALSE(Has(jogger[1], "AICharacterControl")) << "killed by the hit";
    EXPECT_FALSE(Has(jogger[1], "NavMeshAgent"));
    const float ground = jogger[1]["position"][1].get<float>();
    EXPECT_LT(hips[2]["position"][1].get<float>(), ground + 0.45f) << "the body lies on the road";
    EXPECT_TRUE(jogger[2]["active"].get<bool>()) << "still there 8 s after";
}

} // namespace
