// The start menu in the built game, from the logo on: a first launch on a Ukrainian phone plays a
// new game through the menu into the town (content/scripts/new_game.txt); a saved game is
// continued or guarded by the warning; the story reset screen leads back to the menu.
#include "BuildPaths.h"
#include "RunGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace
{
using scenarios::Pref;
using scenarios::Result;

TEST(StartMenuScenario, ANewGameOnAUkrainianPhoneFromTheLogoToTheTown)
{
    std::ifstream in(KEL_SOURCE_DIR "/content/scripts/new_game.txt");
    ASSERT_TRUE(in) << "the new-game script is missing";
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto run = scenarios::RunScript(script, {"--seed", "1", "--lang", "uk"});
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& l : run.lines)
        ASSERT_FALSE(l.contains("error")) << l.dump();

    // the menu after the logo, in Russian, with "language" saved as 1
    EXPECT_EQ(Result(run, 6)["text"], "Продолжить");
    EXPECT_FLOAT_EQ(Result(run, 6)["color"][0].get<float>(), 0.145f) << "greyed: nothing to continue";
    EXPECT_EQ(Result(run, 7)["text"], "Новая игра");
    EXPECT_EQ(Pref(Result(run, 8), "language")["value"], 1.0);

    // no saved game: New game goes straight to the character choice
    EXPECT_FALSE(Result(run, 11)["active"].get<bool>());
    EXPECT_TRUE(Result(run, 12)["activeInHierarchy"].get<bool>());

    // Back during the flight is ignored: the name entry stays and the camera arrives
    EXPECT_TRUE(Result(run, 17)["activeInHierarchy"].get<bool>());
    EXPECT_EQ(Result(run, 19)["position"], Result(run, 20)["position"]);

    // a two-character name shows the error
    EXPECT_TRUE(Result(run, 24)["activeInHierarchy"].get<bool>());
    EXPECT_EQ(Result(run, 24)["text"], "Введите имя");

    // a three-character Cyrillic name starts the town with the choice saved
    EXPECT_TRUE(Result(run, 28)["active"].get<bool>()) << "the town is loaded";
    const auto prefs = Result(run, 29);
    EXPECT_EQ(Pref(prefs, "continue_save")["value"], 1);
    EXPECT_EQ(Pref(prefs, "sexual_character")["value"], 1);
    EXPECT_EQ(Pref(prefs, "playername_save")["value"], "Аня");
}

TEST(StartMenuScenario, ASavedGameIsContinuedOrGuardedByTheWarning)
{
    const auto run = scenarios::RunScript("setpref int continue_save 1\n"
                                          "setpref int moneys_save 777\n"
                                          "wait 3.2\n"
                                          "dump text_button_continue\n"
                                          "press ButtonNewGameWarning\n"
                                          "frames 1\n"
                                          "dump text_warning_save\n"
                                          "press ButtonBack03warning\n"
                                          "frames 1\n"
                                          "press ButtonContinueGame\n"
                                          "wait 0.5\n"
                                          "shared Garage_controller.moneys\n",
                                          {"--seed", "1", "--lang", "en"});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(Result(run, 4)["text"], "Continue");
    EXPECT_FLOAT_EQ(Result(run, 4)["color"][0].get<float>(), 0.783f);
    EXPECT_TRUE(Result(run, 7)["activeInHierarchy"].get<bool>());
    EXPECT_EQ(Result(run, 7)["text"], "Starting a new game will delete all saves. Are you sure?");
    EXPECT_EQ(Result(run, 12)["value"], "777") << "the town started with the saved wallet";
}

TEST(StartMenuScenario, TheStoryResetScreenLeadsBackToTheMenu)
{
    const auto run = scenarios::RunScript("scene 3\n"
                                          "frames 1\n"
                                          "dump text_story_reset\n"
                                          "press BackToMenu\n"
                                          "frames 2\n"
                                          "dump Start_game\n",
                                          {"--seed", "1", "--lang", "ru"});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(Result(run, 3)["text"], "История начинается заново");
    EXPECT_TRUE(Result(run, 6)["active"].get<bool>()) << "the start menu is back";
}

} // namespace
