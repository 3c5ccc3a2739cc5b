// Run over by the train as a player meets it in the built game: beside the intro train standing
// at the platform the player lives; once it pulls out faster than 4 m/s it runs the player over,
// and the death panel follows 1.5 s later; after the death scene the player is back by the clinic,
// 500 the poorer.
#include "RunGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace
{
using scenarios::Result;

bool Logged(const nlohmann::json& log, const std::string& text)
{
    for (const auto& line : log["lines"])
        if (line.get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

TEST(TrainScenario, StandOnTheTrackAndGetRunOverWhenTheTrainPullsOut)
{
    std::ifstream in(KEL_SOURCE_DIR "/content/scripts/train_on_the_track.txt");
    ASSERT_TRUE(in) << "the train script is missing";
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto run = scenarios::RunScript(script, {"--seed", "1", "--scene", "2"});
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& l : run.lines)
        ASSERT_FALSE(l.contains("error")) << l.dump();

    const auto intro = Result(run, 12);
    EXPECT_FLOAT_EQ(intro["position"][2].get<float>(), 1046.0f) << "the intro train waits at the platform";
    EXPECT_GT(Result(run, 16)["position"][2].get<float>(), 1046.0f) << "and has begun to pull out";
    EXPECT_FALSE(Result(run, 17)["active"].get<bool>()) << "the player beside it lives";
    EXPECT_TRUE(Logged(Result(run, 20), "train: train3D_1 ran the player over")) << Result(run, 20).dump();
    EXPECT_FALSE(Result(run, 21)["active"].get<bool>()) << "the death sequence waits 1.5 s";
    EXPECT_TRUE(Result(run, 24)["active"].get<bool>()) << "then the death panel shows";

    // the death scene ends in the rebirth: by the clinic, without the death panel, and fined
    const auto reborn = Result(run, 28);
    EXPECT_NEAR(reborn["position"][0].get<float>(), 1095.3f, 0.5f) << reborn.dump();
    EXPECT_NEAR(reborn["position"][2].get<float>(), 751.6f, 0.5f);
    EXPECT_EQ(Result(run, 29)["value"].get<std::string>(), "700") << "1200 less the fine of 500";
}

} // namespace
