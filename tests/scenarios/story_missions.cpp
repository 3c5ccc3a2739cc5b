// The story through the built game (content/scripts/story_missions.txt): a new game from the start
// menu plays the arrival and the call home and starts the intro mission; the intro is played to its
// completion panel, then Taras's errands from the start zone at home to theirs, with both rewards in
// the wallet and its saved totals.
#include "BuildPaths.h"
#include "RunGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace
{
using scenarios::Pref;
using scenarios::Result;

TEST(StoryMissionsScript, ANewGameThroughTheIntroAndTarassErrandsToBothRewards)
{
    std::ifstream in(KEL_SOURCE_DIR "/content/scripts/story_missions.txt");
    ASSERT_TRUE(in) << "the story script is missing";
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto run = scenarios::RunScript(script, {"--seed", "1"});
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& l : run.lines)
        ASSERT_FALSE(l.contains("error")) << l.dump();

    // the arrival by train, then the call home, then the intro mission with its first task
    EXPECT_TRUE(Result(run, 18)["activeInHierarchy"].get<bool>()) << Result(run, 18);
    EXPECT_TRUE(Result(run, 20)["activeInHierarchy"].get<bool>()) << Result(run, 20);
    EXPECT_EQ(Result(run, 22)["value"], "true");
    EXPECT_EQ(Result(run, 23)["text"], "A New Home");
    EXPECT_EQ(Result(run, 24)["text"], "Walk down to the bus stop on Station Street and take the bus.");

    // the ride leaves the player at the car park's stop; the car, the door and the room follow
    EXPECT_EQ(Result(run, 30)["text"], "Your car is waiting in the car park by the stop. Go to it.");
    EXPECT_NEAR(Result(run, 31)["position"][0].get<float>(), 791.1f, 0.5f);
    EXPECT_EQ(Result(run, 35)["text"], "Drive home to East Street, by the sea, and walk up to the door.");
    EXPECT_EQ(Result(run, 38)["text"], "Have a look round your new home.");

    // the intro's completion panel with its reward, paid
    EXPECT_TRUE(Result(run, 43)["activeInHierarchy"].get<bool>());
    EXPECT_EQ(Result(run, 44)["text"], "+ 1500");
    EXPECT_EQ(Result(run, 45)["value"], "1500");
    EXPECT_EQ(Result(run, 46)["value"], "false");

    // the errands: Taras's call at home, his yard, the postman on the hill
    EXPECT_EQ(Result(run, 53)["value"], "true");
    EXPECT_EQ(Result(run, 54)["text"], "Taras's Errands");
    EXPECT_EQ(Result(run, 61)["text"],
              "The postman has Taras's parcel: find him up on the hill past Hill Road.");
    EXPECT_TRUE(Result(run, 62)["activeInHierarchy"].get<bool>()) << "the postman is out";

    // their completion panel; both rewards in the wallet and saved; the player on the view hill
    EXPECT_TRUE(Result(run, 67)["activeInHierarchy"].get<bool>());
    EXPECT_EQ(Result(run, 68)["text"], "+ 2000");
    EXPECT_EQ(Result(run, 69)["value"], "3500");
    EXPECT_EQ(Result(run, 70)["value"], "false");
    EXPECT_NEAR(Result(run, 71)["position"][0].get<float>(), 1349.8f, 0.3f);
    EXPECT_NEAR(Result(run, 71)["position"][2].get<float>(), 906.4f, 0.3f);
    const auto prefs = Result(run, 72);
    EXPECT_EQ(Pref(prefs, "moneys_save")["value"], 3500);
    EXPECT_EQ(Pref(prefs, "goldparts_save")["value"], 8);
    EXPECT_EQ(Pref(prefs, "intro_mission")["value"], 1);
    EXPECT_EQ(Pref(prefs, "missioncounter")["value"], 3);
    EXPECT_EQ(Pref(prefs, "last_mission_number")["value"], 1);
}

} // namespace
