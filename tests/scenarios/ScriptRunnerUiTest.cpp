// The runner's interface and input commands against a small HUD: they act as a finger or a key
// would, and refuse the way the interface refuses a player.
#include "PlayInProcess.h"

#include "platform/engine/Time.h"
#include "platform/ui/Factory.h"
#include "platform/ui/Input.h"

#include <gtest/gtest.h>

namespace
{
using engine::Vector2;
using scenarios::Played;

// What the game would see: clicks, presses and releases by frame, held keys, world touches.
struct Seen
{
    // Static, so that the callbacks and the watcher can write here without a pointer to the test,
    // and the values can be read once the play is over.
    static inline int clicks = 0;
    // Engine frame numbers; the tests compare the distance between them, not their absolute
    // values.
    static inline std::vector<long long> presses, releases, keyFrames;
    static inline float worldDragX = 0.0f, worldDragY = 0.0f;
    static inline bool dragOverUi = false;
    // The fields outlive each test in the process, so without this a later test would count the
    // events of an earlier one.
    static void Clear()
    {
        clicks = 0;
        presses.clear();
        releases.clear();
        keyFrames.clear();
        worldDragX = worldDragY = 0.0f;
        dragOverUi = false;
    }
};

// Samples the input in its Update and adds what it sees to Seen, standing in for game code that
// reads keys and touches directly.
class InputWatcher : public engine::Component
{
public:
    void Update() override
    {
        // Adds an entry for each update with W down, so the length of the list is the time held in
        // frames.
        if (ui::Input::isKeyDown(ui::Key::W)) Seen::keyFrames.push_back(engine::Time::frameCount());
        for (const ui::Touch& t : ui::Input::touches())
        {
            // Stays true once a touch has been over the interface, even if later frames are clear
            // of it.
            Seen::dragOverUi = Seen::dragOverUi || t.overUI;
            // Summing the movement of each frame gives the whole length of the drag at the end.
            Seen::worldDragX += t.deltaPosition.x;
            Seen::worldDragY += t.deltaPosition.y;
        }
    }
};

void BuildHud(engine::Scene& s)
{
    s.createObject("watcher")->addComponent<InputWatcher>();
    engine::GameObject* canvas = ui::CreateCanvas(s, "Canvas");
    ui::Button* quality =
        ui::CreateButton(*canvas, "button_quality_2", "High", {0, 1}, {40, -40}, {300, 120});
    quality->onClick.push_back([] { ++Seen::clicks; });
    ui::Button* gas = ui::CreateButton(*canvas, "button_gas", "Gas", {1, 0}, {-40, 40}, {200, 200});
    // Press and release are recorded apart, so the time between them can be measured.
    gas->onPress.push_back([] { Seen::presses.push_back(engine::Time::frameCount()); });
    gas->onRelease.push_back([] { Seen::releases.push_back(engine::Time::frameCount()); });
    ui::CreateText(*canvas, "text_money_ingame", "1500", {1, 1}, {-40, -40}, {300, 80}, 48.0f,
                   ui::Align::MiddleRight, ui::theme::kGold);
    ui::CreateInputField(*canvas, "InputName", "your name", {0.5f, 1}, {0, -200}, {600, 100}, 12);
    ui::CreateSlider(*canvas, "slider_volume", {0, 0}, {40, 40}, {500, 60}, 1.0f);
    engine::GameObject* panel =
        &ui::CreatePanel(*canvas, "ui_upgradepanel", {0.5f, 0.5f}, {0, 0}, {400, 300})->gameObject();
    ui::CreateButton(*panel, "ButtonChoose_1", "Choose", {0.5f, 0.5f}, {0, 0}, {200, 100});
    // Only the panel is switched off. The button inside it exists and can be found by path, which
    // lets a test tell "is hidden" from "no object".
    panel->setActive(false);
}

Played PlayHud(const std::string& script)
{
    Seen::Clear();
    return scenarios::Play(script, BuildHud);
}

TEST(RunnerUi, PressClicksAButtonOnce)
{
    const Played p = PlayHud("press button_quality_2\n");
    ASSERT_EQ(p.status, 0) << p.out;
    // PlayHud reset the counter, so 1 means the press neither missed nor clicked twice.
    EXPECT_EQ(Seen::clicks, 1);
    EXPECT_EQ(p.lines[0]["path"], "button_quality_2");
}

// A command the interface must turn down, with a part of the error it should give.
struct Refused
{
    const char* name;
    const char* script;
    const char* reason;
};

class UiRefusals : public testing::TestWithParam<Refused>
{
};

TEST_P(UiRefusals, StopTheScriptAtTheirLine)
{
    const Played p = PlayHud(std::string("frames 1\n") + GetParam().script);
    ASSERT_EQ(p.status, 2) << p.out;
    EXPECT_EQ(p.lines.back()["line"], 2) << p.out;
    EXPECT_NE(p.lines.back()["error"].get<std::string>().find(GetParam().reason), std::string::npos) << p.out;
}

// Apart from button_nowhere, the rows name objects that BuildHud makes, so they are refused for
// being hidden or of the wrong kind, not for being absent.
INSTANTIATE_TEST_SUITE_P(
    Runner, UiRefusals,
    testing::Values(Refused{"MissingButton", "press button_nowhere", "no object 'button_nowhere'"},
                    Refused{"HiddenButton", "press ui_upgradepanel/ButtonChoose_1", "is hidden"},
                    Refused{"NotAButton", "press text_money_ingame", "is not a button"},
                    Refused{"SliderIsNoField", "type slider_volume abc", "is not an input field"},
                    Refused{"ButtonIsNoSlider", "slide button_gas 0.5", "is not a slider"}),
    [](const auto& info) { return info.param.name; });

TEST(RunnerUi, HoldPressesForItsSecondsThenReleases)
{
    const Played p = PlayHud("hold button_gas 0.5\n");
    ASSERT_EQ(p.status, 0) << p.out;
    ASSERT_EQ(Seen::presses.size(), 1u);
    ASSERT_EQ(Seen::releases.size(), 1u);
    // Half a second at 60 frames a second is 30 frames.
    EXPECT_EQ(Seen::releases[0] - Seen::presses[0], 30);
    // The result carries the frame of the release, so a hold without & is reported when it ends,
    // not when it begins.
    EXPECT_EQ(p.lines[0]["frame"].get<long long>(), Seen::releases[0]);
}

TEST(RunnerUi, BackgroundHoldAndKeyRunTogether)
{
    // the pedal stays down while the key is held and the script waits
    const Played p = PlayHud("hold button_gas 1 &\n"
                             "key w 0.5\n"
                             "wait 1\n");
    ASSERT_EQ(p.status, 0) << p.out;
    ASSERT_EQ(Seen::presses.size(), 1u);
    ASSERT_EQ(Seen::releases.size(), 1u);
    EXPECT_EQ(Seen::releases[0] - Seen::presses[0], 60);
    ASSERT_FALSE(Seen::keyFrames.empty());
    EXPECT_EQ(Seen::keyFrames.size(), 30u); // W is down for half a second of frames
    // The & lets the script move on at once: W is first seen one frame after the pedal goes down,
    // not 60 frames later when it comes up.
    EXPECT_EQ(Seen::keyFrames.front(), Seen::presses[0] + 1);
}

TEST(RunnerUi, TypeSlideAndDumpShowWhatThePlayerSees)
{
    const Played p = PlayHud("type InputName Иван Петров\n"
                             "slide slider_volume 0.25\n"
                             "dump InputName\n"
                             "dump slider_volume\n"
                             "dump text_money_ingame\n");
    ASSERT_EQ(p.status, 0) << p.out;
    // Results 0 and 1 belong to type and slide, so the dumps start at 2.
    EXPECT_EQ(p.lines[2]["text"], "Иван Петров");
    // A quarter is exact in binary, so plain equality holds whether it is kept as a float or a
    // double.
    EXPECT_EQ(p.lines[3]["value"], 0.25);
    const auto& money = p.lines[4];
    EXPECT_EQ(money["text"], "1500");
    EXPECT_EQ(money["color"], nlohmann::json::parse("[1.0,0.76,0.2,1.0]"));
    // nlohmann compares numbers by value, so 1 here also matches a printed 1.0.
    EXPECT_EQ(money["scale"], nlohmann::json::parse("[1,1,1]"));
}

TEST(RunnerUi, DragMovesOneFingerOverTheWorld)
{
    // The two extra frames let the watcher update after the drag has ended, so late movement would
    // show up in the sums.
    const Played p = PlayHud("drag 300 -120 0.5\nframes 2\n");
    ASSERT_EQ(p.status, 0) << p.out;
    EXPECT_FALSE(Seen::dragOverUi);
    // The total is built from float steps added frame by frame, hence a tolerance in place of
    // equality.
    EXPECT_NEAR(Seen::worldDragX, 300.0f, 0.5f);
    EXPECT_NEAR(Seen::worldDragY, -120.0f, 0.5f);
}

} // namespace
