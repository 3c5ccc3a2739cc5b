// The monologue typer on a panel of its own: both languages by the saved "language", the error
// lines, typing a letter at a time (whole Cyrillic letters), two lines typing into one text at once
// until HideMonolog stops both, the empty line, and the line's length on slow frames.
#include "missions/MonologManager.h"
#include "state/SavedKeys.h"
#include "support/TestApp.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Factory.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using engine::GameObject;
using engine::PlayerPrefs;

// Each test gets an app of its own. The raw pointers lead into that app's scene, so they hold only
// as long as the app does.
class Monologs : public ::testing::Test
{
protected:
    std::unique_ptr<testing_support::TestApp> app;
    MonologManager* m = nullptr;
    GameObject* panel = nullptr;
    ui::Text* ru = nullptr;
    ui::Text* en = nullptr;

    void SetUp() override
    {
        app = std::make_unique<testing_support::TestApp>(
            [this](engine::Scene& s)
            {
                GameObject* canvas = ui::CreateCanvas(s, "Cutscene_UI", 5);
                panel = ui::CreateRect(*canvas, "MonologPanel", {0.5f, 0}, {0, 70}, {1500, 210});
                // Both texts start with something in them, so the first test can tell that the
                // manager empties them.
                ru = ui::CreateText(*panel, "MonologText", "left over", {0.5f, 0.5f}, {0, 0}, {1400, 180});
                en = ui::CreateText(*panel, "MonologTextEN", "left over", {0.5f, 0.5f}, {0, 0}, {1400, 180});
                // The manager is created and given its fields inside one batch, so that the panel,
                // texts and lines are in place by the time it builds its dictionaries.
                s.beginBatch();
                m = s.createObject("MonologManager")->addComponent<MonologManager>();
                m->MonologPanel = panel;
                m->MonologText = ru;
                m->MonologTextEN = en;
                // A tenth of a second for each letter: the ten letters of "long" take about one
                // second.
                m->speed_text = 0.1f;
                // The two lists differ on purpose: "ru_only", "en_only" and "other" each exist in
                // one language, which gives the error cases a key to miss.
                m->monologs = {{"hello", "Привет"},
                               {"ru_only", "Только по-русски"},
                               {"empty", ""},
                               {"long", "абвгдежзик"}};
                m->monologsEN = {{"hello", "Hi there"},
                                 {"en_only", "English only"},
                                 {"empty", ""},
                                 {"long", "ABCDEFGHIJ"},
                                 {"other", "0123456789"}};
                s.endBatch();
            },
            "monologs");
        app->frames(1);
        // Drops what was logged during start-up, so a message found later comes from the test
        // itself.
        engine::Debug::Clear();
    }
    void Language(float v) { PlayerPrefs::SetFloat(keys::language, v); }
    bool Shown() const { return panel->activeSelf(); }
};

TEST_F(Monologs, BeforeTheFirstFrameThePanelIsHiddenEmptyAndBothDictionariesBuilt)
{
    EXPECT_FALSE(Shown());
    EXPECT_EQ(ru->text, "");
    EXPECT_EQ(en->text, "");
    // Four and five are the sizes of the lists above; the line with empty text counts as an entry
    // too.
    EXPECT_EQ(MonologManager::Monolog_DataBase.size(), 4u);
    EXPECT_EQ(MonologManager::Monolog_DataBaseEN.size(), 5u);
}

TEST_F(Monologs, OneKeyInEachLanguageIsIndependentAndAKeyOfOneLanguageFailsInTheOther)
{
    Language(1);
    m->ShowMonolog("hello");
    app->seconds(1.0f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(ru->text, "Привет");
    EXPECT_EQ(en->text, "");
    // Hiding empties the texts, so the check of the other language below starts from nothing.
    m->HideMonolog();

    Language(0);
    m->ShowMonolog("hello");
    app->seconds(1.0f);
    EXPECT_EQ(en->text, "Hi there");
    EXPECT_EQ(ru->text, "");

    // a failing key leaves the panel as it was
    m->ShowMonolog("ru_only");
    EXPECT_TRUE(engine::Debug::Contains("Монолога c ключом \"ru_only\" нету в базе Monolog_DataBaseEN"));
    app->seconds(1.0f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(en->text, "Hi there");
    m->HideMonolog();
    Language(1);
    m->ShowMonolog("en_only");
    EXPECT_TRUE(engine::Debug::Contains("Монолога c ключом \"en_only\" нету в базе Monolog_DataBase"));
    // The panel was hidden just before, and a failing key doesn't open it.
    EXPECT_FALSE(Shown());

    // no saved language reads as English
    PlayerPrefs::DeleteKey(keys::language);
    m->ShowMonolog("hello");
    app->seconds(1.0f);
    EXPECT_EQ(en->text, "Hi there");
}

TEST_F(Monologs, TypesOneWholeLetterEachPauseAndTheLineTakesItsLengthTimesTheSpeed)
{
    Language(1);
    m->ShowMonolog("long"); // ten Cyrillic letters, two bytes each
    EXPECT_EQ(ru->text, "а") << "the first letter at once";
    for (int i = 2; i <= 10; ++i)
    {
        app->seconds(0.1f);
        // Counts letters, not bytes: the full line is 10 letters but 20 bytes, so typing byte by
        // byte would fail here.
        EXPECT_EQ(ui::Utf8Length(ru->text), static_cast<size_t>(i));
        EXPECT_EQ(ui::Utf8Clean(ru->text), ru->text) << "never half a letter";
    }
    EXPECT_EQ(ru->text, "абвгдежзик");
    // Another second adds nothing, so the typing ends with the line.
    app->seconds(1.0f);
    EXPECT_EQ(ru->text, "абвгдежзик");
}

TEST_F(Monologs, OnSlowFramesTheLineStillTakesItsLengthTimesTheSpeed)
{
    Language(0);
    m->ShowMonolog("long");
    // Each frame covers two and a half pauses, so several letters must come in one frame; one
    // letter a frame would give five at most.
    app->frames(4, 0.25f); // one second in four frames
    EXPECT_EQ(en->text, "ABCDEFGHIJ");
}

TEST_F(Monologs, ANewLineWhileOneTypesInterleavesAndHideStopsBoth)
{
    Language(0);
    m->ShowMonolog("long");
    // By now the first line has typed about "ABCD", so an E in the mixed text can only come from
    // that line going on after the second began.
    app->seconds(0.3f);
    m->ShowMonolog("other");
    app->seconds(0.3f);
    const std::string mixed = en->text;
    EXPECT_NE(mixed.find('0'), std::string::npos);
    EXPECT_NE(mixed.find('E'), std::string::npos) << "the first line keeps typing: " << mixed;
    m->HideMonolog();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(en->text, "");
    EXPECT_EQ(m->story, "");
    // Longer than either line would need to finish, so a typer still running would show.
    app->seconds(2.0f);
    EXPECT_EQ(en->text, "") << "neither line types on after the hide";
}

TEST_F(Monologs, AnEmptyLineShowsThePanelEmpty)
{
    Language(1);
    m->ShowMonolog("empty");
    app->seconds(0.5f);
    // An empty line is still a known key: the panel opens, unlike with a missing one.
    EXPECT_TRUE(Shown());
    EXPECT_EQ(ru->text, "");
}

TEST_F(Monologs, AnotherLanguageValueOnlyTypesThePreviousLineAgain)
{
    Language(0);
    m->ShowMonolog("hello");
    app->seconds(1.0f);
    // Neither 0 nor 1, so the text of "other" isn't picked up. The line from before is typed once
    // more and the label isn't cleared first, which doubles it.
    Language(0.5f);
    m->ShowMonolog("other");
    app->seconds(1.0f);
    EXPECT_EQ(en->text, "Hi thereHi there") << "the previous line again, after what was there";
}

} // namespace
