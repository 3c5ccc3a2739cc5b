// The scenario runner inside one process, against a small scene whose component counts the
// game's quit handling and saves on quit as the game's owners do.
#include "PlayInProcess.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/joystick/Joystick.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
using engine::Application;

// Plays short scripts through the scenario runner against a small scene and checks the exit
// status, the JSON results and what was saved. Keeper stands in for the game's owners: scripts
// call the operations it exposes in Awake, and on quit it counts the call and saves its coins,
// which the runner's helper reads back after the run. Results come one per command, so p.lines[n]
// belongs to the script's line n + 1. The log and the static records outlive a run, so tests that
// depend on them clear them first.
class Keeper : public engine::Component
{
public:
    // Static, because the count is read after the run, when no Keeper can be relied on to exist;
    // Play sets it back to 0.
    static inline int quits = 0;
    int coins = 0;

    void Awake() override
    {
        Expose("AddCoins", &Keeper::AddCoins);
        Expose("Say", &Keeper::Say);
        Expose("QuitGame", [] { Application::Quit(); });
        Expose("Chatter", &Keeper::Chatter);
        // 20 m/s is 72 km/h, which gives the teleport test a clearly moving body to bring to rest.
        Expose("PushCrate",
               [this]
               {
                   if (auto* crate = scene().findAny("crate"))
                       crate->getComponent<physics::Rigidbody>()->setVelocity({20, 0, 0});
               });
    }
    void AddCoins(int n) { coins += n; }
    void Say(std::string text) { engine::Debug::Log(text); }
    void Chatter(int lines)
    {
        for (int i = 0; i < lines; ++i)
            engine::Debug::Log("chatter " + std::to_string(i));
    }
    // Saves even when coins is 0, so a saved 0 still shows that the handler ran; the helper
    // reports -1 when the key is absent.
    void OnApplicationQuit() override
    {
        ++quits;
        engine::PlayerPrefs::SetInt("saved_coins", coins);
    }
};

// Each object serves a test: the wheel is a child, for paths and world poses, the crate is a body
// that can be pushed, and the panel is inactive, to show that hidden objects are found. The crate
// has no gravity, so its height changes only when something moves it.
void BuildTown(engine::Scene& s)
{
    s.createObject("keeper")->addComponent<Keeper>();
    engine::GameObject* car = s.createObject("car");
    car->transform().setPosition({10, 20, 30});
    engine::GameObject* wheel = s.createObject("wheel", &car->transform());
    wheel->transform().setLocalPosition({1, 0, 0});
    engine::GameObject* crate = s.createObject("crate");
    crate->transform().setPosition({0, 50, 0});
    crate->addComponent<physics::BoxCollider>();
    crate->addComponent<physics::Rigidbody>()->setUseGravity(false);
    engine::GameObject* hidden = s.createObject("ui_upgradepanel");
    hidden->setActive(false);
}

// Hides the two-argument scenarios::Play for the common case and resets the quit count, which
// would otherwise carry over from the test before.
scenarios::Played Play(const std::string& script)
{
    Keeper::quits = 0;
    return scenarios::Play(script, BuildTown);
}

struct Ending
{
    const char* name;
    const char* script;
    int status;
    int savedCoins; // what the quit handling saved
};

class RunEndings : public testing::TestWithParam<Ending>
{
};

TEST_P(RunEndings, CallTheGamesQuitHandlingOnce)
{
    const Ending& e = GetParam();
    const scenarios::Played p = Play(e.script);
    EXPECT_EQ(p.status, e.status) << p.out;
    EXPECT_EQ(Keeper::quits, 1) << p.out;
    EXPECT_EQ(p.savedCoins, e.savedCoins) << p.out;
}

// Status 0 is a finished script, 2 a script or command error, 1 a game that quit with commands
// left. In QuitCommand the second AddCoins must not run, so 5 is saved and not 10. CommandFails
// keeps the 5 from its first line, but ScriptDoesNotRead saves 0: the bad wait is found before any
// command runs.
INSTANTIATE_TEST_SUITE_P(
    Runner, RunEndings,
    testing::Values(Ending{"QuitCommand",
                           "call keeper Keeper AddCoins 5\nquit\ncall keeper Keeper AddCoins 5\n", 0, 5},
                    Ending{"ScriptRunsOut", "call keeper Keeper AddCoins 5\nframes 3\n", 0, 5},
                    Ending{"CommandFails", "call keeper Keeper AddCoins 5\ndump nowhere\n", 2, 5},
                    Ending{"ScriptDoesNotRead", "call keeper Keeper AddCoins 5\nwait soon\n", 2, 0},
                    Ending{"SceneNotBuilt", "call keeper Keeper AddCoins 5\nscene 9\n", 2, 5},
                    Ending{"GameQuitsFirst", "call keeper Keeper QuitGame\nwait 5\n", 1, 0}),
    [](const auto& info) { return info.param.name; });

struct BadCall
{
    const char* name;
    const char* script;
    const char* message;
};

class CallErrors : public testing::TestWithParam<BadCall>
{
};

TEST_P(CallErrors, NameWhatIsMissing)
{
    const scenarios::Played p = Play(GetParam().script);
    ASSERT_EQ(p.status, 2) << p.out;
    EXPECT_EQ(p.lines.back()["line"], 1) << p.out;
    // Looked for as a part of the error, so the expected text can stop early, as "(it has:
    // AddCoins" does before Keeper's other operations.
    EXPECT_NE(p.lines.back()["error"].get<std::string>().find(GetParam().message), std::string::npos)
        << p.out;
}

INSTANTIATE_TEST_SUITE_P(
    Runner, CallErrors,
    testing::Values(
        BadCall{"Object", "call nobody Keeper AddCoins 1", "no object 'nobody'"},
        BadCall{"Component", "call keeper Wallet AddCoins 1", "no component Wallet (it has: Keeper)"},
        BadCall{"Operation", "call keeper Keeper Spend 1", "no operation 'Spend' (it has: AddCoins"},
        BadCall{"MalformedArgument", "call keeper Keeper AddCoins lots", "argument 'lots'"},
        BadCall{"MissingArgument", "call keeper Keeper AddCoins", "wants an argument"}),
    [](const auto& info) { return info.param.name; });

TEST(RunnerInProcess, CallPassesItsArgumentAndTextKeepsItsSpaces)
{
    // The coins come to 40 - 15 = 25, which shows that a negative argument is read as a number;
    // the last command fails the run unless the spoken text reached the log whole.
    const scenarios::Played p = Play("call keeper Keeper AddCoins 40\n"
                                     "call keeper Keeper AddCoins -15\n"
                                     "call keeper Keeper Say the garage is open\n"
                                     "expect-log the garage is open\n");
    ASSERT_EQ(p.status, 0) << p.out;
    EXPECT_EQ(p.savedCoins, 25);
    EXPECT_EQ(p.lines[2]["argument"], "the garage is open");
}

TEST(RunnerInProcess, TeleportMovesTheObjectAndDumpReadsTheWorldPose)
{
    // The numbers are x, y, z and then a heading in degrees, which may be left out, as it is for
    // the panel.
    const scenarios::Played p = Play("teleport car 100 21.5 -40 90\n"
                                     "dump car/wheel\n"
                                     "teleport ui_upgradepanel 1 2 3\n"
                                     "dump ui_upgradepanel\n");
    ASSERT_EQ(p.status, 0) << p.out;
    const auto& wheel = p.lines[1];
    EXPECT_EQ(wheel["path"], "car/wheel");
    EXPECT_TRUE(wheel["active"].get<bool>());
    // the wheel sits 1 m along the car's right, which now points along -z
    EXPECT_NEAR(wheel["position"][0].get<double>(), 100.0, 1e-4);
    EXPECT_NEAR(wheel["position"][1].get<double>(), 21.5, 1e-4);
    EXPECT_NEAR(wheel["position"][2].get<double>(), -41.0, 1e-4);
    EXPECT_NEAR(wheel["heading"].get<double>(), 90.0, 1e-3);
    const auto& panel = p.lines[3];
    EXPECT_FALSE(panel["active"].get<bool>()); // hidden objects are found too
    // nlohmann::json compares integers and floating-point numbers by value, so a position of 1.0,
    // 2.0, 3.0 equals the parsed integers.
    EXPECT_EQ(panel["position"], nlohmann::json::parse("[1,2,3]"));
}

TEST(RunnerInProcess, ATeleportedBodyArrivesAtRest)
{
    // Reset by hand, because this test calls scenarios::Play directly and not the wrapper that
    // does it.
    Keeper::quits = 0;
    const scenarios::Played moved = scenarios::Play("frames 2\n"
                                                    "call keeper Keeper PushCrate\n"
                                                    "frames 5\n"
                                                    "dump crate\n"
                                                    "teleport crate 5 60 5 180\n"
                                                    "frames 5\n"
                                                    "dump crate\n",
                                                    BuildTown);
    ASSERT_EQ(moved.status, 0) << moved.out;
    EXPECT_GT(moved.lines[3]["speedKmh"].get<double>(), 30.0) << moved.out;
    const auto& after = moved.lines[6];
    // Five frames have run since the teleport. Had the body kept its 20 m/s it would have gone 20
    // * 5/60, about 1.67 m, so the position checks below would fail as well.
    EXPECT_LT(after["speedKmh"].get<double>(), 0.01) << moved.out;
    EXPECT_NEAR(after["position"][0].get<double>(), 5.0, 1e-3);
    EXPECT_NEAR(after["position"][1].get<double>(), 60.0, 1e-3);
    EXPECT_NEAR(after["heading"].get<double>(), 180.0, 1e-2);
}

TEST(RunnerInProcess, LogKeepsItsOwnPlaceAndLeavesTheGamesLines)
{
    engine::Debug::TakeNewLines(); // whatever earlier tests left
    const scenarios::Played p = Play("call keeper Keeper Say first words\n"
                                     "log\n"
                                     "call keeper Keeper Say second words\n"
                                     "log\n");
    ASSERT_EQ(p.status, 0) << p.out;
    const std::string firstLog = p.lines[1]["lines"].dump();
    const std::string secondLog = p.lines[3]["lines"].dump();
    EXPECT_NE(firstLog.find("first words"), std::string::npos);
    EXPECT_EQ(firstLog.find("second words"), std::string::npos);
    // The whole array is compared, so a second log that repeated the first words would fail.
    EXPECT_EQ(secondLog, R"(["second words"])");
    // the game's own reader still gets every line
    const auto game = engine::Debug::TakeNewLines();
    // Searched for and not compared as a whole, since the run may have logged lines of its own.
    EXPECT_NE(std::find(game.begin(), game.end(), "first words"), game.end());
    EXPECT_NE(std::find(game.begin(), game.end(), "second words"), game.end());
}

TEST(RunnerInProcess, LogSkipsWhatTheLogNoLongerHolds)
{
    // the log keeps its newest lines only; a long quiet stretch between two `log`s still reads
    const scenarios::Played p = Play("log\ncall keeper Keeper Chatter 25000\nlog\n");
    // Only the start of the output is printed on failure, as it can hold thousands of log lines.
    ASSERT_EQ(p.status, 0) << p.out.substr(0, 400);
    const auto& lines = p.lines[2]["lines"];
    ASSERT_FALSE(lines.empty());
    EXPECT_LT(lines.size(), 25000u);
    EXPECT_EQ(lines.back(), "chatter 24999");
    // The kept lines must be the newest ones without a gap: if 10000 were held, the first would be
    // "chatter 15000" and the last "chatter 24999".
    EXPECT_EQ(lines.front(), "chatter " + std::to_string(25000 - lines.size()));
}

// Records each change of the scripted thumb, as the car controller would read it in Update.
class StickWatcher : public engine::Component
{
public:
    struct Move
    {
        long long frame;
        engine::Vector2 axes;
    };
    // Static, so the moves can be read after the run; the test clears them before it starts.
    static inline std::vector<Move> moves;
    void Update() override
    {
        const engine::Vector2 now = joystick::Joystick::injected();
        // The first Update is recorded whatever it reads, even a stick at rest, and after that
        // only changes are, so the number of entries is the number of distinct states seen in
        // turn.
        if (moves.empty() || moves.back().axes != now) moves.push_back({engine::Time::frameCount(), now});
    }
};

TEST(RunnerInProcess, TimedInputsHoldForTheirSecondsAndMayRunInTheBackground)
{
    // Registered ahead of Play, which itself registers only scene 0; the script's first command
    // then switches to this one.
    Application::RegisterScene(1, [](engine::Scene& s)
                               { s.createObject("stick")->addComponent<StickWatcher>(); });
    StickWatcher::moves.clear();
    const scenarios::Played p =
        Play("scene 1\n"
             "joystick 0.5 -0.5 1 &\n" // let go 60 frames later, while the script goes on
             "frames 30\n"
             "joystick 1 0 0.5\n" // one thumb on the stick: this push takes over
             "wait 1\n");
    ASSERT_EQ(p.status, 0) << p.out;
    // One result for each of the five commands: the background push reports once, and its end adds
    // no line.
    ASSERT_EQ(p.lines.size(), 5u) << p.out;
    EXPECT_TRUE(p.lines[1]["background"].get<bool>());
    const long long start = p.lines[1]["frame"];
    // The 30 frames of waiting and the 30 frames of the 0.5 s push make 60; had the background
    // push blocked as well, it would be 120.
    EXPECT_EQ(p.lines[3]["frame"].get<long long>() - start, 60); // the blocking push took 30 frames
    const auto& m = StickWatcher::moves;
    // Three states: first push, second push, rest. A let-go between the pushes would add an entry,
    // and the closing wait leaves 60 more frames in which a late change would show.
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].frame - start, 1); // the frame after the command sees the thumb
    EXPECT_EQ(m[0].axes, engine::Vector2(0.5f, -0.5f));
    EXPECT_EQ(m[1].frame - start, 31);
    EXPECT_EQ(m[1].axes, engine::Vector2(1.0f, 0.0f));
    EXPECT_EQ(m[2].frame - start, 61); // one let-go, when the second push ends
    EXPECT_EQ(m[2].axes, engine::Vector2(0.0f));
}

} // namespace
