// The cutscene player on a small HUD of its own: the keyed database and its error line, the fade
// from black and the closing fade, the HUD canvas and the joystick hidden while a cutscene plays and
// back right after, the report to the mission controller (a stand-in that records what it hears),
// the death path, the hold-to-skip; and the one-shot black fade of blackout_display.
#include "missions/CutsceneManager.h"
#include "missions/CutsceneTimeline.h"
#include "missions/Mission_controller.h"
#include "missions/blackout_display.h"
#include "missions/mission_ui_controller.h"
#include "scenes/town/TownData.h"
#include "scenes/town/TownWiring.h"
#include "scenes/wiring/MissionDisplay.h"
#include "support/TestApp.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/joystick/Controls.h"
#include "platform/joystick/Joystick.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Factory.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using engine::GameObject;

// Stands in for the mission controller: records the operations the cutscene player calls.
class MissionRecorder : public engine::Component
{
public:
    std::vector<std::string> calls;
    // The hook gets the name of the operation and may call back into the cutscene player from
    // inside the report.
    std::function<void(const std::string&)> then; // runs after each call is recorded
    void Awake() override
    {
        for (const char* op : {"End_cutscene", "End_mission_failed"})
            Expose(op,
                   [this, op]
                   {
                       // Recorded before the hook runs, so on the first report the hook already
                       // sees a list of size 1.
                       calls.push_back(op);
                       if (then) then(op);
                   });
    }
};

// There is no SetUp: each test calls start() itself, because the list of keys and the presence of
// a mission controller differ from test to test.
class Cutscenes : public ::testing::Test
{
protected:
    std::unique_ptr<testing_support::TestApp> app;
    town::TownData data;
    CutsceneManager* m = nullptr;
    MissionRecorder* missions = nullptr;
    GameObject* hud = nullptr;
    GameObject* stickArea = nullptr;
    joystick::Joystick* stick = nullptr;
    GameObject* black = nullptr;
    // These three are looked up by name once the scene is built and stay null when their key is
    // not among those passed to start().
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    GameObject* death = nullptr;

    // Keys as the scene lists them; withMissions false leaves the player without a mission controller.
    void start(std::vector<std::string> keys = {"Cut_scene_01M", "Cut_scene_03МW", "Cut_scene_Death"},
               bool withMissions = true)
    {
        app = std::make_unique<testing_support::TestApp>(
            [&, keys, withMissions](engine::Scene& s)
            {
                town::TownParts t{s, data, {}};
                hud = t.hud.canvas = ui::CreateCanvas(s, "HUD", 0, 0.5f);
                t.hud.missionsUi = ui::CreateRect(*hud, "MissionsUI", {0, 0}, {0, 0}, {1920, 1080});
                ASSERT_TRUE(wiring::WireMissionDisplay(t));
                stickArea = ui::CreateRect(*hud, "Joystick_area", {0, 0}, {60, 60}, {520, 520});
                stick = joystick::CreateJoystick(*stickArea, "Joystick", {520, 520}, 270);
                // The black lies on a canvas of its own. On the HUD canvas it would vanish
                // together with the HUD, which is switched off for the length of a cutscene.
                GameObject* overlay = ui::CreateCanvas(s, "Cutscene_UI", 5, 0.5f);
                black = &ui::CreatePanel(*overlay, "blackout_image", {0.5f, 0.5f}, {0, 0}, {4000, 3000},
                                         {0, 0, 0, 1}, 0)
                             ->gameObject();
                // The object is there in either case; without the recorder it simply has no
                // component that answers the reports.
                GameObject* holder = s.createObject("Mission_controller");
                if (withMissions) missions = holder->addComponent<MissionRecorder>();
                std::vector<GameObject*> objects;
                for (const std::string& k : keys)
                    objects.push_back(s.createObject(k));
                // addComponent comes before the fields are set, so all the manager needs at its
                // creation, the list of cutscenes above all, is filled in before the batch is
                // closed.
                s.beginBatch();
                m = s.createObject("CutsceneManager")->addComponent<CutsceneManager>();
                m->GameUI = hud;
                m->MissionsUIController = t.hud.missionsUi;
                m->MissionController = holder;
                m->blackout_image = black;
                // The manager gets the area around the stick, so hiding it takes the stick away
                // with it; StickShown() looks at the same object.
                m->JoystickMovement = stickArea;
                for (size_t i = 0; i < keys.size(); ++i)
                    m->cutscenes.push_back({keys[i], objects[i]});
                s.endBatch();
            },
            "cutscenes");
        first = app->scene().findAny("Cut_scene_01M");
        second = app->scene().findAny("Cut_scene_03МW");
        death = app->scene().findAny("Cut_scene_Death");
        ui::StartService(); // keys reach the game through it
        // Drops what was logged while the scene was built, so that Contains() answers for the
        // test's own steps.
        engine::Debug::Clear();
        app->frames(1);
    }
    void TearDown() override
    {
        // Injected keys are not part of the app. A test that stops at a failed ASSERT while
        // holding Space would otherwise pass the held key on to the next one.
        ui::Input::injectKey(ui::Key::Space, false);
        app.reset();
        ui::Screen::SetDrawableSource({});
    }

    // The HUD is hidden by its Canvas component while its object stays active, so the object's own
    // state would not show it.
    bool HudOn() const { return hud->getComponent<ui::Canvas>()->enabled(); }
    bool StickShown() const { return stickArea->activeInHierarchy(); }
    // Alpha of the black image, 1 being full black. It says nothing about whether the image is
    // shown; for that the tests ask activeSelf().
    float Black() const { return black->getComponent<ui::Image>()->color.a; }
    std::vector<std::string> Calls() const { return missions ? missions->calls : std::vector<std::string>{}; }
};

// The second half asks for a key that looks right but is spelled with a Latin M. It is logged, and
// neither the HUD nor the stick is touched.
TEST_F(Cutscenes, AtCreationEveryCutsceneIsOffTheBlackHiddenAndTheDatabaseKeyedByteForByte)
{
    start();
    EXPECT_EQ(CutsceneManager::Instance.get(), m);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    EXPECT_FALSE(black->activeSelf());
    ASSERT_EQ(CutsceneManager::cutsceneDataBase.size(), 3u);
    // the letter before W is the Cyrillic capital Em: the Latin spelling is another key
    EXPECT_EQ(CutsceneManager::cutsceneDataBase.count("Cut_scene_03\xD0\x9CW"), 1u);
    // count() looks a key up without adding it, so the check leaves the database as it was.
    EXPECT_EQ(CutsceneManager::cutsceneDataBase.count("Cut_scene_03MW"), 0u);
    m->StartCutscene("Cut_scene_03MW");
    EXPECT_TRUE(engine::Debug::Contains("Катсцены c ключом \"Cut_scene_03MW\" нету в cutsceneDataBase"));
    EXPECT_FALSE(CutsceneManager::activeCutscene);
    EXPECT_TRUE(HudOn());
    EXPECT_TRUE(StickShown());
}

// The first entry goes in, the second has the same key and stops the filling, and the death scene
// behind it is never reached although its own key is unique. Hence one entry and not two.
TEST_F(Cutscenes, ARepeatedKeyEndsTheDatabaseThere)
{
    start({"Cut_scene_01M", "Cut_scene_01M", "Cut_scene_Death"});
    EXPECT_EQ(CutsceneManager::cutsceneDataBase.size(), 1u);
    EXPECT_EQ(CutsceneManager::cutsceneDataBase.count("Cut_scene_Death"), 0u);
}

// Walks through one opening: what changes within the call itself, a repeated call halfway through
// the fade, and the end of the fade.
TEST_F(Cutscenes, StartingHidesTheHudAndStickFadesFromBlackAndTheSameKeyDoesNotRestart)
{
    start();
    // Set to true beforehand, so that the start can be seen to clear it.
    Mission_controller::end_cutscene = true;
    stick->inject(0.0f, 1.0f);
    app->frames(2);
    // Proves that the stick was really pushed; otherwise the zero after the start would mean
    // nothing.
    ASSERT_GT(stick->vertical(), 0.5f);
    stick->inject(0.0f, 0.0f);
    m->StartCutscene("Cut_scene_01M");
    EXPECT_EQ(stick->vertical(), 0.0f) << "the stick is let go, so the character stops";
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(HudOn());
    EXPECT_FALSE(StickShown());
    EXPECT_TRUE(black->activeSelf());
    EXPECT_EQ(Black(), 1.0f);
    EXPECT_FALSE(Mission_controller::end_cutscene);

    // After 1 s the fade has run for 0.9 s at 0.6 per second: 1 - 0.54 = 0.46, below the 0.6 asked
    // for.
    app->seconds(1.0f);
    const float halfway = Black();
    EXPECT_LT(halfway, 0.6f);
    m->StartCutscene("Cut_scene_01M"); // playing already: nothing starts over
    app->frames(1);
    // A restart would have put the black back to 1, so a value still falling shows that the second
    // call was ignored.
    EXPECT_LT(Black(), halfway);
    // 1.9 s and a frame have now passed, and the fade is over after 0.1 + 1.67 = 1.77 s.
    app->seconds(0.9f); // 0.1 s of black, then 1/0.6 s of fade
    EXPECT_FALSE(black->activeSelf());
    EXPECT_FALSE(HudOn()) << "the HUD stays off while the cutscene runs";
}

TEST_F(Cutscenes, StartingAnotherSwitchesTheFirstOffAtOnce)
{
    start();
    m->StartCutscene("Cut_scene_01M");
    // By now the first opening fade is long over, so full black after the next start can only come
    // from a new one.
    app->seconds(3.0f);
    m->StartCutscene("Cut_scene_03МW");
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(CutsceneManager::activeCutscene.get(), second);
    EXPECT_EQ(Black(), 1.0f) << "the second one comes up out of black too";
}

// The player sets no time limit of its own: without a closing call the HUD stays hidden even after
// a minute.
TEST_F(Cutscenes, ACutsceneThatNeverClosesNeverEnds)
{
    start();
    m->StartCutscene("Cut_scene_01M");
    app->seconds(60.0f);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(HudOn());
    EXPECT_FALSE(StickShown());
    EXPECT_TRUE(Calls().empty());
}

TEST_F(Cutscenes, TheClosingFadeEndsItAndTheHudAndStickAreBackAtOnce)
{
    start();
    m->StartCutscene("Cut_scene_01M");
    // Past the 1.77 s of the opening fade, so the closing fade begins from a clear picture.
    app->seconds(2.5f);
    m->EndCutsceneBlackOutDisplay();
    app->seconds(1.0f);
    EXPECT_TRUE(first->activeSelf()) << "still fading to black";
    EXPECT_GT(Black(), 0.75f);
    EXPECT_TRUE(Calls().empty());
    // 1.2 s since the closing call, just past its 1.1 s. Everything is given back in that one
    // step: the cutscene off, the HUD and stick on, the black gone, the report made.
    app->seconds(0.2f);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(CutsceneManager::activeCutscene);
    EXPECT_TRUE(HudOn());
    EXPECT_TRUE(StickShown());
    EXPECT_FALSE(black->activeSelf()) << "the picture cuts straight back to the game";
    EXPECT_EQ(Calls(), std::vector<std::string>{"End_cutscene"});
    // The extra seconds would bring out a second report if the finished fade went on running.
    app->seconds(3.0f);
    EXPECT_EQ(Calls().size(), 1u) << "reported once";
}

// Death_event marks the running cutscene and the closing call then picks the report by that mark.
// The second half shows that the mark is used up and does not turn the next ending into a failure.
TEST_F(Cutscenes, AfterTheDeathCutsceneTheFailurePathRunsWithoutAMission)
{
    start();
    Mission_controller::MissionActive = false;
    m->StartCutscene("Cut_scene_Death");
    // The closing call comes while the opening fade still runs, at 0.5 s of 1.77 s, and still
    // finishes in its usual time.
    app->seconds(0.5f);
    m->Death_event();
    m->EndCutsceneBlackOutDisplay();
    app->seconds(1.3f);
    EXPECT_EQ(Calls(), std::vector<std::string>{"End_mission_failed"});
    EXPECT_FALSE(m->PlayerDeath);
    EXPECT_TRUE(HudOn());

    // the next cutscene ends normally again
    m->StartCutscene("Cut_scene_01M");
    m->EndCutsceneBlackOutDisplay();
    app->seconds(1.3f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"End_mission_failed", "End_cutscene"}));
}

// The report is made from inside the ending of the first cutscene. If the HUD and stick were
// brought back after it, they would undo the hiding just done by the second one.
TEST_F(Cutscenes, ACutsceneStartedByTheEndReportKeepsTheHudAndStickHidden)
{
    start();
    // as the intro does: the end of the first cutscene starts the second at once
    missions->then = [this](const std::string&)
    {
        // The size check limits this to the first report; without it the end of the second
        // cutscene would start it over again.
        if (missions->calls.size() == 1) m->StartCutscene("Cut_scene_03МW");
    };
    m->StartCutscene("Cut_scene_01M");
    m->EndCutsceneBlackOutDisplay();
    app->seconds(1.3f);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_FALSE(HudOn());
    EXPECT_FALSE(StickShown()) << "the player cannot walk off during the second cutscene";
    // The first fade ends after 1.1 s, so at 1.3 s the second cutscene is about 0.2 s old and
    // still coming up out of black.
    EXPECT_TRUE(m->BlackInDisplay_action);
}

// A report that nobody answers must not keep the player locked in the cutscene: it is logged, and
// the HUD and stick return all the same.
TEST_F(Cutscenes, WithoutAMissionControllerTheEndIsLoggedAndTheGameGoesOn)
{
    start({"Cut_scene_01M"}, false);
    m->StartCutscene("Cut_scene_01M");
    m->EndCutsceneBlackOutDisplay();
    app->seconds(1.3f);
    EXPECT_TRUE(engine::Debug::Contains("no mission controller answers End_cutscene"));
    EXPECT_TRUE(HudOn());
    EXPECT_TRUE(StickShown());
}

// Three holds in turn: 3 s begun before the cutscene does nothing, 0.5 s is too short, and 1.1 s
// starts the closing fade. The needed time thus lies between 0.5 and 1.1 s.
TEST_F(Cutscenes, HoldingAFingerOrSpaceSkipsToTheClosingFadeButNotAHoldFromBefore)
{
    start();
    ui::Input::injectKey(ui::Key::Space, true); // held down already when the cutscene begins
    app->frames(1);
    m->StartCutscene("Cut_scene_01M");
    app->seconds(3.0f);
    EXPECT_FALSE(m->BlackOutDisplay_action);
    // The key has to be seen released for some frames before the next press can count as a new
    // hold.
    ui::Input::injectKey(ui::Key::Space, false);
    app->frames(2);
    ui::Input::injectKey(ui::Key::Space, true);
    app->seconds(0.5f);
    ui::Input::injectKey(ui::Key::Space, false); // too short
    app->frames(2);
    EXPECT_FALSE(m->BlackOutDisplay_action);
    ui::Input::injectKey(ui::Key::Space, true);
    app->seconds(1.1f);
    EXPECT_TRUE(m->BlackOutDisplay_action);
    ui::Input::injectKey(ui::Key::Space, false);
    // A skip goes through the same closing fade as a normal end, so the report again comes after
    // about 1.1 s.
    app->seconds(1.3f);
    EXPECT_EQ(Calls(), std::vector<std::string>{"End_cutscene"}) << "reported as if it had ended";
    EXPECT_TRUE(HudOn());
}

// The whole test lasts about 2.4 s, so the event at 50 s never comes due by the clock. The failure
// can be reported only because the skip takes account of the death still waiting in the timeline.
TEST_F(Cutscenes, ASkippedDeathSceneStillReportsTheDeath)
{
    start();
    auto* timeline = death->addComponent<CutsceneTimeline>();
    CutsceneTimeline::Event report;
    report.at = 50.0f; // long after the skip
    report.target = m;
    report.operation = "Death_event";
    timeline->events.push_back(report);
    m->StartCutscene("Cut_scene_Death");
    app->frames(2);
    ui::Input::injectKey(ui::Key::Space, true);
    app->seconds(1.1f);
    ui::Input::injectKey(ui::Key::Space, false);
    app->seconds(1.3f);
    EXPECT_EQ(Calls(), std::vector<std::string>{"End_mission_failed"});
}

// The image's own clock runs from its creation: black until 0.1 s, then fading at 0.6 per second,
// gone by 2 s. The steps below stop at 0.05, 1.05, 1.95 and 2.05 s.
TEST(BlackoutDisplay, FadesItsImageOutFromItsCreationAndGoesAfterTwoSeconds)
{
    ui::Image* img = nullptr;
    testing_support::TestApp app(
        [&](engine::Scene& s)
        {
            GameObject* canvas = ui::CreateCanvas(s, "Intro_canvas");
            img = ui::CreatePanel(*canvas, "blackout", {0.5f, 0.5f}, {0, 0}, {4000, 3000}, {0, 0, 0, 1}, 0);
            img->gameObject().addComponent<blackout_display>();
        },
        "blackout-display");
    // A raw pointer would dangle once the object is destroyed; the Ref turns false instead and can
    // be asked at the end.
    engine::Ref<ui::Image> image(img);
    app.seconds(0.05f);
    EXPECT_EQ(image->color.a, 1.0f) << "black for the first tenth of a second";
    app.seconds(1.0f);
    // At 1.05 s the fade has run for 0.95 s: 1 - 0.57 = 0.43.
    EXPECT_NEAR(image->color.a, 1.0f - 0.6f * 0.95f, 0.03f);
    app.seconds(0.9f);
    EXPECT_TRUE(image);
    app.seconds(0.1f);
    EXPECT_FALSE(image) << "its object is gone";
}

} // namespace
