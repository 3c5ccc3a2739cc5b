// The first-time hints as a player meets them in the built game, after the intro: the welcome at
// the station exit once per saved game, the near-car hint beside the car, and the lost-car watch
// it starts.
#include "BuildPaths.h"
#include "RunGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace
{

// The result of the n-th (from 1) script line that reads exactly `text`.
nlohmann::json ResultOf(const scenarios::GameRun& run, const std::string& script, const std::string& text,
                        int n = 1)
{
    std::istringstream in(script);
    std::string line;
    // The count n drops only on lines that match the text exactly, so with n = 2 the first match
    // is passed over and the second gives the line number to look for in the results.
    for (int number = 1; std::getline(in, line); ++number)
        if (line == text && --n == 0)
            for (const auto& l : run.lines)
                if (l.is_object() && l.value("line", 0) == number) return l;
    // Reached when the text occurs fewer than n times or its line left no result. The failure does
    // not stop the test; the empty object lets text comparisons fail normally, though reading a
    // bool from it throws.
    ADD_FAILURE() << "no result for '" << text << "'";
    return nlohmann::json::object();
}

TEST(PromptsScenario, TheWelcomeOncePerSavedGameAndTheNearCarHintStartsTheLostCarWatch)
{
    std::ifstream in(KEL_SOURCE_DIR "/content/scripts/first_hints.txt");
    ASSERT_TRUE(in) << "the first-hints script is missing";
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto run = scenarios::RunScript(script, {"--seed", "1"});
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& l : run.lines)
        ASSERT_FALSE(l.contains("error")) << l.dump();

    EXPECT_TRUE(ResultOf(run, script, "dump promt_triggers")["active"].get<bool>()) << "on after the intro";
    // This dump occurs several times in the script and is told apart by its order alone, so
    // another one added in between shifts the checks that follow.
    const std::string window = "dump UI_game_prompt";
    EXPECT_FALSE(ResultOf(run, script, window, 1)["active"].get<bool>()) << "half a second in: still opening";
    EXPECT_TRUE(ResultOf(run, script, window, 2)["active"].get<bool>()) << "the welcome opens";
    EXPECT_EQ(ResultOf(run, script, "dump prompt_name_text", 1)["text"], "Welcome to Kelmirad!");
    // Shared values arrive as strings, hence "0" and not 0.
    EXPECT_EQ(ResultOf(run, script, "shared UIGame_promt.prompt_nomber", 1)["value"], "0");
    EXPECT_FALSE(ResultOf(run, script, window, 3)["active"].get<bool>()) << "closed ten seconds later";
    EXPECT_FALSE(ResultOf(run, script, window, 4)["active"].get<bool>()) << "once per saved game";

    // The fifth dump is the first to find the window open again, now with hint number 1 in place
    // of the welcome's 0.
    EXPECT_TRUE(ResultOf(run, script, window, 5)["active"].get<bool>()) << "the near-car hint";
    EXPECT_EQ(ResultOf(run, script, "dump prompt_name_text", 2)["text"], "There's your car");
    EXPECT_EQ(ResultOf(run, script, "shared UIGame_promt.prompt_nomber", 2)["value"], "1");

    EXPECT_TRUE(ResultOf(run, script, "dump ButtonTeleportMainCar")["active"].get<bool>()) << "the finder";
    EXPECT_EQ(ResultOf(run, script, "shared UIGame_promt.prompt_nomber", 3)["value"], "6");
    EXPECT_EQ(ResultOf(run, script, "dump prompt_name_text", 3)["text"], "Lost your car?");
    std::set<std::string> saved;
    // Kept in a named copy because looping directly over a member of the returned temporary could
    // leave the loop with a dangling reference.
    const nlohmann::json prefs = ResultOf(run, script, "dumpprefs")["prefs"];
    for (const auto& p : prefs)
        saved.insert(p["key"].get<std::string>());
    // Only the presence of each key is checked, not its value; if the prefs were missing, the set
    // would be empty and all three would fail.
    for (const char* key : {"startPrompt_save", "nearcarPrompt_save", "lostMyCarPrompt_save"})
        EXPECT_TRUE(saved.count(key)) << key;
}

} // namespace
