// The scenario runner as QA uses it: the built game, a script, a fresh data dir per run.
#include "BuildPaths.h"
#include "RunGame.h"

#include "ui/SaveTroubleNotice.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace
{
using scenarios::RunScript;

// A row of the table below: a script that must end the run with status 2, and what the last line
// of output must then say. Rows fall in two groups, faults found while the script is being read
// and faults found only when the command runs.
struct FailingScript
{
    const char* name;
    const char* script;
    // Counts from 1 and includes blank and comment lines: in MissingButton the press follows an
    // empty line and is reported at 3.
    int line;
    const char* message;  // a part of the error text
    bool caughtBeforeRun; // found when the script is read, so nothing ran
};

// Empty, because each row starts a run of its own and there is nothing to share or set up; the
// class only carries the row type for gtest.
class ScriptErrors : public testing::TestWithParam<FailingScript>
{
};

TEST_P(ScriptErrors, NameTheirLineAndExitWithStatus2)
{
    const FailingScript& f = GetParam();
    const auto run = RunScript(f.script);
    ASSERT_EQ(run.status, 2) << run.out;
    ASSERT_FALSE(run.lines.empty());
    // The error is looked for in the last line, since commands before it may have printed results
    // of their own. The check above matters because back() on an empty list is undefined.
    const auto& last = run.lines.back();
    // value() throws when called on JSON that is not an object, so the kind is settled first.
    ASSERT_TRUE(last.is_object()) << run.out;
    EXPECT_EQ(last.value("line", 0), f.line) << run.out;
    EXPECT_NE(last.value("error", std::string()).find(f.message), std::string::npos) << run.out;
    if (f.caughtBeforeRun)
    {
        EXPECT_EQ(run.lines.size(), 1u) << run.out;
    }
}

// The row names become test names, so they must stay unique and free of spaces. The numeric rows
// lie well past their limits: 3000000000 is above the int maximum of 2147483647, 1e39 is above the
// float maximum of about 3.4e38, and at 60 frames a second a day is only 5184000 frames.
INSTANTIATE_TEST_SUITE_P(
    Runner, ScriptErrors,
    testing::Values(
        FailingScript{"UnknownCommand", "wait 1\njump 3\n", 2, "unknown command 'jump'", true},
        FailingScript{"MissingButton", "frames 2\n\npress button_nowhere\n", 3, "no object 'button_nowhere'",
                      false},
        FailingScript{"MalformedNumber", "# seconds\nsetpref int a 1\nwait 2x\n", 3, "'2x'", true},
        FailingScript{"FractionForAnInt", "setpref int coins 1.5", 1, "'1.5'", true},
        FailingScript{"IntOutOfRange", "setpref int coins 3000000000", 1, "3000000000", true},
        FailingScript{"NegativeWait", "wait -1", 1, "negative", true},
        FailingScript{"FramesBeyondADay", "frames 999999999999", 1, "more than a day", true},
        FailingScript{"TeleportBeyondAFloat", "teleport Player 1 2 1e39", 1, "'1e39'", true},
        FailingScript{"FloatPrefBeyondAFloat", "setpref float k 1e39", 1, "'1e39'", true},
        FailingScript{"HeadingBeyondAFloat", "teleport Player 1 2 3 1e300", 1, "'1e300'", true},
        FailingScript{"UnclosedQuote", "frames 1\ntype field \"abc", 2, "quote", true},
        FailingScript{"ExtraWords", "dumpprefs now", 1, "dumpprefs", true},
        FailingScript{"UnknownKey", "key jump 1", 1, "unknown key 'jump'", true},
        FailingScript{"MissingObject", "dump nowhere/at_all", 1, "no object 'nowhere/at_all'", false},
        FailingScript{"MissingSharedValue", "shared Garage_controller.money", 1, "moneys", false},
        FailingScript{"LogLacksText", "expect-log no such line anywhere", 1, "no such line anywhere", false},
        FailingScript{"SceneNotInBuild", "scene 77", 1, "no scene with build index 77", false},
        FailingScript{"ScreenshotHeadless", "screenshot shot.png", 1, "window", false},
        FailingScript{"ScreenshotNotPng", "screenshot shot.jpg", 1, ".png", true},
        FailingScript{"StickBeyondItsRing", "joystick 0 1.5 0.5", 1, "-1..1", true},
        FailingScript{"HoldMissingButton", "hold button_gas 2 &", 1, "no object 'button_gas'", false}),
    [](const auto& info) { return info.param.name; });

// RunScript is given the text of a script, so a path with no file behind it needs the command line
// spelt out here.
TEST(Runner, UnreadableScriptExitsWithStatus2)
{
    const std::string dir = testing_support::FreshDir("scenario");
    std::vector<std::string> args = {
        KEL_BINARY_DIR "/kelmirad", "--headless", "--quiet", "--data-dir", dir, "--script",
        dir + "/missing.script"};
    std::string cmd;
    // popen hands the line to a shell, which splits on spaces; the quotes keep each argument in
    // one piece.
    for (const auto& a : args)
        cmd += "'" + a + "' ";
    // Only standard output comes back through the pipe and standard error is dropped, so the
    // message has to be printed on standard output to be found below.
    FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512] = {};
    // fread goes on until 511 bytes have come or the game closes its output; the string takes its
    // length from that count, not from a terminator.
    const std::string out(buf, fread(buf, 1, sizeof buf - 1, p));
    // pclose waits for the shell, whose status is that of the game it ran, and returns it in
    // wait() form, hence WEXITSTATUS below.
    const int st = pclose(p);
    EXPECT_EQ(WEXITSTATUS(st), 2);
    EXPECT_NE(out.find("cannot read the script"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

TEST(Runner, DumpprefsShowsEachValueWithItsKind)
{
    const auto run = RunScript("setpref int coins 250\n"
                               "setpref float volume 0.1\n"
                               "setpref string name Иван Петров\n"
                               "setpref string empty \"\"\n"
                               "setpref int coins -7\n" // the same key again: the newest value
                               "delpref nothing_here\n"
                               "dumpprefs\n");
    ASSERT_EQ(run.status, 0) << run.out;
    // Seven commands give seven results, and the count is asserted because the lines below are
    // picked by position.
    ASSERT_EQ(run.lines.size(), 7u) << run.out;
    // Deleting a key that was never set is a normal result with existed false, not an error that
    // would stop the script.
    EXPECT_FALSE(run.lines[5]["existed"].get<bool>());
    const auto& prefs = run.lines[6]["prefs"];
    // The list is ordered by key, not by when each was set: volume was set second and comes last.
    // An unquoted string keeps its inner space, and the float must print as 0.1, not as the longer
    // decimal that widening it to double would show.
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"key":"coins","kind":"int","value":-7},
        {"key":"empty","kind":"string","value":""},
        {"key":"name","kind":"string","value":"Иван Петров"},
        {"key":"volume","kind":"float","value":0.1}])");
    EXPECT_EQ(prefs, expected) << run.out;
}

TEST(Runner, SavedKeysOutliveTheRunAndDelprefRemovesThem)
{
    const std::string dir = testing_support::FreshDir("scenario-keep");
    // All three runs get the same directory, which is what carries the keys from one process to
    // the next.
    auto first = RunScript("setpref int moneys 900\nsetpref string lang en\nquit\n", {}, dir);
    ASSERT_EQ(first.status, 0) << first.out;
    auto second = RunScript("dumpprefs\ndelpref moneys\n", {}, dir);
    ASSERT_EQ(second.status, 0) << second.out;
    // dumpprefs comes before delpref in this script, so both keys are still there to be counted.
    EXPECT_EQ(second.lines[0]["prefs"].size(), 2u) << second.out;
    EXPECT_TRUE(second.lines[1]["existed"].get<bool>());
    // A third process shows that the removal reached the disk and not just the memory of the
    // second run.
    auto third = RunScript("dumpprefs\n", {}, dir);
    EXPECT_EQ(third.lines[0]["prefs"],
              nlohmann::json::parse(R"([{"key":"lang","kind":"string","value":"en"}])"))
        << third.out;
    std::filesystem::remove_all(dir);
}

TEST(Runner, SetprefOnAFullDiskIsAnErrorAndTheWalletSurvives)
{
    const std::string dir = testing_support::FreshDir("scenario-full");
    // The starting balance is saved with no limit in force, so there is a good store on disk for
    // the next run to read and fail to replace.
    ASSERT_EQ(RunScript("setpref int moneys_save 1000\n", {}, dir).status, 0);
    // The notice is dumped before the setpref, so its text cannot come from that command's
    // failure.
    const auto full = RunScript("dumpprefs\nframes 2\ndump text_save_trouble\nsetpref int moneys_save 5\n",
                                {"--lang", "en"}, dir, true, {},
                                []
                                {
                                    // every file the game would grow is full
                                    std::signal(SIGXFSZ, SIG_IGN);
                                    // With a soft limit of 0, a write that would extend a file
                                    // fails with an error. The signal is ignored above because its
                                    // default action would kill the process before the game could
                                    // report that error. Reading the limit first keeps the hard
                                    // limit as it was.
                                    rlimit limit{};
                                    getrlimit(RLIMIT_FSIZE, &limit);
                                    limit.rlim_cur = 0;
                                    setrlimit(RLIMIT_FSIZE, &limit);
                                });
    EXPECT_EQ(full.status, 2) << full.out;
    // The refused setpref prints its error as the fourth line, after three normal results.
    ASSERT_EQ(full.lines.size(), 4u) << full.out;
    EXPECT_EQ(full.lines[0]["prefs"][0]["value"], 1000) << "the full disk's store is still read";
    EXPECT_EQ(full.lines[2].value("text", std::string()), SaveTroubleNotice::Text(false)) << full.out;
    EXPECT_NE(full.lines[3].value("error", std::string()).find("could not be written"), std::string::npos)
        << full.out;
    // A run without the limit must find 1000: neither the refused 5 nor an empty store, so the
    // failed save did not damage the old one.
    const auto after = RunScript("dumpprefs\n", {}, dir);
    EXPECT_EQ(after.lines.at(0)["prefs"],
              nlohmann::json::parse(R"([{"key":"moneys_save","kind":"int","value":1000}])"))
        << after.out;
    std::filesystem::remove_all(dir);
}

TEST(Runner, CommandsRunOnTheFrameClock)
{
    // one result per command, in order; wait 2 spans 120 headless frames and frames N spans N
    const auto run = RunScript("dumpprefs\nwait 2\nframes 30\nwait 0\nscene 0\nframes 0\n");
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_EQ(run.lines.size(), 6u) << run.out;
    // Frames are compared with that of the first command, so the frame number at which a script
    // begins does not matter.
    const long long start = run.lines[0]["frame"];
    // Two seconds at 60 frames each make 120; the next 30 frames bring it to 150, and "wait 0"
    // adds none, so it reports 150 again.
    EXPECT_EQ(run.lines[1]["frame"].get<long long>() - start, 120);
    EXPECT_EQ(run.lines[2]["frame"].get<long long>() - start, 150);
    EXPECT_EQ(run.lines[3]["frame"].get<long long>() - start, 150);
    EXPECT_EQ(run.lines[4]["scene"], 0);
    EXPECT_EQ(run.lines[4]["frame"].get<long long>() - start, 151); // the switch ends the next frame
    // Results count from 0 and script lines from 1. The two stay in step because this script has
    // no blank or comment lines.
    for (size_t i = 0; i < run.lines.size(); ++i)
        EXPECT_EQ(run.lines[i]["line"], static_cast<int>(i) + 1);
}

TEST(Runner, QuitEndsTheScriptThere)
{
    const auto run = RunScript("frames 2\nquit\nsetpref int after_quit 1\n");
    ASSERT_EQ(run.status, 0) << run.out;
    // quit prints a result of its own, so there are two lines; a third would mean the setpref
    // after it had run.
    ASSERT_EQ(run.lines.size(), 2u) << run.out;
    EXPECT_EQ(run.lines[1]["command"], "quit");
}

TEST(Runner, ARunCutShortReportsWhereTheScriptStood)
{
    const auto run = RunScript("frames 1\nwait 5\ndumpprefs\n", {"--frames", "30"});
    // Status 1 marks a run that ended too early, as against 2 for a fault in the script itself.
    EXPECT_EQ(run.status, 1) << run.out;
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back()["line"], 2) << run.out;
    EXPECT_NE(run.lines.back()["error"].get<std::string>().find("ended before"), std::string::npos);
}

TEST(Runner, TwoHeadlessRunsWithOneSeedPrintTheSame)
{
    // the town with its traffic and camera, driven by a finger and the stick
    const std::string script = "setpref float speed 12.5\n"
                               "wait 0.5\n"
                               "log\n"
                               "scene 2\n"
                               "joystick 0 1 1 &\n"
                               "drag 200 -50 0.5\n"
                               "frames 40\n"
                               "dump \"Main Camera\"\n"
                               "dump button_garage_enter\n"
                               "dump text_money_ingame\n"
                               "shared Garage_controller.moneys\n"
                               "dumpprefs\n";
    const auto a = RunScript(script, {"--seed", "42"});
    const auto b = RunScript(script, {"--seed", "42"});
    ASSERT_EQ(a.status, 0) << a.out;
    // Two runs that both stopped early could also print the same, so the full count of twelve
    // results is checked before the comparison, the background joystick's included.
    EXPECT_EQ(a.lines.size(), 12u) << a.out;
    // The whole text is compared, so a difference in a frame number, a position or a sum of money
    // is enough to fail.
    EXPECT_EQ(a.out, b.out);
}

TEST(Runner, TheExampleScriptsRunToTheirEnd)
{
    // the README's examples: each runs headless without an error
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KEL_SOURCE_DIR "/content/scripts"))
    {
        // The folder also holds the .txt scripts that the drive and coin scenarios play; those are
        // passed over here.
        if (entry.path().extension() != ".script") continue;
        ++seen;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto run = RunScript(text, {"--seed", "1"});
        EXPECT_EQ(run.status, 0) << entry.path() << "\n" << run.out;
        for (const auto& l : run.lines)
            EXPECT_FALSE(l.contains("error")) << entry.path() << ": " << l.dump();
    }
    // With no matching file the loop would check nothing and the test would pass, so a minimum is
    // required.
    EXPECT_GE(seen, 2);
}

TEST(Runner, ScreenshotInAWindowRunWritesAPicture)
{
#ifdef KEL_SANITIZE
    GTEST_SKIP() << "the GL driver is out of the sanitizers' sight";
#endif
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const std::string dir = testing_support::FreshDir("scenario-shot");
    const std::string shot = dir + "/shot.png";
    const auto run = RunScript("frames 3\nscreenshot " + shot + "\n", {"--window", "320x180"}, dir, false);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.lines.back()["file"], shot);
    std::ifstream png(shot, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    // A PNG file begins with a non-letter byte followed by the letters PNG, hence the offset of 1.
    // If the file is missing, the buffer stays zeroed and the comparison fails.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::filesystem::remove_all(dir);
}

} // namespace

namespace
{
// The game's content copied, with one file spoilt by spoil(text).
std::string SpoiltContent(const std::string& file, const std::function<std::string(std::string)>& spoil)
{
    // The damage is done to a copy, so the source tree stays as it is. The caller owns the
    // returned directory and removes it.
    const std::string dir = testing_support::FreshDir("content");
    // The recursive option is needed for subfolders such as town, which a plain copy would leave
    // out.
    std::filesystem::copy(KEL_SOURCE_DIR "/content", dir, std::filesystem::copy_options::recursive);
    std::ifstream in(dir + "/" + file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The text is in memory by now, and the reader is closed before the same path is opened again
    // and truncated.
    in.close();
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the path is returned.
    std::ofstream(dir + "/" + file, std::ios::binary | std::ios::trunc) << spoil(text);
    return dir;
}

// Changes the first match only. When from is absent the text comes back as it was, so the strings
// in the cases below must match the content files to the space, or nothing is spoilt and the
// expected error does not come.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}
} // namespace

TEST(Runner, BadContentEndsTheRunWithOneMessageNamingTheFileAndKey)
{
    struct Case
    {
        const char* file;
        std::function<std::string(std::string)> spoil;
        const char* says;
    };
    // Four kinds of damage: a file cut in half is no longer JSON, a string stands where a number
    // belongs, a cell count is far too large, and a renamed key leaves the wanted one missing.
    const std::vector<Case> cases{
        {"town/places.json", [](std::string t) { return t.substr(0, t.size() / 2); },
         "places.json: not valid JSON"},
        {"town/layout.json",
         [](std::string t) { return Replaced(t, "\"road_width\": 10.0", "\"road_width\": \"wide\""); },
         "layout.json: road_width: a number is wanted, not a string"},
        {"town/layout.json", [](std::string t) { return Replaced(t, "[222, 222]", "[100000, 100000]"); },
         "layout.json: terrain.cells[0]"},
        {"town/placements.json", [](std::string t) { return Replaced(t, "\"coins\"", "\"coins_\""); },
         "placements.json: coins: missing"},
    };
    for (const Case& c : cases)
    {
        const std::string content = SpoiltContent(c.file, c.spoil);
        // The variable points the game at the spoilt copy, which has to stay on disk until the run
        // is over and is therefore removed at the end of the loop body.
        const auto run = RunScript("frames 2\n", {"--scene", "2"}, {}, true, {},
                                   [&] { setenv("KELMIRAD_CONTENT", content.c_str(), 1); });
        // The script is valid, so bad content gives status 1 and not the 2 of a script error.
        EXPECT_EQ(run.status, 1) << c.says << "\n" << run.out;
        // The error is the only line: "frames 2" must not have produced a result.
        ASSERT_EQ(run.lines.size(), 1u) << c.says << "\n" << run.out;
        EXPECT_NE(run.lines[0].value("error", std::string()).find(c.says), std::string::npos) << run.out;
        std::filesystem::remove_all(content);
    }
}

TEST(Runner, ScriptsThatCannotBeReadAreRefusedWithStatus2)
{
    const std::string dir = testing_support::FreshDir("scripts");
    const std::string big = dir + "/big.script";
    {
        // The inner block closes the stream, so the whole file is on disk before the game opens
        // it.
        std::ofstream out(big);
        // Each line is 9 bytes, so 120000 of them make 1080000, just over the 1048576 of 1 MiB.
        for (int i = 0; i < 120000; ++i)
            out << "frames 0\n";
    }
    const std::string fifo = dir + "/fifo.script";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case
    {
        std::string path;
        const char* says;
    };
    const std::vector<Case> cases{{dir, "is a directory"}, {big, "larger than 1 MiB"}};
    for (const Case& c : cases)
    {
        const std::string cmd = "'" KEL_BINARY_DIR "/kelmirad' --headless --quiet --data-dir '" + dir +
                                "/data' --script '" + c.path + "' 2>/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[512] = {};
        const std::string out(buf, fread(buf, 1, sizeof buf - 1, p));
        const int st = pclose(p);
        EXPECT_EQ(WEXITSTATUS(st), 2) << c.path;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }
    // a pipe nobody writes to: the run waits, and SIGTERM ends it (it looks for the signal every
    // tenth of a second; the deadline is generous so that a loaded sanitizer run does not miss it,
    // and a run that went on waiting is stopped)
    const pid_t pid = fork();
    // In the child, which becomes the game. Its output goes to /dev/null so that it does not mix
    // with the test's own.
    if (pid == 0)
    {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(KEL_BINARY_DIR "/kelmirad", "kelmirad", "--headless", "--quiet", "--data-dir",
              (dir + "/data").c_str(), "--script", fifo.c_str(), nullptr);
        // Reached only if execl fails. _exit skips the exit handlers and buffered output copied
        // from the test process, which would otherwise run or print twice.
        _exit(127);
    }
    usleep(300000);
    int st = 0;
    // With WNOHANG, 0 means the child is still running; its pid here would mean it had given up on
    // the pipe already.
    EXPECT_EQ(waitpid(pid, &st, WNOHANG), 0) << "the run waits for the pipe's writer";
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    pid_t ended = 0;
    // Polling every 20 ms keeps the deadline in force, where a blocking wait would hang the test
    // if the signal were ignored. The loop also stops on -1, which the check below reports.
    while ((ended = waitpid(pid, &st, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        usleep(20000);
    EXPECT_EQ(ended, pid) << "the run went on waiting for the pipe after SIGTERM";
    if (ended != pid)
    {
        // SIGKILL cannot be caught, so the blocking wait after it returns, and it also reaps the
        // child.
        kill(pid, SIGKILL);
        waitpid(pid, &st, 0);
    }
    std::filesystem::remove_all(dir);
}

TEST(Runner, SigtermEndsTheRunWithinASecondWhileTheTownLoads)
{
    const std::string dir = testing_support::FreshDir("sigterm"); // no walkable-mesh cache: a long load
    const pid_t pid = fork();
    if (pid == 0)
    {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(KEL_BINARY_DIR "/kelmirad", "kelmirad", "--headless", "--quiet", "--data-dir", dir.c_str(),
              "--scene", "2", "--frames", "5", nullptr);
        _exit(127);
    }
    // Gives the process 0.4 s to start up and get into the load before the signal arrives.
    usleep(400000);
    kill(pid, SIGTERM);
    const auto sent = std::chrono::steady_clock::now();
    int st = 0;
    // A blocking wait will do here, because "--frames 5" makes the run finite even if the signal
    // has no effect; the time check then fails.
    waitpid(pid, &st, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(1));
    std::filesystem::remove_all(dir);
}
