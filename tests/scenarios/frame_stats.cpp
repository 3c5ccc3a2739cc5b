// The frame figures as a tester reads them: the runner's stats command and the --stats lines.
#include "RunGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace
{
using scenarios::RunScript;

// ExpectSaneFigures looks each of these up in phasesMs and adds them up, so a name the runner
// doesn't print fails there, and a phase left out of this list goes unchecked.
const char* const kPhases[] = {"physics", "crowd", "game", "ui", "render"};

// Every field present and sane; the phases are shares of the frame, so together they fit in it.
void ExpectSaneFigures(const nlohmann::json& s)
{
    // A failed ASSERT here returns from this helper only; the calling test carries on with its own
    // checks.
    ASSERT_EQ(s["command"], "stats") << s.dump();
    EXPECT_GT(s["frames"].get<int>(), 0);
    EXPECT_GT(s["fps"].get<double>(), 0.0);
    const double mean = s["frameMs"]["mean"], worst = s["frameMs"]["worst"];
    EXPECT_GT(mean, 0.0);
    EXPECT_GE(worst, mean);
    // Two figures for one thing, held to one percent: a mean of 20 ms must come with 50 fps, give
    // or take 0.5.
    EXPECT_NEAR(s["fps"].get<double>(), 1000.0 / mean, 0.01 * s["fps"].get<double>());
    double phases = 0.0;
    for (const char* p : kPhases)
    {
        ASSERT_TRUE(s["phasesMs"].contains(p)) << p << " in " << s.dump();
        EXPECT_GE(s["phasesMs"][p].get<double>(), 0.0) << p;
        phases += s["phasesMs"][p].get<double>();
    }
    // The sum may fall short of the mean, since frame time outside the five phases is allowed; the
    // 0.1 percent is room for rounding.
    EXPECT_LE(phases, mean * 1.001) << "a phase counted twice: " << s.dump();
    // Shadow draws are counted within the total, so headless, where the total is 0, they must be 0
    // too.
    EXPECT_GE(s["drawCalls"].get<int>(), s["shadowDrawCalls"].get<int>());
    EXPECT_GE(s["triangles"].get<int>(), 0);
}

TEST(FrameStats, TheTownsSecondShowsItsPhases)
{
    // headless a second is 60 frames; the town's walkers, bodies and components all take time
    const auto run = RunScript("wait 2.5\nstats\n", {"--scene", "2", "--seed", "1"});
    ASSERT_EQ(run.status, 0) << run.out;
    const nlohmann::json& s = run.lines.back();
    ExpectSaneFigures(s);
    // The figures cover the last whole second, not the run: 2.5 s is 150 frames, yet 60 are
    // reported.
    EXPECT_EQ(s["frames"], 60);
    // ui and render are left out, as only zero or more is required of them without a window.
    for (const char* p : {"physics", "crowd", "game"})
        EXPECT_GT(s["phasesMs"][p].get<double>(), 0.0) << p;
    EXPECT_EQ(s["drawCalls"], 0) << "headless draws nothing";
}

TEST(FrameStats, BeforeTheFirstWholeSecondTheFramesSoFarAreShown)
{
    // Ten frames are a sixth of a headless second, so no whole second has closed yet.
    const auto run = RunScript("frames 10\nstats\n");
    ASSERT_EQ(run.status, 0) << run.out;
    ExpectSaneFigures(run.lines.back());
    EXPECT_LT(run.lines.back()["frames"].get<int>(), 60);
}

TEST(FrameStats, StatsTakesNothingAfterIt)
{
    const auto run = RunScript("stats now\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("\"error\""), std::string::npos) << run.out;
}

TEST(FrameStats, TheStatsFlagPrintsOneLineASecond)
{
    // Three whole seconds close in 3.5 s; the half left over at quit must print no line of its
    // own.
    const auto run = RunScript("wait 3.5\nquit\n", {"--stats"});
    ASSERT_EQ(run.status, 0) << run.out;
    std::istringstream out(run.out);
    int lines = 0;
    for (std::string line; std::getline(out, line);)
        if (line.rfind("stats: ", 0) == 0)
        {
            ++lines;
            for (const char* word : {" fps, frame ", " ms worst, ", " draw calls (", "physics ", "crowd ", "game ",
                                     "ui ", "render "})
                EXPECT_NE(line.find(word), std::string::npos) << word << " in " << line;
        }
    EXPECT_EQ(lines, 3) << run.out;
}

TEST(FrameStats, AWindowRunCountsWhatItDrew)
{
#ifdef KEL_SANITIZE
    GTEST_SKIP() << "the GL driver is out of the sanitizers' sight";
#endif
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const auto run = RunScript("wait 1.5\nstats\n", {"--window", "320x180"}, {}, false);
    ASSERT_EQ(run.status, 0) << run.out;
    ExpectSaneFigures(run.lines.back());
    // Window frames follow real time, so no exact count is expected, only that something was
    // drawn.
    EXPECT_GT(run.lines.back()["drawCalls"].get<int>(), 0);
    EXPECT_GT(run.lines.back()["triangles"].get<int>(), 0);
}

} // namespace
