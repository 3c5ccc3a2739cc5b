// Under a display: the logo and every menu panel in both languages, taken by the scenario runner
// in a window run of the built game and saved next to the build (startmenu_<lang>_<panel>.png)
// for a person to look at.
#include "BuildPaths.h"
#include "RunGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{

class StartMenuScreenshots : public testing::TestWithParam<const char*>
{
};

TEST_P(StartMenuScreenshots, TheLogoAndEveryPanel)
{
#ifdef KEL_SANITIZE
    GTEST_SKIP() << "the GL driver is out of the sanitizers' sight";
#endif
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const std::string lang = GetParam();
    const std::string stem = std::string(KEL_BINARY_DIR) + "/startmenu_" + lang + "_";
    const char* panels[] = {"logo", "main", "warning", "choice", "name", "name_error"};
    for (const char* p : panels)
        std::filesystem::remove(stem + p + ".png");
    const std::string script = "setpref int continue_save 1\n"
                               "wait 1.3\n"
                               "screenshot " +
                               stem +
                               "logo.png\n"
                               "wait 2.4\n"
                               "screenshot " +
                               stem +
                               "main.png\n"
                               "press ButtonNewGameWarning\n"
                               "frames 2\n"
                               "screenshot " +
                               stem +
                               "warning.png\n"
                               "press ButtonNewGame\n"
                               "wait 0.5\n"
                               "screenshot " +
                               stem +
                               "choice.png\n"
                               "press ButtonChoose_2\n"
                               "wait 2.5\n"
                               "screenshot " +
                               stem +
                               "name.png\n"
                               "type name_field Al\n"
                               "press ButtonStartGame\n"
                               "frames 2\n"
                               "screenshot " +
                               stem + "name_error.png\n";
    const auto run =
        scenarios::RunScript(script, {"--seed", "1", "--lang", lang, "--window", "1280x720"}, {}, false);
    ASSERT_EQ(run.status, 0) << run.out;
    for (const char* p : panels)
    {
        const std::string file = stem + p + ".png";
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        // a drawn scene with panels compresses far worse than a flat colour or an empty frame
        EXPECT_GT(std::filesystem::file_size(file), 30000u) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, StartMenuScreenshots, testing::Values("ru", "en"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
