// The story's cutscenes through the scenario runner: played by key from a script (the arrival in
// Russian to its end, the townsman's yard in English skipped with a held key, an unknown key's error
// line), and, under a display, pictures of three moments with their subtitles in both languages
// (cutscene_<moment>_<language>.png next to the build).
#include "RunGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{

std::string ReadScript(const char* name)
{
    std::ifstream in(std::string(KEL_SOURCE_DIR "/content/scripts/") + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StoryCutscenesScript, PlaysByKeyEndsBringsTheGameBackAndSkipsOnAHeldKey)
{
    const auto run = scenarios::RunScript(ReadScript("story_cutscenes.txt"), {"--seed", "1"});
    ASSERT_EQ(run.status, 0) << run.out;
    std::vector<nlohmann::json> shared, dumps;
    for (const auto& l : run.lines)
    {
        ASSERT_FALSE(l.contains("error")) << l.dump();
        if (l.value("command", "") == "shared") shared.push_back(l);
        if (l.value("command", "") == "dump") dumps.push_back(l);
    }
    ASSERT_EQ(shared.size(), 3u) << run.out;
    EXPECT_EQ(shared[0]["value"], "set");
    EXPECT_EQ(shared[1]["value"], "null") << "the arrival has ended by itself";
    EXPECT_EQ(shared[2]["value"], "null") << "the yard was skipped";
    ASSERT_EQ(dumps.size(), 4u) << run.out;
    EXPECT_NE(dumps[0]["text"].get<std::string>().find("Ну вот я и приехал."), std::string::npos) << dumps[0];
    EXPECT_FALSE(dumps[2]["active"].get<bool>()) << "the subtitles are hidden after the cutscene";
    EXPECT_NE(dumps[3]["text"].get<std::string>().find("Taras: Ah, there you are"), std::string::npos)
        << dumps[3];
}

TEST(StoryCutscenesScreenshots, ThreeMomentsWithSubtitlesInBothLanguages)
{
#ifdef KEL_SANITIZE
    GTEST_SKIP() << "the GL driver is out of the sanitizers' sight";
#endif
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const std::string stem = std::string(KEL_BINARY_DIR) + "/cutscene_";
    // each moment late in its line's time on screen, so that a slow software renderer still shows
    // the whole line: the Russian line first, then the next line in English
    const char* shots[] = {"arrival_ru", "arrival_en", "taras_ru", "taras_en", "bus_stop_ru", "bus_stop_en"};
    for (const char* s : shots)
        std::filesystem::remove(stem + s + ".png");
    // low quality in a small window: the software renderer plays the minute of cutscenes quickly
    // enough beside the other window tests
    const std::string script = "setpref int GameQuality 2\n"
                               "setpref int intro_mission 1\n"
                               "setpref int missioncounter 3\n"
                               "setpref int sexual_character 1\n"
                               "setpref float language 1\n"
                               "scene 2\n"
                               "wait 1\n"
                               "call CutsceneManager CutsceneManager StartCutscene Cut_scene_01M\n"
                               "wait 12.2\n"
                               "screenshot " +
                               stem +
                               "arrival_ru.png\n"
                               "setpref float language 0\n"
                               "wait 5.8\n"
                               "screenshot " +
                               stem +
                               "arrival_en.png\n"
                               "setpref float language 1\n"
                               "call CutsceneManager CutsceneManager StartCutscene Cut_scene_06M_mission_01\n"
                               "wait 5.7\n"
                               "screenshot " +
                               stem +
                               "taras_ru.png\n"
                               "setpref float language 0\n"
                               "wait 14.8\n"
                               "screenshot " +
                               stem +
                               "taras_en.png\n"
                               "setpref float language 1\n"
                               "call CutsceneManager CutsceneManager StartCutscene Cut_scene_03\xD0\x9CW\n"
                               "wait 15.9\n"
                               "screenshot " +
                               stem +
                               "bus_stop_ru.png\n"
                               "setpref float language 0\n"
                               "wait 5.1\n"
                               "screenshot " +
                               stem + "bus_stop_en.png\n";
    const auto run = scenarios::RunScript(script, {"--seed", "1", "--window", "960x540"}, {}, false);
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& l : run.lines)
        ASSERT_FALSE(l.contains("error")) << l.dump();
    for (const char* s : shots)
    {
        const std::string file = stem + s + ".png";
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_GT(std::filesystem::file_size(file), 30000u) << file;
    }
}

} // namespace
