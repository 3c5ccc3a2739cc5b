// A window run that no draw may stall: the player gets in the car at its parking place and steps
// through every car camera view with the car facing each way (the bonnet view toward the station
// once froze the picture for minutes on a software rasterizer), then gets out and walks along the
// station platform. Each frame's result line is timed as it arrives; a normal frame takes well
// under a second even on a busy machine, a stalled pass takes a minute or more.
#include "BuildPaths.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr double kFloorSeconds = 2.5; // no frame of a normal run comes near this on its own
constexpr double kTimesTheMedian = 6.0;

struct TimedLine
{
    std::string text;
    double at; // seconds since the start
};

// kelmirad in a window with the script; each printed line with the moment it arrived.
std::vector<TimedLine> RunTimed(const std::string& script, int& status)
{
    const std::string dir = testing_support::FreshDir("frame-guard");
    const std::string file = dir + ".script";
    std::ofstream(file, std::ios::binary) << script;
    std::vector<std::string> args = {KEL_BINARY_DIR "/kelmirad",
                                     "--quiet",
                                     "--script",
                                     file,
                                     "--data-dir",
                                     dir,
                                     "--seed",
                                     "1",
                                     "--scene",
                                     "2",
                                     "--window",
                                     "1280x720"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<TimedLine> lines;
    int fds[2];
    if (pipe(fds) != 0) return lines;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string pending;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
    {
        const double at = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        pending.append(buf, static_cast<size_t>(n));
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
            lines.push_back({pending.substr(0, nl), at});
    }
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::error_code ec;
    std::filesystem::remove(file, ec);
    std::filesystem::remove_all(dir, ec);
    return lines;
}

TEST(FrameGuard, EveryCarViewAndThePlatformWalkDrawEachFrameInTime)
{
#ifdef KEL_SANITIZE
    GTEST_SKIP() << "the GL driver is out of the sanitizers' sight";
#endif
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    std::string script = "frames 20\n"
                         "teleport main_game_car 780.1 20.3 810.6 90\n"
                         "teleport main_character_man 780.4 21.0 812.6 180\n"
                         "wait 1\n"
                         "press getInVehicle\n"
                         "frames 10\n";
    for (const int yaw : {90, 270, 0, 180}) // east along the road, west to the station, north, south
    {
        script += "teleport main_game_car 780.1 20.6 810.6 " + std::to_string(yaw) + "\n";
        for (int view = 0; view < 4; ++view) // chase, bonnet, far chase, top; the camera key steps on
        {
            for (int f = 0; f < 6; ++f)
                script += "frames 1\n";
            script += "key c 0.02\n";
        }
    }
    // on foot in the car park, walking toward the camera with the station's ramp far behind the man
    script += "press GetOutVehicle\n"
              "frames 5\n"
              "teleport main_character_man 780.4 21.0 819 180\n"
              "frames 3\n"
              "key s 3 &\n";
    for (int f = 0; f < 40; ++f)
        script += "frames 1\n";
    script += "wait 3.2\n"
              "frames 5\n"
              "teleport main_character_man 650 23.0 940 0\n"
              "frames 3\n"
              "joystick 0 1 8 &\n";
    for (int f = 0; f < 60; ++f)
        script += "frames 1\n";
    script += "quit\n";

    int status = -1;
    const std::vector<TimedLine> lines = RunTimed(script, status);
    ASSERT_EQ(status, 0) << (lines.empty() ? std::string("no output") : lines.back().text);
    // seconds per frame of each "frames" step, from the arrival of its line and its frame number
    std::vector<std::pair<double, std::string>> perFrame;
    long long lastFrame = -1;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const nlohmann::json j = nlohmann::json::parse(lines[i].text, nullptr, false);
        if (!j.is_object() || !j.contains("frame")) continue;
        const long long frame = j["frame"].get<long long>();
        if (i > 0 && lastFrame >= 0 && j.value("command", "") == "frames" && frame > lastFrame)
            perFrame.push_back(
                {(lines[i].at - lines[i - 1].at) / static_cast<double>(frame - lastFrame), lines[i].text});
        lastFrame = frame;
    }
    ASSERT_GT(perFrame.size(), 150u);
    std::vector<double> sorted;
    for (const auto& p : perFrame)
        sorted.push_back(p.first);
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    // a busy machine slows every frame alike; a stalled pass slows the frames that see it many times over
    const double bound = std::max(kFloorSeconds, kTimesTheMedian * median);
    for (const auto& [took, line] : perFrame)
        EXPECT_LT(took, bound) << "a frame stalled (" << took << " s, the median " << median
                               << " s): " << line;
    std::printf("median frame %.3f s, slowest %.3f s, bound %.2f s\n", median, sorted.back(), bound);
}

} // namespace
