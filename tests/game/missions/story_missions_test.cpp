// The story missions in the wired town, with their real templates: a checkpoint fires for the
// player on foot and for the player driving the car (who steps out before the ride) but not for a town bus;
// the intro's last checkpoint moves the player into the room before its closing cutscene only when it reports
// 4; a death during the townsman's errands leaves the player on the view hill; the task texts follow the
// saved language and stay as they are for a language the missions lack; the markers spin; and
// the content file's checkpoints report their steps in order.
#include "support/WiredTown.h"

#include "garage/Garage_controller.h"
#include "missions/CutsceneManager.h"
#include "missions/Miss_check_rotate.h"
#include "missions/Mission_controller.h"
#include "missions/mission_01.h"
#include "missions/mission_02.h"
#include "missions/mission_check_round.h"
#include "missions/mission_ui_controller.h"
#include "scenes/templates/Templates.h"
#include "scenes/town/TownContext.h"
#include "scenes/wiring/StoryMissions.h"
#include "state/SavedKeys.h"
#include "state/Shared.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/kit/CarController.h"
#include "platform/kit/GetInHandler.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;

// The М in this key and the next is the Cyrillic letter, while the 05M and 06M keys further down
// use the Latin one. std::string compares bytes, so a retyped key that looks the same on screen
// would not match.
const char* const kRideKey = "Cut_scene_03МW";
const char* const kIntroCloseKey = "Cut_scene_04МW_IntroComplete";

// Stands in for the cutscene player: it notes the cutscenes asked for and where the player stood
// at that moment, and plays none of them.
class RecordingCutscenes : public CutsceneManager
{
public:
    // Record appends one entry to this list and one to playerAt per call, so the same index, or
    // back() on both, describes the same cutscene.
    std::vector<std::string> started;
    std::vector<Vector3> playerAt;
    // A callable and not a stored pointer: the player is looked up afresh at the moment a cutscene
    // is asked for. If it finds nobody, the zero vector is noted, which keeps the two lists the
    // same length.
    std::function<GameObject*()> player;
    // Registers Record under the name StartCutscene, so a call by that name lands here. The base
    // class's Awake is not called, so whatever it sets up does not happen for the recorder.
    void Awake() override { Expose("StartCutscene", &RecordingCutscenes::Record); }

private:
    void Record(std::string key)
    {
        started.push_back(std::move(key));
        GameObject* p = player ? player() : nullptr;
        playerAt.push_back(p ? p->transform().position() : Vector3(0.0f));
    }
};

const Vector3 kAway{1013.5f, 20.5f, 950.2f}; // the fountain square, far from every checkpoint

// One town serves all tests of a suite, and each test gets a new scene by calling Start. Statics
// are not renewed by a scene load, so they are reset in the tear-down functions. GoogleTest runs
// the suite set-up once for each suite, so every parameterised class derived from this one builds
// its own town.
class StoryMissions : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        app = new testing_support::WiredTown("story");
        // The builder is empty, so loading this scene number finds a registered scene that creates
        // nothing.
        engine::Application::RegisterScene(Mission_controller::kStoryResetScene, [](engine::Scene&) {});
    }
    static void TearDownTestSuite()
    {
        delete app;
        app = nullptr;
        // These statics outlive the deleted town. Left as they are, they would carry a running
        // mission or a finished cutscene into the next suite of the same process.
        shared::CutsceneManager::Instance = {};
        Mission_controller::intro_mission = false;
        Mission_controller::MissionActive = false;
        Mission_controller::end_cutscene = false;
    }
    // The recorder belongs to the scene of the test that just ran, so the global reference to it
    // is dropped before the next Start replaces that scene.
    void TearDown() override { shared::CutsceneManager::Instance = {}; }

    // A saved game whose intro is over loads (language as given, nothing when absent), and
    // mission n starts as its start zone or the intro would start it.
    void Start(int mission, std::optional<float> language = 0.0f)
    {
        // The saved values must be in place before the scene loads. Wiping them first also gives
        // an absent language its meaning: without it, the key saved by an earlier test would still
        // be there.
        PlayerPrefs::DeleteAll();
        if (language) PlayerPrefs::SetFloat(keys::language, *language);
        PlayerPrefs::SetInt(keys::intro_mission, 1);
        PlayerPrefs::SetInt(keys::missioncounter, 3);
        PlayerPrefs::SetInt(keys::sexual_character, 1);
        engine::Application::LoadSceneNow(0);
        // The recorder can only be made after the load, since it lives in the new scene, and must
        // be installed before Start_mission. The errands mission asks for its first cutscene as it
        // starts, and a later swap would miss it.
        GameObject* holder = app->scene().createObject("Test_cutscenes");
        cutscenes = holder->addComponent<RecordingCutscenes>();
        cutscenes->player = &player;
        shared::CutsceneManager::Instance = engine::Ref<CutsceneManager>(cutscenes.get());
        // The player leaves the spawn point before the mission starts, so that a checkpoint fires
        // only when a test moves somebody into it.
        place(player(), kAway);
        app->frames(2);
        // a sentinel in the panel shows whether the mission wrote its texts
        nameText()->text = "unchanged";
        taskText()->text = "unchanged";
        controller()->Start_mission(mission);
        app->frames(2);
    }

    static Mission_controller* controller()
    {
        GameObject* o = app->scene().findAny("Mission_controller");
        return o ? o->getComponent<Mission_controller>() : nullptr;
    }
    // Gives null when no mission runs or its object has no story_mission. The controller itself is
    // not checked, so the scene must hold one.
    static story_mission* script()
    {
        GameObject* m = controller()->current_mission.get();
        return m ? m->getComponent<story_mission>() : nullptr;
    }
    static GameObject* player()
    {
        // The man is tried first; the woman is returned only when Find gives nothing for him.
        for (const char* name : {templates::kManName, templates::kWomanName})
            if (GameObject* o = engine::Find(name)) return o;
        return nullptr;
    }
    // Finds hidden objects as well: the arrival test reads Autobus_2 while it is still inactive. A
    // null result therefore means that the object is gone, not that it is switched off.
    static GameObject* named(const std::string& name) { return app->scene().findAny(name); }
    static ui::Text* nameText()
    {
        return named("MissionsUI")
            ->getComponent<mission_ui_controller>()
            ->MissionName->getComponent<ui::Text>();
    }
    static ui::Text* taskText()
    {
        return named("MissionsUI")
            ->getComponent<mission_ui_controller>()
            ->MissionText->getComponent<ui::Text>();
    }
    static void place(GameObject* o, const Vector3& at)
    {
        o->transform().setPosition(at);
        physics::SettleBody(*o);
    }
    // the floor under checkpoint n of the running mission, a little above it
    static Vector3 checkpoint(int n)
    {
        // The index counts from zero while the steps the checkpoints report count from one, so the
        // intro's CheckRounds[0] reports step 1. The result lies 1.2 below the zone's own
        // position: a zone at height 21.7 gives 20.5.
        GameObject* c = script()->CheckRounds[static_cast<size_t>(n)].get();
        return c->transform().position() - Vector3(0, 1.2f, 0);
    }
    static bool shownCheckpoint(int n)
    {
        return script()->CheckRounds[static_cast<size_t>(n)]->activeInHierarchy();
    }
    static void expectNear(const Vector3& a, const Vector3& b, float within, const char* what)
    {
        EXPECT_LT(engine::Distance(a, b), within) << what << ": " << a.x << ", " << a.y << ", " << a.z;
    }

    static testing_support::WiredTown* app;
    engine::Ref<RecordingCutscenes> cutscenes;
};
testing_support::WiredTown* StoryMissions::app = nullptr;

// ---- checkpoints -------------------------------------------------------------------------------------

struct Arrival
{
    const char* name;
    // The word "player" is not an object name here; the test resolves it through player(). Other
    // values are looked up by name in the scene.
    const char* who; // the object driven or walked into the intro's first checkpoint
    bool fires;
};

class CheckpointArrival : public StoryMissions, public testing::WithParamInterface<Arrival>
{
};

TEST_P(CheckpointArrival, TheFirstCheckpointTakesTheRideOnlyForThePlayer)
{
    const Arrival& a = GetParam();
    Start(0);
    // Asserted before anything else because shownCheckpoint and checkpoint use script() without a
    // check.
    ASSERT_NE(script(), nullptr);
    EXPECT_TRUE(shownCheckpoint(0));
    EXPECT_FALSE(shownCheckpoint(1));
    EXPECT_TRUE(named("Autobus_1")->activeInHierarchy());
    EXPECT_FALSE(named("Autobus_2")->activeInHierarchy());

    GameObject* who = std::string(a.who) == "player" ? player() : named(a.who);
    ASSERT_NE(who, nullptr);
    // The std::string wrapper makes this a comparison of text; two bare const char pointers would
    // be compared by address.
    if (std::string(a.who) == templates::kPlayerCarName) // the player drives up in it
    {
        ASSERT_TRUE(
            player()->getComponent<kit::GetInHandler>()->seatIn(*who->getComponent<kit::CarController>()));
        // Set by hand beside seatIn, so the last expectation of the test, that the flag is
        // cleared, starts from a known true.
        shared::GameControl::driving = true;
        app->frames(1);
    }
    // A person is put 1.2 below the zone's position, a vehicle 0.6 higher than that, so 0.6 below
    // it.
    place(who, checkpoint(0) + Vector3(0, std::string(a.who) == "player" ? 0.0f : 0.6f, 0));
    app->frames(4);
    if (!a.fires)
    {
        // The bus stands in the same spot as the car would, so a checkpoint that reacted to just
        // any vehicle would fail here. The rest of the test describes the ride and does not apply.
        EXPECT_TRUE(cutscenes->started.empty());
        EXPECT_TRUE(shownCheckpoint(0));
        return;
    }
    // The whole list is compared, not just its last entry, so a checkpoint firing again in the
    // following frames would show up as a second key.
    EXPECT_EQ(cutscenes->started, std::vector<std::string>{kRideKey});
    EXPECT_FALSE(shownCheckpoint(0));
    EXPECT_TRUE(shownCheckpoint(1)) << "the next checkpoint shows";
    EXPECT_TRUE(named("Autobus_2")->activeInHierarchy())
        << "the bus the player came by stands at the car park";
    // Start saved language 0, which is English, and index 1 holds the task for the second
    // checkpoint.
    EXPECT_EQ(taskText()->text, script()->Mission_targets_en[1]);
    app->frames(2);
    expectNear(player()->transform().position(), {791.1f, 20.5f, 781.9f}, 1.0f,
               "off the bus at the car park");
    EXPECT_FALSE(shared::GameControl::driving) << "out of the car before the ride";
}

INSTANTIATE_TEST_SUITE_P(Missions, CheckpointArrival,
                         testing::Values(Arrival{"on_foot", "player", true},
                                         Arrival{"by_car", templates::kPlayerCarName, true},
                                         Arrival{"a_town_bus", "Autobus_1", false}),
                         [](const testing::TestParamInfo<Arrival>& i) { return std::string(i.param.name); });

TEST_F(StoryMissions, TheMarkersSpinAtFiftyDegreesASecondKeepingTheirTilt)
{
    Start(0);
    GameObject* marker = script()->CheckRounds[0]->findDescendant("Check_marker");
    ASSERT_NE(marker, nullptr);
    // A tilt other than zero is needed: a spin that overwrote the x angle with 0 would otherwise
    // go unnoticed.
    marker->transform().setEulerAngles({10.0f, 0.0f, 0.0f});
    auto* spin = marker->getComponent<Miss_check_rotate>();
    // Starting from 0 lets the angle be read as the amount turned: 50 degrees a second for one
    // second gives 50. The tolerance of 1.5 degrees equals 0.03 seconds of turning.
    spin->rotate_y = 0.0f;
    app->seconds(1.0f);
    EXPECT_NEAR(spin->rotate_y, 50.0f, 1.5f);
    EXPECT_NEAR(marker->transform().eulerAngles().x, 10.0f, 0.1f);
}

// The checkpoint shown is marked on the minimap where it lies, between the minimap camera and its
// flat map, on the layer only that camera draws; the next one's mark waits with it.
TEST_F(StoryMissions, TheShownCheckpointIsMarkedOnTheMinimapWhereItLies)
{
    Start(0);
    GameObject* camera = named("MinimapView (Camera)");
    ASSERT_NE(camera, nullptr);
    for (int n : {0, 1})
    {
        GameObject* zone = script()->CheckRounds[static_cast<size_t>(n)].get();
        GameObject* mark = zone->findDescendant("Minimap_checkpoint_icon");
        ASSERT_NE(mark, nullptr) << "checkpoint " << n;
        EXPECT_EQ(mark->activeInHierarchy(), n == 0) << "checkpoint " << n;
        EXPECT_EQ(mark->layer(), town::kMinimapIconLayer);
        // Only x and z follow the zone. The height is a fixed level of the minimap, whatever
        // ground the checkpoint stands on, and must stay above the flat map and below the camera
        // to be seen.
        const Vector3 at = mark->transform().position(), zoneAt = zone->transform().position();
        EXPECT_NEAR(at.x, zoneAt.x, 0.01f);
        EXPECT_NEAR(at.z, zoneAt.z, 0.01f);
        EXPECT_NEAR(at.y, town::kMinimapIconY + 0.3f, 0.01f);
        EXPECT_GT(at.y, town::kMinimapGroundY);
        EXPECT_LT(at.y, camera->transform().position().y);
    }
}

// ---- the intro's last checkpoint ----------------------------------------------------------------------

struct LastStep
{
    const char* name;
    int trigger;
    bool movesFirst; // the player is put in the room before the closing cutscene
};

class IntroClosing : public StoryMissions, public testing::WithParamInterface<LastStep>
{
};

TEST_P(IntroClosing, TheRoomCheckpointClosesTheIntro)
{
    const LastStep& c = GetParam();
    Start(0);
    // Missions are numbered from zero but the script classes from one, so mission 0 is mission_01
    // and the errands, mission 1, are mission_02.
    mission_01& m = *dynamic_cast<mission_01*>(script());
    // The content file gives this checkpoint step 4. Overwriting it before anybody arrives lets
    // the second case report 5 through the same zone.
    m.CheckRounds[3]->getComponent<mission_check_round>()->trigger_value = c.trigger;
    // The first three steps are reported directly instead of walking the player through their
    // zones. That leaves checkpoint 3 as the one shown, and only this one is entered for real.
    for (int t = 1; t <= 3; ++t)
        m.MissionTrigger(t); // the ride, the car and the home's door
    app->frames(2);
    EXPECT_FALSE(named("Autobus_2")) << "the car park's bus is gone once the player is at the car";
    expectNear(player()->transform().position(), named("In_point_house_0")->transform().position(), 0.5f,
               "in through the door");
    EXPECT_TRUE(shownCheckpoint(3));

    // The offset of 0.6 on x and z puts the player about 0.85 from the middle. For the case that
    // does not move the player, this spot has to be more than 1 from the room point, or the two
    // outcomes could not be told apart.
    const Vector3 stand = checkpoint(3) + Vector3(0.6f, 0, 0.6f);
    place(player(), stand);
    app->frames(4);
    // Earlier steps asked for cutscenes too, so only the last entry counts. The position noted
    // with it was taken during the request, which proves the move came before the cutscene and not
    // merely at some point.
    ASSERT_EQ(cutscenes->started.back(), kIntroCloseKey);
    const Vector3 room{1464.2f, 4.41f, 474.1f};
    if (c.movesFirst)
        expectNear(cutscenes->playerAt.back(), room, 0.05f, "by the window as the cutscene starts");
    else
        EXPECT_GT(engine::Distance(cutscenes->playerAt.back(), room), 1.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(shownCheckpoint(i));
    Mission_controller& mc = *controller();
    // At this point the mission is only marked as ended and its reward handed to the controller;
    // the payment is checked after End_cutscene.
    EXPECT_TRUE(mc.this_mission_end);
    EXPECT_EQ(mc.this_mission_end_nomber, m.Mission_nomber);
    EXPECT_EQ(mc.current_mission_money_rewards, m.Money_rewards);
    auto* animator = player()->getComponent<anim::Animator>();
    EXPECT_EQ(animator->runtimeAnimatorController(), m.Animators_different.at(0)) << "the scripted pose";

    // the closing cutscene ends: the rewards are paid and the clean-up leaves the player at the end
    const int money = Garage_controller::moneys, reward = m.Money_rewards;
    // Copied now, like the reward, because m refers into the mission object, and the controller
    // has no current mission once End_cutscene has run.
    const auto own = m.Animator_default;
    mc.End_cutscene();
    app->frames(2);
    EXPECT_FALSE(mc.current_mission);
    EXPECT_EQ(Garage_controller::moneys, money + reward);
    expectNear(player()->transform().position(), {1463.5f, 4.41f, 473.3f}, 0.3f, "the intro's end point");
    EXPECT_EQ(animator->runtimeAnimatorController(), own);
    EXPECT_TRUE(animator->GetBool("MissionCompleteCJ"));
}

INSTANTIATE_TEST_SUITE_P(Missions, IntroClosing,
                         testing::Values(LastStep{"trigger_4", 4, true}, LastStep{"trigger_5", 5, false}),
                         [](const testing::TestParamInfo<LastStep>& i) { return std::string(i.param.name); });

// ---- the townsman's errands ---------------------------------------------------------------------------

TEST_F(StoryMissions, TheYardTalkWaitsForItsCutsceneThenSendsThePlayerToThePostman)
{
    Start(1);
    mission_02& m = *dynamic_cast<mission_02*>(script());
    EXPECT_EQ(cutscenes->started, std::vector<std::string>{"Cut_scene_05M_mission_01"});
    EXPECT_TRUE(m.ManTaras->activeInHierarchy());
    EXPECT_TRUE(m.ManTarasMetla->activeInHierarchy());
    EXPECT_FALSE(m.ManMail->activeInHierarchy());
    expectNear(m.ManTaras->transform().position(), {1084.9f, 20.3f, 1097.5f}, 0.3f, "Taras in his yard");

    place(player(), checkpoint(0));
    app->frames(4);
    EXPECT_EQ(cutscenes->started.back(), "Cut_scene_06M_mission_01");
    EXPECT_FALSE(m.ManTarasMetla->activeInHierarchy()) << "the broom is put down to talk";
    EXPECT_TRUE(m.waiting_to_end_cutscene);
    // More frames pass with end_cutscene still false, to show that the mission is held by the flag
    // and not by a short delay.
    app->frames(5);
    EXPECT_FALSE(shownCheckpoint(1)) << "nothing moves on while they talk";

    // The recorder plays nothing and so never reports an end; the test raises the flag in its
    // place.
    Mission_controller::end_cutscene = true; // the talk is over
    app->frames(2);
    EXPECT_FALSE(m.waiting_to_end_cutscene);
    EXPECT_TRUE(m.ManMail->activeInHierarchy());
    EXPECT_TRUE(m.ManTarasMetla->activeInHierarchy());
    EXPECT_TRUE(shownCheckpoint(1));
    EXPECT_EQ(taskText()->text, m.Mission_targets_en[1]);
}

TEST_F(StoryMissions, ADeathDuringTheErrandsLeavesThePlayerOnTheViewHill)
{
    Start(1);
    place(player(), checkpoint(0));
    app->frames(4);
    // Called while the mission still waits for the yard talk to end. Two moves follow each other,
    // and the position read afterwards shows that the clean-up's is the last.
    controller()
        ->End_mission_failed(); // the death cutscene is over: rebirth by the clinic, then the clean-up
    app->frames(2);
    EXPECT_FALSE(controller()->current_mission);
    expectNear(player()->transform().position(), {1349.8f, 25.2f, 906.4f}, 0.3f, "on the view hill");
}

// ---- the task texts -------------------------------------------------------------------------------------

struct LanguageCase
{
    const char* name;
    // An empty value leaves the key unsaved, which is not the same as saving 0; both must lead to
    // English.
    std::optional<float> language;
    int mission;
    const char* nameText; // nullptr: left as it was
};

class TaskTexts : public StoryMissions, public testing::WithParamInterface<LanguageCase>
{
};

TEST_P(TaskTexts, FollowTheSavedLanguage)
{
    const LanguageCase& c = GetParam();
    Start(c.mission, c.language);
    const std::string expected = c.nameText ? c.nameText : "unchanged";
    EXPECT_EQ(nameText()->text, expected);
    // Reporting a step makes the mission set its texts again, so the language rule is checked on
    // this path as well as at the start.
    script()->MissionTrigger(1);
    app->frames(1);
    EXPECT_EQ(nameText()->text, expected);
    if (!c.nameText) EXPECT_EQ(taskText()->text, "unchanged");
}

INSTANTIATE_TEST_SUITE_P(Missions, TaskTexts,
                         testing::Values(LanguageCase{"english", 0.0f, 1, "Taras's Errands"},
                                         LanguageCase{"russian", 1.0f, 1, "Поручения Тараса"},
                                         LanguageCase{"language_5", 5.0f, 1, nullptr},
                                         LanguageCase{"intro_language_5", 5.0f, 0, nullptr},
                                         LanguageCase{"intro_none_saved_is_english", std::nullopt, 0,
                                                      "A New Home"}),
                         [](const testing::TestParamInfo<LanguageCase>& i)
                         { return std::string(i.param.name); });

// ---- the content file ---------------------------------------------------------------------------------

TEST(StoryMissionContent, TheCheckpointsReportTheirStepsInOrderWithATaskForEach)
{
    std::string error;
    const auto missions = wiring::LoadStoryMissions(wiring::StoryMissionsPath(), error);
    // Stops here on a failed load, since the lines below dereference the result; the loader's own
    // message is printed.
    ASSERT_TRUE(missions) << error;
    ASSERT_EQ(missions->size(), 3u);
    // One row for each mission in file order, holding the steps its checkpoints report. The size
    // check above keeps the index within these three rows, so a new mission needs a new row.
    const std::vector<std::vector<int>> expected = {{1, 2, 3, 4}, {1, 2}, {1, 2}};
    for (size_t i = 0; i < missions->size(); ++i)
    {
        const wiring::StoryMission& m = (*missions)[i];
        EXPECT_EQ(m.number, static_cast<int>(i)) << m.script;
        std::vector<int> triggers;
        for (const auto& c : m.checkpoints)
            triggers.push_back(c.trigger);
        EXPECT_EQ(triggers, expected[i]) << m.script;
        // The tasks are picked by step, so a list shorter than the checkpoints would leave a step
        // without a text.
        EXPECT_EQ(m.targetsEn.size(), m.checkpoints.size()) << m.script;
        EXPECT_GT(m.money, 0) << m.script;
    }
}

TEST(StoryMissionContent, ABrokenFileNamesTheKey)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / "kel_story_missions_bad.json").string();
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the loader opens the file.
    std::ofstream(path) << R"({"missions": [{"script": "mission_04"}]})";
    std::string error;
    EXPECT_FALSE(wiring::LoadStoryMissions(path, error));
    // The message must give the position in the list as well as the key. Its missions.json label
    // is expected even though the file on disk has a different name.
    EXPECT_NE(error.find("missions.json: missions[0].script"), std::string::npos) << error;
    std::filesystem::remove(path);
}

} // namespace
