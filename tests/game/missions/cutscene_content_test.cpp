// The story's cutscenes as the wired town has them: every key of the story there byte for byte and
// switched off, every line they show present in both languages, every one closing by itself (only the
// death scene reporting a death); one played through in the town (its doubles without bodies, the
// player unseen meanwhile and back after, the report at its end), the death scene from the town
// controller's death to the failure report; and a broken cutscene entry named in the log.
#include "core/Game_controller.h"
#include "missions/CutsceneManager.h"
#include "missions/CutsceneTimeline.h"
#include "missions/MonologManager.h"
#include "scenes/town/TownData.h"
#include "state/SavedKeys.h"
#include "support/WiredTown.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{
using engine::GameObject;

// Hears the cutscene player's reports in place of the mission controller.
class MissionRecorder : public engine::Component
{
public:
    // Reports in the order they came. The tests compare the whole vector, so a report made twice
    // or an extra one of the other kind fails as plainly as a missing one.
    std::vector<std::string> calls;
    void Awake() override
    {
        // op is captured by value: it points at a string literal, so the stored callback stays
        // valid after the loop variable is gone.
        for (const char* op : {"End_cutscene", "End_mission_failed"})
            Expose(op, [this, op] { calls.push_back(op); });
    }
};

// \xD0\x9C are the UTF-8 bytes of the Cyrillic capital Em. The hex escape ends at W because W is
// no hex digit; a letter from A to F in its place would be read as part of the escape.
const std::vector<std::string> kStory = {"Cut_scene_01M",
                                         "Cut_scene_01W",
                                         "Cut_scene_02M",
                                         "Cut_scene_02W",
                                         "Cut_scene_03\xD0\x9CW",
                                         "Cut_scene_04\xD0\x9CW_IntroComplete",
                                         "Cut_scene_05M_mission_01",
                                         "Cut_scene_05W_mission_01",
                                         "Cut_scene_06M_mission_01",
                                         "Cut_scene_06W_mission_01",
                                         "Cut_scene_07\xD0\x9CW_mission_01Complete",
                                         "Cut_scene_Death"};

// One town serves all the tests of this suite, so whatever a test leaves running is there when the
// next begins. SetUp renews just the recorder and the manager's link to it; each test has to bring
// its own cutscene to an end.
class StoryCutscenes : public ::testing::Test
{
protected:
    // The language is saved as 1.0, the value for Russian, which is why the arrival test looks for
    // a Russian subtitle.
    static void SetUpTestSuite()
    {
        app = new testing_support::WiredTown("story-cutscenes",
                                             [] { engine::PlayerPrefs::SetFloat(keys::language, 1.0f); });
        app->frames(2);
    }
    static void TearDownTestSuite()
    {
        delete app;
        app = nullptr;
    }
    void SetUp() override
    {
        m = CutsceneManager::Instance.get();
        ASSERT_NE(m, nullptr);
        GameObject* stand = app->scene().findAny("Mission_recorder");
        if (!stand) stand = app->scene().createObject("Mission_recorder");
        recorder = stand->getComponent<MissionRecorder>();
        if (!recorder) recorder = stand->addComponent<MissionRecorder>();
        recorder->calls.clear();
        m->MissionController = stand; // whatever mission controller the town has stays out of it
    }
    static testing_support::WiredTown* app;
    CutsceneManager* m = nullptr;
    MissionRecorder* recorder = nullptr;
};
testing_support::WiredTown* StoryCutscenes::app = nullptr;

// Checks the content as loaded, without playing it: first the set of keys and the log, then the
// timeline of every cutscene.
TEST_F(StoryCutscenes, EveryKeyOfTheStoryIsThereOffAndItsLinesExistInBothLanguages)
{
    std::set<std::string> built;
    for (const auto& [key, object] : CutsceneManager::cutsceneDataBase)
    {
        built.insert(key);
        ASSERT_TRUE(object) << key;
        EXPECT_FALSE(object->activeSelf()) << key;
    }
    // Compared as sets, so the order of loading is free, but a missing key and a surplus one both
    // fail.
    EXPECT_EQ(built, std::set<std::string>(kStory.begin(), kStory.end()));
    EXPECT_FALSE(engine::Debug::Contains("cutscenes: a cutscene cannot be used"));
    EXPECT_FALSE(engine::Debug::Contains("never ends by itself"));

    for (const std::string& key : kStory)
    {
        auto* timeline = CutsceneManager::cutsceneDataBase[key]->getComponent<CutsceneTimeline>();
        ASSERT_NE(timeline, nullptr) << key;
        // The first pass counts the closing and death calls and notes when the closing call falls.
        // The subtitle checks ride along in the same pass.
        int ends = 0, deaths = 0;
        float endAt = 0.0f;
        for (const CutsceneTimeline::Event& e : timeline->events)
        {
            // The comma keeps both steps under the if: the closing call is counted and its time
            // kept together.
            if (e.operation == "EndCutsceneBlackOutDisplay") ++ends, endAt = e.at;
            if (e.operation == "Death_event") ++deaths;
            if (e.operation != "ShowMonolog") continue;
            // A line that is there but blank fails as well, since the check is on its text.
            EXPECT_FALSE(MonologManager::Monolog_DataBase[e.argument].empty()) << key << ": " << e.argument;
            EXPECT_FALSE(MonologManager::Monolog_DataBaseEN[e.argument].empty()) << key << ": " << e.argument;
        }
        EXPECT_EQ(ends, 1) << key;
        // Death_event turns the report at the end into End_mission_failed, so in any other
        // cutscene it would fail the mission.
        EXPECT_EQ(deaths, key == "Cut_scene_Death" ? 1 : 0) << key;
        // A second pass, because endAt is known only once all events have been seen; the events
        // need not be listed by time. An event at the very moment of the closing call is still
        // allowed.
        for (const CutsceneTimeline::Event& e : timeline->events)
            EXPECT_LE(e.at, endAt) << key << ": nothing happens after the closing call";
        EXPECT_FALSE(timeline->shots.empty()) << key;
    }
}

// Follows one arrival along its clock: two frames for the cast and camera, 10 s for the subtitle,
// 21 s for the end.
TEST_F(StoryCutscenes, AnArrivalPlaysThroughWithBodilessDoublesAndReportsItsEnd)
{
    GameObject* player = app->scene().findAny("main_character_man");
    ASSERT_TRUE(player && player->activeSelf());
    GameObject* hud = app->scene().findAny("HUD");
    GameObject* cutscene = CutsceneManager::cutsceneDataBase["Cut_scene_01M"].get();
    ASSERT_NE(cutscene, nullptr);
    m->StartCutscene("Cut_scene_01M");
    app->frames(2);
    // The doubles stand in the same town as the real objects. Without colliders and bodies they
    // cannot push or touch anything, and without a tag a search by tag does not take them for the
    // player.
    for (GameObject* actor :
         {cutscene->findDescendant("Actor_hero"), cutscene->findDescendant("Actor_train")})
    {
        ASSERT_NE(actor, nullptr);
        EXPECT_TRUE(actor->getComponentsInChildren<physics::Collider>(true).empty()) << actor->name();
        EXPECT_TRUE(actor->getComponentsInChildren<physics::Rigidbody>(true).empty()) << actor->name();
        EXPECT_EQ(actor->tag(), "Untagged");
    }
    // The test looks at the renderers, not at whether the player object is active, since it is the
    // drawing that has to stop.
    for (auto* r : player->getComponentsInChildren<render::MeshRenderer>(true))
        EXPECT_FALSE(r->enabled()) << "the player is unseen while the double acts";
    EXPECT_TRUE(cutscene->findDescendant("Cutscene_camera")->getComponent<render::Camera>()->enabled());

    // Ten seconds is well before the closing call at 18.8 s, so a subtitle is up and nothing may
    // have been reported yet.
    app->seconds(10.0f);
    auto* text = app->scene().findAny("MonologText")->getComponent<ui::Text>();
    EXPECT_NE(text->text.find("Ну вот я и приехал"), std::string::npos) << text->text;
    EXPECT_TRUE(recorder->calls.empty());

    // 10 + 11 = 21 s in all, while the fade is over at 18.8 + 1.1 = 19.9 s; about a second is left
    // over.
    app->seconds(11.0f); // its closing call at 18.8 s and the 1.1 s fade
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"End_cutscene"});
    EXPECT_FALSE(cutscene->activeSelf());
    EXPECT_TRUE(hud->getComponent<ui::Canvas>()->enabled());
    EXPECT_FALSE(app->scene().findAny("MonologPanel")->activeSelf());
    // Adds up the enabled renderers. One is enough, so a part of the player that is normally not
    // drawn does not fail the test.
    int seen = 0;
    for (auto* r : player->getComponentsInChildren<render::MeshRenderer>(true))
        seen += r->enabled();
    EXPECT_GT(seen, 0) << "the player is seen again";
}

// Starting another cutscene switches the first one off before its own closing call, so the
// subtitle has to be taken down by the switching off.
TEST_F(StoryCutscenes, SwitchedOffEarlyACutsceneTakesItsSubtitleAlong)
{
    m->StartCutscene("Cut_scene_02M");
    app->seconds(3.0f);
    // Without this the check after the switch would pass even if no subtitle had ever been shown.
    ASSERT_TRUE(app->scene().findAny("MonologPanel")->activeSelf());
    m->StartCutscene("Cut_scene_03\xD0\x9CW");
    app->frames(1);
    EXPECT_FALSE(app->scene().findAny("MonologPanel")->activeSelf());
    // Closes the second cutscene by hand, so that the shared town is not left inside it; 1.3 s
    // covers the 1.1 s fade.
    m->EndCutsceneBlackOutDisplay();
    app->seconds(1.3f);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"End_cutscene"});
}

// Starts from the town controller's flag instead of calling StartCutscene, so the link between the
// two is tested too.
TEST_F(StoryCutscenes, ADeathInTheTownPlaysTheDeathSceneAndReportsTheFailure)
{
    auto* gc = app->scene().findAny("Game_controller")->getComponent<Game_controller>();
    ASSERT_NE(gc, nullptr);
    gc->player_death = true;
    app->frames(2);
    GameObject* death = CutsceneManager::cutsceneDataBase["Cut_scene_Death"].get();
    ASSERT_TRUE(death->activeSelf());
    // The two cameras take turns: the first is on from the start and by 3 s the second has
    // replaced it.
    auto* eyes = app->scene().findAny("CutSceneDeathCamera_1")->getComponent<render::Camera>();
    auto* above = app->scene().findAny("CutSceneDeathCamera_2")->getComponent<render::Camera>();
    EXPECT_TRUE(eyes->enabled());
    app->seconds(3.0f);
    EXPECT_FALSE(eyes->enabled());
    EXPECT_TRUE(above->enabled());
    app->seconds(5.0f);
    // The list holds the failure alone: a death does not report End_cutscene as well.
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"End_mission_failed"});
    EXPECT_FALSE(above->enabled()) << "the town's cameras are given back";
    EXPECT_FALSE(death->activeSelf());
}

// A suite of its own, because it needs a town built from other content. Test suites run one after
// another, so the shared town above and this one do not exist at the same time.
TEST(StoryCutscenesContent, ABrokenEntryIsNamedWithItsKeyAndLeftOutAndTheOthersStay)
{
    namespace fs = std::filesystem;
    const std::string dir = testing_support::FreshDir("cutscene-content");
    const fs::path real = town::ContentDir();
    // The other content folders are links to the real ones. Only cutscenes is a real folder, so
    // the broken file can be written there without touching the game's own.
    for (const char* room : {"town", "prompts", "menu"})
        fs::create_directory_symlink(fs::absolute(real / room), fs::path(dir) / room);
    fs::create_directories(fs::path(dir) / "cutscenes");
    // The monologues are copied unchanged, which leaves cutscenes.json as the one source of
    // errors.
    fs::copy_file(real / "cutscenes" / "monologs.json", fs::path(dir) / "cutscenes" / "monologs.json");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the town reads it. Entry 0 names an unknown actor template, entry 1 an unknown place,
    // and entry 2 is good.
    std::ofstream(fs::path(dir) / "cutscenes" / "cutscenes.json") << R"({"cutscenes": [
  {"key": "Cut_scene_01M", "actors": [{"id": "hero", "template": "dragon", "at": [0, 0, 0]}], "shots": [], "events": []},
  {"key": "Cut_scene_02M", "shots": [{"at": 0, "from": {"place": "nowhere"}, "look": [0, 0, 0]}], "events": []},
  {"key": "Cut_scene_Death", "shots": [{"at": 0, "camera": "CutSceneDeathCamera_1"}],
   "events": [{"at": 1, "do": "death"}, {"at": 2, "do": "end"}]}
]})";
    setenv("KELMIRAD_CONTENT", dir.c_str(), 1);
    {
        // The inner block destroys the town before its content folder is removed below.
        testing_support::WiredTown app("cutscene-content");
        unsetenv("KELMIRAD_CONTENT");
        EXPECT_TRUE(engine::Debug::Contains(
            "cutscenes.json: cutscenes[0].actors[0].template: no such actor: 'dragon'"));
        EXPECT_TRUE(engine::Debug::Contains(
            "cutscenes.json: cutscenes[1].shots[0].from.place: the town has no place 'nowhere'"));
        EXPECT_TRUE(engine::Debug::Contains("town: cutscenes and monologues not wired"));
        // Of three entries two are dropped, each for its own error, and the good one after them is
        // still loaded: 3 - 2 = 1.
        EXPECT_EQ(CutsceneManager::cutsceneDataBase.size(), 1u);
        EXPECT_EQ(CutsceneManager::cutsceneDataBase.count("Cut_scene_Death"), 1u);
        EXPECT_EQ(app.scene().findAny("Cut_scene_01M"), nullptr) << "nothing of a broken entry stays";
    }
    unsetenv("KELMIRAD_CONTENT");
    std::error_code ec;
    // remove_all deletes the links themselves and does not follow them, so the real content stays.
    // With the error_code a failed cleanup does not throw.
    fs::remove_all(dir, ec);
}

} // namespace
