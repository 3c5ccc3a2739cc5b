// The story's progress in the wired town: the intro's counter and its saves from a new game to the
// intro mission's end, for the man, the woman and no choice; an intro left half-way starting over;
// the start zones (the player on foot only, once per load, their ring and minimap flag only while
// the mission can start); a second mission started during a first; a story mission left by
// quitting; which mission numbers are recorded; and a death during the intro and after it.
#include "support/WiredTown.h"

#include "core/Game_controller.h"
#include "garage/Garage_controller.h"
#include "missions/CutsceneManager.h"
#include "missions/Mission_controller.h"
#include "missions/mission_start_trigger.h"
#include "missions/mission_ui_controller.h"
#include "scenes/templates/Templates.h"
#include "state/SavedKeys.h"
#include "ui/UIGame_promt.h"
#include "world/Rigidbody_Joint_forDoors.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;

// Stands in for the cutscene player: it only notes which cutscenes the story asks for.
class RecordingCutscenes : public CutsceneManager
{
public:
    // Keys are kept in the order they were asked for, and the tests compare the whole list, so a
    // repeated or extra request fails as surely as a missing one.
    std::vector<std::string> started;
    // Record is exposed under the name StartCutscene, so a request made by that name ends in the
    // list and no cutscene plays. Tests therefore end a cutscene themselves by calling
    // End_cutscene.
    void Awake() override { Expose("StartCutscene", &RecordingCutscenes::Record); }

private:
    void Record(std::string key) { started.push_back(std::move(key)); }
};

// A mission template as small as a mission can be: one named object.
engine::Template TestMission(const std::string& name)
{
    // The name is captured by copy because the template runs later, when the string passed in may
    // be gone.
    return [name](engine::Scene& s) { return s.createObject(name); };
}

const Vector3 kAwayFromZones{648.0f, 23.0f, 1020.0f}; // the station platform

// One town serves a whole suite, and each test brings it to a known state by calling Load first.
// Anything Load doesn't touch, such as the static money fields, carries over from the test before,
// so a test that checks it must set it itself.
class MissionLifecycle : public testing::Test
{
protected:
    // GoogleTest runs this once for each suite, so Intro, DarkZone and Record, which inherit it,
    // each build a town of their own. They all share the one static pointer, which is why the
    // teardown must delete the town and clear it.
    static void SetUpTestSuite()
    {
        app = new testing_support::WiredTown("missions");
        // An empty scene is enough here: a death during the intro only has to find something to
        // load under this index.
        engine::Application::RegisterScene(Mission_controller::kStoryResetScene, [](engine::Scene&) {});
    }
    static void TearDownTestSuite()
    {
        delete app;
        app = nullptr;
        // These statics outlive the town, so they are put back by hand; otherwise the next suite
        // would begin with this one's mission flags.
        shared::CutsceneManager::Instance = {};
        Mission_controller::intro_mission = false;
        Mission_controller::MissionActive = false;
        Mission_controller::end_cutscene = false;
    }
    // Instance is static while the recorder belongs to the loaded scene, so it is cleared after
    // each test.
    void TearDown() override { shared::CutsceneManager::Instance = {}; }

    // The town loads again from these saved keys (the rest wiped), with missions 0 to 2 made from
    // test templates and the cutscenes noted, and runs its first frames.
    void Load(const std::function<void()>& keys, bool withMissions = true)
    {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetFloat(keys::language, 0.0f);
        // An empty function stands for a new game; calling it would throw std::bad_function_call,
        // hence the check.
        if (keys) keys();
        engine::Application::LoadSceneNow(0);
        GameObject* holder = app->scene().createObject("Test_cutscenes");
        cutscenes = holder->addComponent<RecordingCutscenes>();
        shared::CutsceneManager::Instance = engine::Ref<CutsceneManager>(cutscenes.get());
        // the town's own missions give way to the test's, or to none at all
        if (withMissions)
            controller()->Missions = {TestMission("Test_mission_0"), TestMission("Test_mission_1"),
                                      TestMission("Test_mission_2")};
        else
            controller()->Missions.clear();
        // The player leaves for a spot away from the zones before any frame runs, so no mission
        // can start by accident while the town settles.
        place(player(), kAwayFromZones);
        app->frames(3);
    }
    // Saves what the end of the intro leaves behind: the flag, and the counter at 3, the same
    // value the Intro test reads back. Character 1 is the man.
    static void IntroDone()
    {
        PlayerPrefs::SetInt(keys::intro_mission, 1);
        PlayerPrefs::SetInt(keys::missioncounter, 3);
        PlayerPrefs::SetInt(keys::sexual_character, 1);
    }

    // Looks the controller up anew on each call, because every load builds a new one. A reference
    // kept by a test is good only until the next load.
    static Mission_controller* controller()
    {
        GameObject* o = app->scene().findAny("Mission_controller");
        return o ? o->getComponent<Mission_controller>() : nullptr;
    }
    // The man is tried first and the woman second, so callers need not know which one the saves
    // chose. The result is null when neither is found, and most callers use it unchecked.
    static GameObject* player()
    {
        for (const char* name : {templates::kManName, templates::kWomanName})
            if (GameObject* o = engine::Find(name)) return o;
        return nullptr;
    }
    static GameObject* named(const std::string& name) { return app->scene().findAny(name); }
    // False means either that the object is missing or that it or one of its parents is inactive,
    // so a failed check on a shown object may also come from a changed name.
    static bool shown(const std::string& name)
    {
        GameObject* o = named(name);
        return o && o->activeInHierarchy();
    }
    // The body is settled after the transform has moved, so that physics takes up the new place
    // and not the old one.
    static void place(GameObject* o, const Vector3& at)
    {
        o->transform().setPosition(at);
        physics::SettleBody(*o);
    }
    static Vector3 zone(const char* name) { return named(name)->transform().position(); }
    // Returns -1 for a key that isn't saved, which keeps "never written" apart from a saved 0.
    static int savedInt(const char* key) { return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetInt(key) : -1; }
    // True only when both doors let people push them. False needs just one closed door, so the
    // check during the intro doesn't prove that both are closed.
    static bool peopleMayPushTheFirstGarageDoors()
    {
        bool both = true;
        for (const char* name : {"first_garage_door_1", "first_garage_door_2"})
            both &= named(name)->getComponent<Rigidbody_Joint_forDoors>()->humans_s;
        return both;
    }
    // A player without an animator reads as false, the same as a parameter that is off.
    static bool animatorBool(const char* parameter)
    {
        auto* animator = player()->getComponent<anim::Animator>();
        return animator && animator->GetBool(parameter);
    }

    // Static because GoogleTest makes a new fixture object for every test, while the town has to
    // last for the suite.
    static testing_support::WiredTown* app;
    engine::Ref<RecordingCutscenes> cutscenes;
};
testing_support::WiredTown* MissionLifecycle::app = nullptr;

// ---- the intro ------------------------------------------------------------------------------

struct IntroCase
{
    const char* name;
    int character; // saved "sexual_character"; 0 none saved
    // Both are the full list of requests so far: after the load, and after the first cutscene
    // ends. The second list therefore repeats the entry of the first.
    std::vector<std::string> first, second;
};

class Intro : public MissionLifecycle, public testing::WithParamInterface<IntroCase>
{
};

// Drives the whole intro through End_cutscene, called three times. What each call does depends on
// how far the counter has come: 0 to 1 asks for the second cutscene, 1 to 2 starts the mission, 2
// to 3 pays and opens the town.
TEST_P(Intro, CountsZeroOneTwoThreeAndOpensTheTownAtTheEnd)
{
    const IntroCase& c = GetParam();
    Load(
        [&]
        {
            if (c.character) PlayerPrefs::SetInt(keys::sexual_character, c.character);
            // This key and the counter below are leftovers that contradict a new game, so the
            // checks after the load prove that they were reset and not merely absent.
            PlayerPrefs::SetInt(keys::train_intro, 1);
            PlayerPrefs::SetInt(keys::missioncounter, 3); // without "intro_mission" the intro plays anyway
        });
    Mission_controller& mc = *controller();
    EXPECT_TRUE(Mission_controller::intro_mission);
    EXPECT_EQ(mc.mission_counter, 0);
    EXPECT_EQ(savedInt(keys::missioncounter), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::train_intro)) << "the train introduces itself again";
    EXPECT_EQ(cutscenes->started, c.first);
    EXPECT_FALSE(shown("promt_triggers"));
    EXPECT_FALSE(peopleMayPushTheFirstGarageDoors());
    EXPECT_FALSE(Mission_controller::MissionActive);

    mc.End_cutscene(); // the first cutscene is over
    EXPECT_EQ(savedInt(keys::missioncounter), 1);
    EXPECT_EQ(cutscenes->started, c.second);
    EXPECT_FALSE(Mission_controller::end_cutscene) << "the intro's first cutscene is not reported on";
    EXPECT_FALSE(mc.current_mission);

    mc.End_cutscene(); // the second one: the intro mission begins
    EXPECT_EQ(savedInt(keys::missioncounter), 2);
    ASSERT_TRUE(mc.current_mission);
    EXPECT_EQ(mc.current_mission->name(), "Test_mission_0");
    EXPECT_EQ(mc.current_mission->transform().parent(), &mc.transform());
    EXPECT_TRUE(Mission_controller::MissionActive);
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::gameout_prevmission_save)) << "the intro is not a story mission";
    EXPECT_TRUE(Mission_controller::end_cutscene);

    // the intro mission's closing cutscene ends with its rewards
    Garage_controller::moneys = 100;
    // The rewards and the mission's number are handed over first, because it is the following
    // End_cutscene that pays and records them. Here 100 + 500 gives the 600 expected below.
    mc.SetMissionRewards(500, 2);
    mc.NomberMissionEnd(0);
    mc.End_cutscene();
    // A frame runs before the checks, so the removal of the mission object and the change of pose
    // have time to take effect.
    app->frames(1);
    EXPECT_EQ(savedInt(keys::missioncounter), 3);
    EXPECT_EQ(savedInt(keys::intro_mission), 1);
    EXPECT_EQ(savedInt(keys::last_mission_number), 0);
    EXPECT_FALSE(Mission_controller::intro_mission);
    EXPECT_FALSE(Mission_controller::MissionActive);
    EXPECT_FALSE(mc.current_mission);
    EXPECT_EQ(named("Test_mission_0"), nullptr);
    EXPECT_EQ(Garage_controller::moneys, 600);
    EXPECT_EQ(savedInt(keys::moneys_save), 600);
    EXPECT_TRUE(shown("MissionCompletePanel"));
    EXPECT_TRUE(shown("promt_triggers"));
    EXPECT_TRUE(peopleMayPushTheFirstGarageDoors());
    EXPECT_TRUE(animatorBool("MissionCompleteCJ"));
    // A little longer than the half second of the pose, so the check doesn't sit on its very edge.
    app->seconds(0.6f);
    EXPECT_FALSE(animatorBool("MissionCompleteCJ")) << "the mission-complete pose lasts half a second";
}

// With no character saved, no cutscene is requested at all, yet the counter must still go through
// the same steps.
INSTANTIATE_TEST_SUITE_P(
    Missions, Intro,
    testing::Values(IntroCase{"man", 1, {"Cut_scene_01M"}, {"Cut_scene_01M", "Cut_scene_02M"}},
                    IntroCase{"woman", 2, {"Cut_scene_01W"}, {"Cut_scene_01W", "Cut_scene_02W"}},
                    IntroCase{"no_choice", 0, {}, {}}),
    [](const testing::TestParamInfo<IntroCase>& i) { return std::string(i.param.name); });

// The saved 2 must not resume the mission: the counter falls back to 0, in memory and in the
// saves, and only the first cutscene is asked for.
TEST_F(MissionLifecycle, AnIntroLeftHalfWayStartsOverFromItsFirstCutscene)
{
    Load(
        []
        {
            PlayerPrefs::SetInt(keys::sexual_character, 2);
            PlayerPrefs::SetInt(keys::missioncounter, 2); // quit during the intro mission
        });
    EXPECT_EQ(controller()->mission_counter, 0);
    EXPECT_EQ(savedInt(keys::missioncounter), 0);
    EXPECT_EQ(cutscenes->started, std::vector<std::string>{"Cut_scene_01W"});
    EXPECT_FALSE(controller()->current_mission);
}

// ---- the start zones --------------------------------------------------------------------------

TEST_F(MissionLifecycle, AStartZoneStartsItsMissionForThePlayerOnFootOnly)
{
    Load(IntroDone);
    const Vector3 gate = zone("Mission_start_2");
    EXPECT_TRUE(shown("Mission_start_2/Mission_marker"));
    EXPECT_TRUE(shown("Minimap_mission_icon_2"));

    GameObject* car = named(templates::kPlayerCarName);
    // The car is set slightly above the gate and stays there for ten frames, more than the three
    // that are enough for the player on foot.
    place(car, gate + Vector3(0, 0.6f, 0));
    app->frames(10);
    EXPECT_FALSE(Mission_controller::MissionActive) << "a car drives through";
    EXPECT_NE(named("Mission_start_2")->getComponent<mission_start_trigger>(), nullptr);
    // The car is moved 40 units off before the player arrives, so the start that follows can only
    // be the player's doing.
    place(car, gate + Vector3(0, 0.6f, 40.0f));

    place(player(), gate);
    app->frames(3);
    EXPECT_TRUE(Mission_controller::MissionActive);
    ASSERT_TRUE(controller()->current_mission);
    EXPECT_EQ(controller()->current_mission->name(), "Test_mission_2");
    EXPECT_EQ(savedInt(keys::gameout_prevmission_save), 1);
    // Only the trigger component is gone; the zone object itself remains. That is why the zone
    // stays dark after the mission ends, until a new load builds the trigger again.
    EXPECT_EQ(named("Mission_start_2")->getComponent<mission_start_trigger>(), nullptr) << "once per load";
    EXPECT_FALSE(shown("Mission_start_2/Mission_marker"));
    EXPECT_FALSE(shown("Minimap_mission_icon_2"));
    EXPECT_FALSE(shown("Mission_start_1/Mission_marker")) << "no other mission is offered meanwhile";

    // the mission ends; this zone has had its turn, the other one is offered again
    controller()->NomberMissionEnd(2);
    // NomberMissionEnd alone doesn't finish the mission; End_cutscene does, and it then lets the
    // remaining zones light up again.
    controller()->End_cutscene();
    app->frames(2);
    EXPECT_FALSE(shown("Mission_start_2/Mission_marker"));
    EXPECT_TRUE(shown("Mission_start_1/Mission_marker"));
    EXPECT_TRUE(shown("Minimap_mission_icon_1"));
}

struct DarkZoneCase
{
    const char* name;
    // Each case takes away one condition for a start: either the intro isn't done, or the
    // controller's mission list is empty.
    bool introDone, withMissions;
};

class DarkZone : public MissionLifecycle, public testing::WithParamInterface<DarkZoneCase>
{
};

TEST_P(DarkZone, StaysDarkAndStartsNothing)
{
    const DarkZoneCase& c = GetParam();
    // Both branches are spelled out as std::function because a function name and empty braces have
    // no common type for the conditional operator.
    Load(c.introDone ? std::function<void()>(IntroDone) : std::function<void()>{}, c.withMissions);
    EXPECT_FALSE(shown("Mission_start_2/Mission_marker"));
    EXPECT_FALSE(shown("Minimap_mission_icon_2"));
    // The player stands right in the zone, so this shows that a dark zone is also inactive and not
    // just without its ring.
    place(player(), zone("Mission_start_2"));
    app->frames(3);
    EXPECT_FALSE(Mission_controller::MissionActive);
    EXPECT_FALSE(controller()->current_mission);
}

INSTANTIATE_TEST_SUITE_P(Missions, DarkZone,
                         testing::Values(DarkZoneCase{"during_the_intro", false, true},
                                         DarkZoneCase{"without_the_mission", true, false}),
                         [](const testing::TestParamInfo<DarkZoneCase>& i)
                         { return std::string(i.param.name); });

TEST_F(MissionLifecycle, ASecondMissionStartsBesideTheFirstAndIsTheOneFollowed)
{
    Load(IntroDone);
    Mission_controller& mc = *controller();
    mc.Start_mission(1);
    // The raw pointer is kept because current_mission moves on to the second mission. It can still
    // be read below, since starting another mission doesn't destroy the first.
    GameObject* first = mc.current_mission.get();
    mc.Start_mission(2);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(mc.current_mission);
    EXPECT_NE(mc.current_mission.get(), first);
    EXPECT_EQ(mc.current_mission->name(), "Test_mission_2");
    EXPECT_EQ(first->transform().parent(), &mc.transform()) << "the first one is still there";
    EXPECT_EQ(mc.current_mission->transform().parent(), &mc.transform());
    EXPECT_EQ(mc.current_mission->transform().position(), mc.transform().position());
}

TEST_F(MissionLifecycle, AStoryMissionLeftByQuittingIsNamedOnceAtTheNextLoad)
{
    Load(IntroDone);
    controller()->Start_mission(1);
    // Shows that starting a story mission writes this key. The next Load wipes all saves, so the
    // key is then written again by hand to play the part of a game that was quit.
    ASSERT_EQ(savedInt(keys::gameout_prevmission_save), 1);

    Load(
        []
        {
            IntroDone();
            PlayerPrefs::SetInt(keys::gameout_prevmission_save, 1);
        });
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::gameout_prevmission_save));
    EXPECT_FALSE(controller()->current_mission) << "missions are not saved";
    EXPECT_TRUE(shown("Mission_start_1/Mission_marker")) << "the zone is back";
    app->seconds(1.5f);
    auto* prompts = named("UIGame_promt")->getComponent<UIGame_promt>();
    EXPECT_EQ(UIGame_promt::prompt_nomber, Mission_controller::kUnfinishedMissionPrompt);
    EXPECT_TRUE(shown("UI_game_prompt"));
    EXPECT_EQ(prompts->prompt_name_text->text, prompts->prompt_remission_en_name);

    // Loads the scene directly, because Load would wipe the saves and prove nothing. Here the keys
    // stay as the previous load left them, with the unfinished mission's key already removed.
    engine::Application::LoadSceneNow(0); // and the load after that says nothing
    app->seconds(1.5f);
    EXPECT_FALSE(shown("UI_game_prompt"));
}

// ---- completion and failure -------------------------------------------------------------------

struct RecordCase
{
    const char* name;
    int mission;
    int recorded; // "last_mission_number" afterwards; it was 7
};

class Record : public MissionLifecycle, public testing::WithParamInterface<RecordCase>
{
};

// Mission 1 is the one started in every case; only the number given to NomberMissionEnd differs.
// The record thus follows the reported number: 98 replaces the saved 7, while 99 leaves it at 7
// and still pays.
TEST_P(Record, AMissionPaysAndOnlyNumbersUpTo98AreRecorded)
{
    const RecordCase& c = GetParam();
    Load(
        []
        {
            IntroDone();
            PlayerPrefs::SetInt(keys::last_mission_number, 7);
        });
    Mission_controller& mc = *controller();
    // Money and gold parts are static and survive a load, so they are zeroed for the sums below to
    // be exact.
    Garage_controller::moneys = 0;
    Garage_controller::gold_parts = 0;
    mc.Start_mission(1);
    mc.SetMissionRewards(300, 1);
    mc.NomberMissionEnd(c.mission);
    mc.End_cutscene();
    EXPECT_EQ(Garage_controller::moneys, 300);
    EXPECT_EQ(Garage_controller::gold_parts, 1);
    EXPECT_EQ(savedInt(keys::goldparts_save), 1);
    EXPECT_EQ(savedInt(keys::last_mission_number), c.recorded);
    EXPECT_EQ(savedInt(keys::missioncounter), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::gameout_prevmission_save));
    EXPECT_FALSE(Mission_controller::MissionActive);
}

// 98 and 99 sit on either side of the limit; 150 shows that numbers well past it are treated the
// same way.
INSTANTIATE_TEST_SUITE_P(Missions, Record,
                         testing::Values(RecordCase{"mission_1", 1, 1}, RecordCase{"mission_98", 98, 98},
                                         RecordCase{"mission_99", 99, 7}, RecordCase{"mission_150", 150, 7}),
                         [](const testing::TestParamInfo<RecordCase>& i)
                         { return std::string(i.param.name); });

TEST_F(MissionLifecycle, ADeathDuringTheIntroStartsTheStoryOver)
{
    Load([] { PlayerPrefs::SetInt(keys::sexual_character, 1); });
    controller()->End_cutscene();
    controller()->End_cutscene(); // the intro mission runs
    ASSERT_TRUE(Mission_controller::MissionActive);
    controller()->End_mission_failed();
    EXPECT_FALSE(Mission_controller::MissionActive);
    EXPECT_TRUE(Mission_controller::end_cutscene);
    // The change of scene is checked only after a frame has run.
    app->frames(1);
    ASSERT_NE(engine::Application::activeScene(), nullptr);
    EXPECT_EQ(engine::Application::activeScene()->buildIndex(), Mission_controller::kStoryResetScene);
    // Brings the town back, so that the shared app isn't left in the empty reset scene.
    engine::Application::LoadSceneNow(0);
}

TEST_F(MissionLifecycle, ADeathAfterTheIntroRebirthsWithTheFineAndEndsTheMission)
{
    Load(
        []
        {
            IntroDone();
            PlayerPrefs::SetInt(keys::missioncounter, 3);
            PlayerPrefs::SetInt(keys::last_mission_number, 1);
        });
    Mission_controller& mc = *controller();
    // The fine is 500, so 1200 must become 700.
    Garage_controller::moneys = 1200;
    mc.Start_mission(2);
    GameObject* mission = mc.current_mission.get();
    ASSERT_NE(mission, nullptr);
    // Deliberately differs from the saved 1, so finding 1 afterwards proves that the value was
    // read back from the saves.
    mc.last_mission_complete = 0;
    // The panel and the pose of a death are set by hand, as no real death happens here;
    // End_mission_failed has to clear both.
    named("UI_death_panel")->setActive(true);
    player()->getComponent<anim::Animator>()->SetBool("Death", true);

    mc.End_mission_failed();
    app->frames(1);
    EXPECT_EQ(engine::Application::activeScene()->buildIndex(), 0) << "the town stays";
    EXPECT_FALSE(mc.current_mission);
    EXPECT_EQ(named("Test_mission_2"), nullptr);
    EXPECT_FALSE(Mission_controller::MissionActive);
    EXPECT_FALSE(named("MissionsUI")->getComponent<mission_ui_controller>()->active_mission);
    EXPECT_FALSE(shown("MissionMainPanel"));
    EXPECT_FALSE(shown("UI_death_panel"));
    EXPECT_FALSE(animatorBool("Death"));
    EXPECT_EQ(mc.last_mission_complete, 1) << "restored from the saves";
    EXPECT_EQ(Garage_controller::moneys, 700);
    EXPECT_EQ(UIGame_promt::prompt_nomber, 10);
    const Vector3 rebirth =
        named("Game_controller")->getComponent<Game_controller>()->places.rebirth_player.position;
    // A distance is compared and not the exact position, as a frame has run since the player was
    // moved.
    EXPECT_LT(glm::distance(player()->transform().position(), rebirth), 1.0f);
    EXPECT_EQ(savedInt(keys::gameout_prevmission_save), 1) << "kept until the next mission ends";
    EXPECT_TRUE(Mission_controller::end_cutscene);
}

} // namespace
