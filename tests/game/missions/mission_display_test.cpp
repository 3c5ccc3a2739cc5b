// The mission display on a bare HUD built by the town's own wiring step: the opening with its bell,
// the automatic fold to a tab, the two buttons, the completion panel with its rewards and title,
// and, in the wired town, the garage hiding the panel and stretching it open again.
#include "missions/Mission_controller.h"
#include "missions/mission_ui_controller.h"
#include "scenes/town/TownData.h"
#include "scenes/town/TownWiring.h"
#include "scenes/wiring/MissionDisplay.h"
#include "support/WiredTown.h"

#include "garage/Garage_controller.h"
#include "state/SavedKeys.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Automation.h"
#include "platform/ui/Factory.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace
{
using engine::GameObject;
using engine::PlayerPrefs;
using D = mission_ui_controller;

// Counts the bells rung since the last call.
int Bells()
{
    // Reading the new log lines also uses them up, those about other things included. A bare call
    // is therefore enough to set the count back to zero.
    int n = 0;
    for (const std::string& line : engine::Debug::TakeNewLines())
        n += line.find("Bell Sound !") != std::string::npos;
    return n;
}

bool Shown(const engine::Ref<GameObject>& o)
{
    // A null reference counts as hidden, and so does an object that is on itself but lies under
    // one that is switched off.
    return o && o->activeInHierarchy();
}
float Across(const engine::Ref<GameObject>& o)
{
    // The panels open and fold by their horizontal scale alone: 0 is closed, 1 fully open, and
    // kFoldedScale the tab.
    return o->transform().localScale().x;
}

// A HUD canvas with the "MissionsUI" layer and nothing else, wired by the town's step, with the
// mission running as the mission controller runs one (its flag and the display's).
class Display : public ::testing::Test
{
protected:
    std::unique_ptr<testing_support::TestApp> app;
    D* d = nullptr;
    town::TownData data;

    // The empty braces make an empty function, which start() tests before calling.
    void SetUp() override { start({}); }
    void start(const std::function<void()>& prefs)
    {
        // The old app is destroyed first. The assignment alone would build the new one while the
        // old still existed.
        app.reset();
        app = std::make_unique<testing_support::TestApp>(
            [this, prefs](engine::Scene& s)
            {
                // Saved values are written before the display is wired, so they are already there
                // when it is created.
                if (prefs) prefs();
                town::TownParts t{s, data, {}};
                t.hud.canvas = ui::CreateCanvas(s, "HUD", 0, 0.5f);
                t.hud.missionsUi = ui::CreateRect(*t.hud.canvas, "MissionsUI", {0, 0}, {0, 0}, {1920, 1080});
                ASSERT_TRUE(wiring::WireMissionDisplay(t));
            },
            "mission-display");
        d = app->scene().findAny("MissionsUI")->getComponent<D>();
        ASSERT_NE(d, nullptr);
        // The wallet is static and outlives the app, so rewards paid in one test would be carried
        // into the next.
        Garage_controller::moneys = 0;
        Garage_controller::gold_parts = 0;
        app->frames(1);
        // Throws away what the creation logged, so that Bells() starts from zero.
        engine::Debug::TakeNewLines();
    }
    // The mission flag is static as well; the display's own flag goes with the app.
    void TearDown() override { Mission_controller::MissionActive = false; }

    // Both flags have to be up before the call, because the display opens nothing while no mission
    // is running.
    void beginMission()
    {
        Mission_controller::MissionActive = true;
        d->active_mission = true;
        d->ShowMissionMainPanel();
    }
    // Names the clip now set on the display's audio source, or an empty string when there is none.
    // It tells which sound was chosen last, not whether it is still playing.
    std::string clip() const
    {
        const audio::Clip& c = d->gameObject().getComponent<audio::AudioSource>()->clip();
        return c ? c->name() : "";
    }
    // Open, then folded by the countdown.
    void foldByItself()
    {
        beginMission();
        // The countdown runs from the opening and the folding takes about 0.2 s more, so 0.6 s
        // leaves room to spare.
        app->seconds(d->hide_time + 0.6f);
        ASSERT_FLOAT_EQ(Across(d->MissionPanel), D::kFoldedScale);
        // Uses up the opening's bell, so that the caller counts its own.
        engine::Debug::TakeNewLines();
    }
};

TEST_F(Display, AtTheStartEverythingWaitsHidden)
{
    EXPECT_FALSE(Shown(d->MissionMainPanel));
    EXPECT_FALSE(Shown(d->MissionCompletePanel));
    EXPECT_FLOAT_EQ(d->hide_time, wiring::kMissionPanelHideTime);
    d->ShowMissionMainPanel(); // no mission running: nothing opens
    d->ShowMissionMainPanel_fromGarage();
    // Longer than the second of waiting plus the stretch, so an opening that was merely delayed
    // would have shown itself.
    app->seconds(2.0f);
    EXPECT_FALSE(Shown(d->MissionMainPanel));
    EXPECT_EQ(Bells(), 0);
}

// The panel is switched on at once but with no width. Its clock then runs: a wait of 1 s, the
// stretch with the bell, the countdown to hide_time, and the fold.
TEST_F(Display, AMissionStartStretchesThePanelOpenAfterASecondWithOneBellThenFoldsIt)
{
    beginMission();
    EXPECT_TRUE(Shown(d->MissionMainPanel));
    EXPECT_FLOAT_EQ(Across(d->MissionMainPanel), 0.0f);
    EXPECT_TRUE(Shown(d->Button_hide));
    EXPECT_FALSE(Shown(d->Button_show));
    app->seconds(0.9f);
    EXPECT_FLOAT_EQ(Across(d->MissionMainPanel), 0.0f) << "still waiting out its second";
    EXPECT_EQ(Bells(), 0);
    // 0.9 + 0.45 = 1.35 s since the start, against about 1.17 s for the wait and the stretch.
    app->seconds(0.45f); // the stretch takes about a sixth of a second
    EXPECT_FLOAT_EQ(Across(d->MissionMainPanel), 1.0f);
    EXPECT_EQ(Bells(), 1);
    EXPECT_EQ(clip(), "prompt_bell");
    EXPECT_FLOAT_EQ(Across(d->MissionPanel), 1.0f);
    EXPECT_EQ(d->MissionMainPanel->transform().localScale().y, 1.0f) << "only the width changes";

    // 1.35 s are already spent, so this stops 0.2 s before hide_time, counted from the opening.
    app->seconds(d->hide_time - 1.35f - 0.2f);
    EXPECT_FLOAT_EQ(Across(d->MissionPanel), 1.0f) << "still open just before hide_time";
    EXPECT_TRUE(Shown(d->MissionText));
    // Now 0.4 s past hide_time, about twice what the fold needs.
    app->seconds(0.6f); // folding takes about a fifth of a second
    EXPECT_FLOAT_EQ(Across(d->MissionPanel), D::kFoldedScale);
    EXPECT_EQ(d->MissionPanel->transform().localScale().y, 1.0f);
    EXPECT_FALSE(Shown(d->MissionName));
    EXPECT_FALSE(Shown(d->MissionText));
    EXPECT_TRUE(Shown(d->Button_show));
    EXPECT_FALSE(Shown(d->Button_hide));
    // The opening's bell was used up by the count above, so this covers the fold alone: it is
    // silent.
    EXPECT_EQ(Bells(), 0);
}

// Two widths are at work here: the opening stretches MissionMainPanel, while the tab is the folded
// MissionPanel inside the display. A new opening changes the first and leaves the second as it
// was.
TEST_F(Display, AFoldedTabStaysATabWithItsCountdownFrozenUntilAButtonUnfoldsIt)
{
    foldByItself();
    app->seconds(2.0f * d->hide_time);
    EXPECT_FLOAT_EQ(Across(d->MissionPanel), D::kFoldedScale) << "never folds further";
    // The timer stops exactly at its limit instead of running on, so the wait above adds nothing
    // to it.
    EXPECT_FLOAT_EQ(d->hide_timer, d->hide_time) << "the countdown is frozen while folded";

    d->ShowMissionMainPanel(); // the next mission's opening
    app->seconds(2.0f * d->hide_time);
    EXPECT_FLOAT_EQ(Across(d->MissionPanel), D::kFoldedScale) << "the opening does not unfold the tab";
    EXPECT_FLOAT_EQ(d->hide_timer, d->hide_time);
    // The opening sets the buttons as for an open panel, although the tab is still folded.
    EXPECT_TRUE(Shown(d->Button_hide));
    EXPECT_FALSE(Shown(d->Button_show));
    EXPECT_FALSE(Shown(d->MissionText));
    EXPECT_EQ(Bells(), 1) << "the opening's bell";

    d->ShowMissionPanel();
    EXPECT_EQ(clip(), "button_click");
    // While the panel is moving neither button is shown; the right one comes back when the
    // movement is over.
    EXPECT_FALSE(Shown(d->Button_hide));
    app->seconds(0.45f); // unfolding takes about 0.3 s
    EXPECT_FLOAT_EQ(Across(d->MissionPanel), 1.0f);
    EXPECT_TRUE(Shown(d->MissionName));
    EXPECT_TRUE(Shown(d->MissionText));
    EXPECT_TRUE(Shown(d->Button_hide));
    EXPECT_FALSE(Shown(d->Button_show));
    // The countdown starts afresh after unfolding, so a full hide_time passes before the panel
    // folds again.
    app->seconds(d->hide_time + 0.5f);
    EXPECT_FLOAT_EQ(Across(d->MissionPanel), D::kFoldedScale) << "the countdown runs again once open";
}

// The same movement has two voices: the player's buttons click, while a mission script that
// unfolds the panel rings the bell to draw attention.
TEST_F(Display, TheFoldButtonClicksAndTheScriptsUnfoldWithTheBell)
{
    beginMission();
    app->seconds(1.5f);
    // Drops the opening's bell from the count.
    Bells();
    d->HideMissionPanel();
    EXPECT_EQ(clip(), "button_click");
    EXPECT_FALSE(Shown(d->Button_show));
    EXPECT_FALSE(Shown(d->Button_hide));
    app->seconds(0.4f);
    EXPECT_FLOAT_EQ(Across(d->MissionPanel), D::kFoldedScale);
    EXPECT_TRUE(Shown(d->Button_show));

    d->ShowMissionPanel_promtSound(); // a mission script with a new task
    // Two frames are enough here: this bell rings at once, unlike the opening's, which waits a
    // second.
    app->frames(2);
    EXPECT_EQ(Bells(), 1);
    EXPECT_EQ(clip(), "prompt_bell");
    app->seconds(0.45f);
    EXPECT_FLOAT_EQ(Across(d->MissionPanel), 1.0f);
}

TEST_F(Display, LeavingAMissionFreezesThePanelWhereItIs)
{
    beginMission();
    // The stretch runs from 1.0 s to about 1.17 s, so 1.1 s falls inside it.
    app->seconds(1.1f); // mid-stretch
    const float width = Across(d->MissionMainPanel);
    ASSERT_GT(width, 0.0f);
    ASSERT_LT(width, 1.0f);
    // Only the display's own flag is dropped and MissionActive stays true, which shows that the
    // movement depends on active_mission.
    d->active_mission = false;
    app->seconds(d->hide_time + 1.0f);
    EXPECT_FLOAT_EQ(Across(d->MissionMainPanel), width);
    // The countdown stands still too: hide_time has passed and the panel has not folded.
    EXPECT_FLOAT_EQ(Across(d->MissionPanel), 1.0f);
}

// The opposite of the freeze above: the completion panel must go on counting although
// active_mission is false, or it would stay on the screen for good.
TEST_F(Display, TheCompletionPanelLeavesFiveSecondsAfterItAppearedThoughTheMissionEndedThen)
{
    beginMission();
    app->seconds(1.5f);
    d->ShowCompleteMission(300, 1);
    // The sound is a call of its own, separate from showing the panel.
    d->MissionComplete_Sound();
    EXPECT_EQ(clip(), "mission_complete");
    Mission_controller::MissionActive = false; // the mission ends in the same moment
    d->active_mission = false;
    d->HideMissionMainPanel();
    app->frames(2);
    EXPECT_TRUE(Shown(d->MissionCompletePanel));
    EXPECT_FALSE(Shown(d->MissionMainPanel));
    // 4.7 s and then 0.4 s more put the two checks on either side of the five seconds.
    app->seconds(4.7f);
    EXPECT_TRUE(Shown(d->MissionCompletePanel));
    app->seconds(0.4f);
    EXPECT_FALSE(Shown(d->MissionCompletePanel));
    EXPECT_FALSE(d->PanelMissionCompleteActive);
}

// The completion panel's reward lines and the wallet.
struct Rewards
{
    // Becomes the last part of the generated test name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    int money, diamond;
    // What is expected: whether each line is shown, and with it whether that reward is paid and
    // saved.
    bool moneyLine, diamondLine;
};
// Joins the display's set-up with a parameter, so every row gets a freshly built HUD.
class CompletionRewards : public Display, public ::testing::WithParamInterface<Rewards>
{
};
TEST_P(CompletionRewards, ShowTheLinesThatPayAndPayThemIntoTheSavedWallet)
{
    const Rewards& r = GetParam();
    // The wallet starts with something in it, so adding a reward can be told apart from
    // overwriting the balance.
    Garage_controller::moneys = 1000;
    Garage_controller::gold_parts = 4;
    d->ShowCompleteMission(r.money, r.diamond);
    app->frames(2);
    EXPECT_TRUE(Shown(d->MissionCompletePanel));
    EXPECT_TRUE(d->MissionCompleteText->gameObject().activeInHierarchy());
    EXPECT_EQ(Shown(d->MissionCompletePanelGiveMoney), r.moneyLine);
    EXPECT_EQ(Shown(d->MissionCompletePanelGiveDiamond), r.diamondLine);
    if (r.moneyLine) EXPECT_EQ(d->MissionCompleteTextGiveMoney->text, "+ " + std::to_string(r.money));
    if (r.diamondLine) EXPECT_EQ(d->MissionCompleteTextGiveDiamond->text, "+ " + std::to_string(r.diamond));
    // A reward counts only when its line is expected. The row with both gives 1000 + 1200 = 2200
    // and 4 + 3 = 7; the row below zero leaves 1000 and 4, so a negative reward takes nothing
    // away.
    const int money = 1000 + (r.moneyLine ? r.money : 0), parts = 4 + (r.diamondLine ? r.diamond : 0);
    EXPECT_EQ(Garage_controller::moneys, money);
    EXPECT_EQ(Garage_controller::gold_parts, parts);
    // A currency that was not paid is not written either, so its key stays absent.
    EXPECT_EQ(PlayerPrefs::HasKey(keys::moneys_save), r.moneyLine);
    EXPECT_EQ(PlayerPrefs::HasKey(keys::goldparts_save), r.diamondLine);
    if (r.moneyLine) EXPECT_EQ(PlayerPrefs::GetInt(keys::moneys_save), money);
    if (r.diamondLine) EXPECT_EQ(PlayerPrefs::GetInt(keys::goldparts_save), parts);
}
INSTANTIATE_TEST_SUITE_P(Display, CompletionRewards,
                         ::testing::Values(Rewards{"NothingShowsTheTitleAlone", 0, 0, false, false},
                                           Rewards{"MoneyOnly", 500, 0, true, false},
                                           Rewards{"GoldPartsOnly", 0, 2, false, true},
                                           Rewards{"Both", 1200, 3, true, true},
                                           Rewards{"BelowZeroPaysNothing", -50, -1, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The completion title by the saved language.
struct Title
{
    const char* name;
    std::optional<float> language; // none: the key is absent
    const char* title;
};
class CompletionTitle : public Display, public ::testing::WithParamInterface<Title>
{
};
TEST_P(CompletionTitle, FollowsTheSavedLanguage)
{
    const Title& c = GetParam();
    // Written after the display was created: the title has to follow the language saved at the
    // moment of completion, not the one at the start.
    if (c.language) PlayerPrefs::SetFloat(keys::language, *c.language);
    // A text that is neither title, so the row with the value 2 can show that it was left alone.
    d->MissionCompleteText->text = "(as the scene left it)";
    d->ShowCompleteMission(0, 0);
    EXPECT_EQ(d->MissionCompleteText->text, c.title);
}
INSTANTIATE_TEST_SUITE_P(Display, CompletionTitle,
                         ::testing::Values(Title{"NoSavedLanguageIsEnglish", std::nullopt,
                                                 "Mission Complete!"},
                                           Title{"English", 0.0f, "Mission Complete!"},
                                           Title{"Russian", 1.0f, "Задание выполнено!"},
                                           Title{"AnyOtherValueLeavesIt", 2.0f, "(as the scene left it)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole wired town, built once: the display on the HUD's slot, bound to the garage and to
// its buttons.
class WiredDisplay : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        town = new testing_support::WiredTown("mission-display-town");
        ui::StartService();
        town->frames(2);
    }
    static void TearDownTestSuite()
    {
        delete town;
        town = nullptr;
    }
    void SetUp() override { engine::Debug::TakeNewLines(); } // bells of earlier tests
    // The town is kept between tests, so the mission is ended and the main panel hidden by hand.
    // Whether the tab is folded is not reset here.
    void TearDown() override
    {
        Mission_controller::MissionActive = false;
        display().active_mission = false;
        display().HideMissionMainPanel();
    }
    static D& display() { return *town->scene().findAny("MissionsUI")->getComponent<D>(); }
    static Garage_controller& garage()
    {
        return *town->scene().findAny("Garage_controller")->getComponent<Garage_controller>();
    }
    static testing_support::WiredTown* town;
};
testing_support::WiredTown* WiredDisplay::town = nullptr;

TEST_F(WiredDisplay, SitsOnTheHudSlotThatTheGarageCalls)
{
    GameObject* slot = town->scene().findAny("MissionsUI");
    EXPECT_EQ(slot->transform().parent(), &town->scene().findAny("HUD")->transform());
    // The garage holds a reference to this very object, so its calls reach the display tested
    // here.
    EXPECT_EQ(garage().ui_missions.get(), slot);
    EXPECT_FALSE(Shown(display().MissionCompletePanel));
    EXPECT_FALSE(Shown(display().MissionMainPanel));
}

// The way back from the garage has the same timing as a normal opening, a second of waiting and
// then the stretch, but makes no sound.
TEST_F(WiredDisplay, TheGarageHidesThePanelAndLeavingItStretchesItOpenAfterASecondWithoutTheBell)
{
    D& d = display();
    Mission_controller::MissionActive = true;
    d.active_mission = true;
    d.ShowMissionMainPanel();
    town->seconds(1.5f);
    ASSERT_FLOAT_EQ(Across(d.MissionMainPanel), 1.0f);
    EXPECT_EQ(Bells(), 1);

    garage().button_garage_enter();
    EXPECT_FALSE(Shown(d.MissionMainPanel));
    // The panel itself is switched off, not just hidden along with something above it.
    EXPECT_FALSE(d.MissionMainPanel->activeSelf());
    town->seconds(1.0f);
    garage().button_garage_exit();
    EXPECT_TRUE(Shown(d.MissionMainPanel));
    EXPECT_FLOAT_EQ(Across(d.MissionMainPanel), 0.0f);
    town->seconds(0.9f);
    EXPECT_FLOAT_EQ(Across(d.MissionMainPanel), 0.0f);
    // 1.35 s after leaving the garage, past the 1.17 s that the wait and the stretch take.
    town->seconds(0.45f);
    EXPECT_FLOAT_EQ(Across(d.MissionMainPanel), 1.0f);
    EXPECT_EQ(Bells(), 0) << "back from the garage the panel opens without the bell";
}

// Leaving the garage asks for the panel whether or not a mission runs; the display is the one that
// declines. 1.5 s would be enough for a late opening to show.
TEST_F(WiredDisplay, TheGarageOutsideAMissionLeavesThePanelHidden)
{
    garage().button_garage_enter();
    garage().button_garage_exit();
    town->seconds(1.5f);
    EXPECT_FALSE(Shown(display().MissionMainPanel));
}

// Presses the real buttons instead of calling the display's methods, so the binding between the
// two is tested along with the movement.
TEST_F(WiredDisplay, TheTabsButtonsFoldAndUnfoldThePanel)
{
    D& d = display();
    Mission_controller::MissionActive = true;
    d.active_mission = true;
    d.ShowMissionMainPanel();
    d.ShowMissionPanel(); // open, whatever an earlier test left it as
    town->seconds(1.8f);
    ASSERT_FLOAT_EQ(Across(d.MissionPanel), 1.0f);
    ui::Found<ui::Button> hide = ui::FindButton("Button_hide");
    // Clicks need the button to be found first; if it is not, the message gives the reason.
    ASSERT_TRUE(hide) << hide.reason;
    EXPECT_TRUE(ui::Click(*hide.widget));
    town->seconds(0.4f);
    EXPECT_FLOAT_EQ(Across(d.MissionPanel), D::kFoldedScale);
    ui::Found<ui::Button> show = ui::FindButton("Button_show");
    ASSERT_TRUE(show) << show.reason;
    EXPECT_TRUE(ui::Click(*show.widget));
    // Unfolding takes about 0.3 s, a little longer than folding, hence the longer wait.
    town->seconds(0.45f);
    EXPECT_FLOAT_EQ(Across(d.MissionPanel), 1.0f);
}

} // namespace
