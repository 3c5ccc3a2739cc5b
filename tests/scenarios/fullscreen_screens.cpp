// Fullscreen on screens larger than the window: the game draws the whole screen (the HUD's
// top-right controls included), F11 goes back to the window and into fullscreen again, each
// time with the picture, the viewport and the screenshots at the window's real size. Each run has
// a screen of its own (xvfb-run); the pictures are saved next to the build for a person to look at.
#include "BuildPaths.h"
#include "RunGame.h"

#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{

struct Png
{
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    explicit Png(const std::string& file)
    {
        int n = 0;
        if (unsigned char* d = stbi_load(file.c_str(), &w, &h, &n, 4))
        {
            px.assign(d, d + static_cast<size_t>(w) * h * 4);
            stbi_image_free(d);
        }
    }
    // Pixels in the box (from the top left) that are not black: the empty part of a picture drawn
    // for a bigger window than the real one reads back black.
    double litShare(int x0, int y0, int x1, int y1) const
    {
        int lit = 0, all = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x, ++all)
            {
                const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                lit += p[0] + p[1] + p[2] > 30;
            }
        return all ? static_cast<double>(lit) / all : 0.0;
    }
    // Strongly blue pixels (the garage button) in the box.
    int blue(int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
            {
                const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                n += p[2] > 200 && p[0] < 120 && p[1] > 100 && p[1] < 200;
            }
        return n;
    }
};

class Fullscreen : public testing::TestWithParam<std::pair<int, int>>
{
};

TEST_P(Fullscreen, DrawsTheWholeScreenAndF11GoesToTheWindowAndBack)
{
#ifdef KEL_SANITIZE
    GTEST_SKIP() << "the GL driver is out of the sanitizers' sight";
#endif
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    const auto [sw, sh] = GetParam();
    const std::string size = std::to_string(sw) + "x" + std::to_string(sh);
    const std::string stem = std::string(KEL_BINARY_DIR) + "/fullscreen_" + size + "_";
    for (const char* p : {"full", "window", "again"})
        std::filesystem::remove(stem + p + ".png");
    const std::string script = "frames 20\n"
                               "screenshot " +
                               stem +
                               "full.png\n"
                               "key f11 0.05\n"
                               "frames 10\n"
                               "screenshot " +
                               stem +
                               "window.png\n"
                               "key f11 0.05\n"
                               "frames 10\n"
                               "screenshot " +
                               stem + "again.png\n";
    const auto run =
        scenarios::RunScript(script, {"--seed", "1", "--scene", "2", "--fullscreen", "--window", "1280x720"},
                             {}, false, {"xvfb-run", "-a", "-s", "-screen 0 " + size + "x24 -nolisten tcp"});
    ASSERT_EQ(run.status, 0) << run.out;

    for (const char* p : {"full", "again"})
    {
        const Png shot(stem + p + ".png");
        ASSERT_EQ(shot.w, sw) << p;
        ASSERT_EQ(shot.h, sh) << p;
        // the town fills the screen, its top-right quarter too, where the garage button is
        EXPECT_GT(shot.litShare(0, 0, sw, sh), 0.97) << p;
        EXPECT_GT(shot.litShare(sw / 2, 0, sw, sh / 2), 0.97) << p;
        EXPECT_GT(shot.blue(sw - sw / 6, 0, sw, sh / 5), 200) << p << ": the garage button, top right";
    }
    const Png window(stem + "window.png");
    EXPECT_EQ(window.w, 1280);
    EXPECT_EQ(window.h, 720);
    EXPECT_GT(window.litShare(0, 0, window.w, window.h), 0.97);
    EXPECT_GT(window.blue(1280 - 213, 0, 1280, 144), 200) << "the garage button in the window";
}

INSTANTIATE_TEST_SUITE_P(Screens, Fullscreen, testing::Values(std::pair{1600, 900}, std::pair{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

} // namespace
