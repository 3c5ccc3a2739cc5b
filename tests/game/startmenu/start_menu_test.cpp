// The start menu on its own scene: the language of a first launch, Continue, the new-game
// warning and wipe, the character choice with its flights and dance, the name rules with the
// fading error, the suggestion and advice redraws, the camera drift, the click and the store link.
#include "MenuFixture.h"

#include "platform/ui/Image.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace startmenu_test;
using engine::Vector3;

// ---- the language of a first launch -------------------------------------------------------------

struct LanguageCase
{
    // Also becomes the name of the test instance, so it must be unique among the cases and hold
    // only characters that gtest allows in names.
    const char* device;
    float saved; // "language" afterwards
    const char* continueLabel;
};

class FirstLaunch : public testing::TestWithParam<LanguageCase>
{
};

TEST_P(FirstLaunch, PicksAndSavesTheLanguageFromTheDevice)
{
    MenuFixture m({.language = GetParam().device});
    // The default of -1 tells a missing key from a saved 0, which is English.
    EXPECT_EQ(PlayerPrefs::GetFloat(keys::language, -1), GetParam().saved);
    EXPECT_EQ(m.text("text_button_continue")->text, GetParam().continueLabel);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, FirstLaunch,
    testing::Values(LanguageCase{"uk", 1, "Продолжить"}, LanguageCase{"ru", 1, "Продолжить"},
                    LanguageCase{"be", 1, "Продолжить"}, LanguageCase{"ro", 1, "Продолжить"},
                    LanguageCase{"en", 0, "Continue"}, LanguageCase{"de", 0, "Continue"}),
    [](const auto& info) { return std::string(info.param.device); });

TEST(StartMenu, ASavedLanguageWinsOverTheDevice)
{
    // The saved 0 contradicts the Russian device on purpose. The fixture runs savedBefore ahead of
    // loading the menu scene, so the key is there when the menu first looks for it.
    MenuFixture m({.language = "ru", .savedBefore = [] { PlayerPrefs::SetFloat(keys::language, 0); }});
    EXPECT_EQ(m.text("text_warning_save")->text, "Starting a new game will delete all saves. Are you sure?");
    EXPECT_EQ(m.text("text_button_othergames")->text, "Other games");
}

TEST(StartMenu, EveryLabelIsSetInRussian)
{
    MenuFixture m({.language = "ru"});
    const std::pair<const char*, const char*> labels[] = {
        {"text_game_name", "Кельмирад"},
        {"text_button_newgame", "Новая игра"},
        {"text_button_newgame2", "Новая игра"},
        {"text_new_game_warning", "Новая игра"},
        {"text_button_othergames", "Другие игры"},
        {"text_choose_character", "Выбери персонажа"},
        {"input_error_text", "Введите имя"},
        {"text_header_choose_name", "Выбери имя"},
        {"text_button_name_select", "Выбрать"},
        {"text_random_name", "Случайное имя"},
        {"text_button_back1", "Назад"},
        {"text_button_back2", "Назад"},
        {"text_button_back3", "Назад"},
        {"text_warning_save", "Начав новую игру, будут удалены все сохранения. Вы уверены?"},
    };
    for (const auto& [name, text] : labels)
        EXPECT_EQ(m.text(name)->text, text) << name;
    // the character buttons carry drawn names instead of "Парень" / "Девушка"
    EXPECT_EQ(m.text("text_button_male")->text, m.menu->male_names[m.menu->malename_nomber]);
    // The expected text is looked up through the menu's own index, so the check holds whichever
    // name was drawn.
    EXPECT_EQ(m.text("text_button_female")->text, m.menu->female_names[m.menu->femalename_nomber]);
    EXPECT_EQ(m.text("text_advice")->text, m.menu->ru_advices[m.menu->advice_nomber]);
}

// ---- Continue ---------------------------------------------------------------------------------

TEST(StartMenu, ContinueWithoutASaveIsGreyInactiveAndSilent)
{
    MenuFixture m;
    // The red channel alone tells the two states of the label apart: 0.145 without a save, 0.783
    // with one.
    EXPECT_NEAR(m.text("text_button_continue")->color.r, 0.145f, 1e-4f);
    EXPECT_FALSE(m.press("ButtonContinueGame")) << "a player's tap is refused";
    // Calling the method directly goes around the button's refusal and reaches the check inside
    // the operation.
    m.menu->ButtonContinueGame(); // and the operation itself does nothing
    m.frames(1);
    EXPECT_EQ(m.sceneIndex(), 1);
    EXPECT_FALSE(m.source->isPlaying()) << "no click for nothing to continue";
    // the plate is grey as its text is: no green invitation to a tap that does nothing
    const engine::Color plate = m.obj("ButtonContinueGame")->getComponent<ui::Image>()->color;
    // Grey is taken to mean neighbouring channels within 0.06 of each other, which leaves room for
    // a slight tint.
    EXPECT_NEAR(plate.r, plate.g, 0.06f);
    EXPECT_NEAR(plate.g, plate.b, 0.06f);
}

TEST(StartMenu, ContinueWithASaveClicksAndLoadsTheTown)
{
    MenuFixture m({.savedBefore = [] { PlayerPrefs::SetInt(keys::continue_save, 1); }});
    EXPECT_NEAR(m.text("text_button_continue")->color.r, 0.783f, 1e-4f);
    const engine::Color plate = m.obj("ButtonContinueGame")->getComponent<ui::Image>()->color;
    EXPECT_GT(plate.g, plate.r + 0.2f) << "a saved game keeps the green plate";
    ASSERT_TRUE(m.press("ButtonContinueGame"));
    EXPECT_EQ(m.sceneIndex(), 2);
}

// ---- New game ---------------------------------------------------------------------------------

TEST(StartMenu, NewGameWithoutASaveSkipsTheWarning)
{
    // Money is saved but continue_save is not, and that is the key that counts as a saved game.
    // The money key is there to show that the wipe happens even when no warning was given.
    MenuFixture m({.savedBefore = [] { PlayerPrefs::SetInt(keys::moneys_save, 300); }});
    ASSERT_TRUE(m.press("ButtonNewGameWarning"));
    EXPECT_FALSE(m.shown("UI_warning_save_start"));
    EXPECT_TRUE(m.shown("UI_choose_character"));
    EXPECT_FALSE(m.shown("UI_main_start"));
    EXPECT_TRUE(m.shown("MainCharacter_man"));
    EXPECT_TRUE(m.shown("MainCharacter_woman"));
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::moneys_save)) << "the keys were wiped";
    // The press runs a single frame, so the camera must be put at the choice point at once instead
    // of flying there.
    EXPECT_EQ(m.cameraAt(), m.pointAt("camera_choosemenu_point"));
}

TEST(StartMenu, TheWarningGuardsASavedGameUntilConfirmed)
{
    MenuFixture m({.savedBefore = []
                   {
                       PlayerPrefs::SetInt(keys::continue_save, 1);
                       PlayerPrefs::SetInt(keys::moneys_save, 5000);
                       PlayerPrefs::SetInt(keys::no_rating_save, 1);
                   }});
    ASSERT_TRUE(m.press("ButtonNewGameWarning"));
    EXPECT_TRUE(m.shown("UI_warning_save_start"));
    EXPECT_FALSE(m.shown("UI_main_start"));
    // press reports a refusal when the button can't be found in a tappable state, so a false
    // result here is the wanted one.
    EXPECT_FALSE(m.press("ButtonContinueGame")) << "the main menu is hidden behind the warning";
    ASSERT_TRUE(m.press("ButtonBack03warning"));
    EXPECT_TRUE(m.shown("UI_main_start"));
    EXPECT_EQ(PlayerPrefs::GetInt(keys::moneys_save), 5000) << "Back keeps the save";

    // Second time round, after Back has shown that the save is kept: now the warning is confirmed
    // and the wipe has to happen.
    ASSERT_TRUE(m.press("ButtonNewGameWarning"));
    ASSERT_TRUE(m.press("ButtonNewGame"));
    EXPECT_TRUE(m.shown("UI_choose_character"));
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::moneys_save));
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::continue_save));
    EXPECT_TRUE(PlayerPrefs::HasKey(keys::no_rating_save)) << "the rating terminal's flag survives";
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::ads_ru_region)) << "no country check placed the player there";
    // The label was coloured for a saved game when the menu started, so the wipe must also repaint
    // it as having nothing to continue.
    EXPECT_NEAR(m.text("text_button_continue")->color.r, 0.145f, 1e-4f);
}

// ---- the character choice ---------------------------------------------------------------------

class Choice : public testing::TestWithParam<int>
{
};

TEST_P(Choice, SavesTheCharacterFliesInAndIgnoresBackOnTheWay)
{
    // 1 is the man and 2 the woman, the same numbers that end the button names and go into the
    // saved key.
    const int sexual = GetParam();
    MenuFixture m;
    ASSERT_TRUE(m.press("ButtonNewGameWarning"));
    ASSERT_TRUE(m.press("ButtonChoose_" + std::to_string(sexual)));
    EXPECT_EQ(PlayerPrefs::GetInt(keys::sexual_character), sexual);
    const auto& names = sexual == 1 ? m.menu->male_names : m.menu->female_names;
    const int drawn = sexual == 1 ? m.menu->malename_nomber : m.menu->femalename_nomber;
    // Choosing a character fills the name field with the name already drawn for that character's
    // button.
    EXPECT_EQ(m.menu->name_field->text(), names[drawn]);
    EXPECT_TRUE(m.shown("UI_choose_character_name"));

    const std::string close = sexual == 1 ? "camera_man_point" : "camera_woman_point";
    const Vector3 start = m.pointAt("camera_choosemenu_point");
    const float way = engine::Distance(start, m.pointAt(close));
    // The timed checks below need a flight that is still under way: 0.3 s at 1.9 covers 0.57 units
    // and 0.25 s at 3.2 covers 0.8, both short of 1.
    ASSERT_GT(way, 1.0f);
    m.seconds(0.3f);
    EXPECT_NEAR(engine::Distance(start, m.cameraAt()), 1.9f * 0.3f, 0.1f) << "1.9 units a second";

    // Back (either), or the other character, while flying: nothing happens
    m.menu->ButtonBack02();
    m.menu->ButtonBack01();
    // 3 - sexual is the other character: 2 for the man, 1 for the woman. These are direct calls,
    // so it is the methods' own guard that is tested and not the refusal of a covered button.
    m.menu->ButtonChoose(3 - sexual);
    m.frames(1);
    EXPECT_TRUE(m.shown("UI_choose_character_name"));
    EXPECT_EQ(PlayerPrefs::GetInt(keys::sexual_character), sexual);

    // The time for the whole way is added to the 0.3 s already flown, so the flight is over by now
    // and overshooting would show in the next check.
    m.seconds(way / 1.9f);
    EXPECT_EQ(m.cameraAt(), m.pointAt(close)) << "put exactly on the point";
    EXPECT_FALSE(m.menu->move_to_human_action);

    // Back now flies out at 3.2 units a second to the choice
    ASSERT_TRUE(m.press("ButtonBack02"));
    EXPECT_TRUE(m.shown("UI_choose_character"));
    m.seconds(0.25f);
    EXPECT_NEAR(engine::Distance(m.pointAt(close), m.cameraAt()), 3.2f * 0.25f, 0.1f);
    // Again the full flight time on top of the 0.25 s already spent, so the camera has come to
    // rest at the choice point.
    m.seconds(way / 3.2f);
    EXPECT_EQ(m.cameraAt(), start);
    ASSERT_TRUE(m.press("ButtonBack01"));
    EXPECT_TRUE(m.shown("UI_main_start"));
    // Not an exact match, because press runs one frame after the tap and the main menu's drift has
    // already begun to move the camera.
    EXPECT_LT(engine::Distance(m.cameraAt(), m.pointAt("camera_default_point0")), 0.05f)
        << "one frame of drift from there";
}

INSTANTIATE_TEST_SUITE_P(ManAndWoman, Choice, testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "Man" : "Woman"; });

TEST(StartMenu, TheChosenCharacterPlaysOneOfThreeDances)
{
    // The fixed seed keeps the draw repeatable, though the checks accept whichever of the three
    // dances comes up.
    MenuFixture m({.seed = 7});
    ASSERT_TRUE(m.press("ButtonNewGameWarning"));
    ASSERT_TRUE(m.press("ButtonChoose_1"));
    // Each raised flag adds 1, so the sum catches both no dance and two dances at once.
    int raised = 0;
    for (const char* d : {"dance_1", "dance_2", "dance_3"})
        raised += m.menu->Animator_man->GetBool(d);
    EXPECT_EQ(raised, 1);
    // The flag is a short signal to the animator and must be down again by now; left up, it could
    // start the dance anew.
    m.seconds(0.15f);
    for (const char* d : {"dance_1", "dance_2", "dance_3"})
        EXPECT_FALSE(m.menu->Animator_man->GetBool(d)) << d;
    // the dance itself goes on after the signal, and he is back to standing in the end
    m.seconds(0.5f);
    EXPECT_EQ(m.menu->Animator_man->GetCurrentAnimatorStateInfo(0).name.rfind("Dance", 0), 0u)
        << m.menu->Animator_man->GetCurrentAnimatorStateInfo(0).name;
    // Long enough for the dance to run out and the animator to return to its standing state.
    m.seconds(12.0f);
    EXPECT_EQ(m.menu->Animator_man->GetCurrentAnimatorStateInfo(0).name, "Grounded");
}

TEST(StartMenu, TheCharactersTurnToFaceTheCamera)
{
    MenuFixture m;
    ASSERT_TRUE(m.press("ButtonNewGameWarning"));
    // The turn takes time, so it is given 20 s before the headings are compared, to within one
    // degree.
    m.seconds(20.0f);
    EXPECT_NEAR(m.obj("MainCharacter_man")->transform().eulerAngles().y, 185.0f, 1.0f);
    EXPECT_NEAR(m.obj("MainCharacter_woman")->transform().eulerAngles().y, 155.0f, 1.0f);
}

// ---- the name -----------------------------------------------------------------------------------

struct NameCase
{
    const char* label;
    const char* typed;
    bool starts;
    // What ends up in the saved key, with the outer spaces gone; empty for the cases that don't
    // start.
    const char* saved;
};

class Name : public testing::TestWithParam<NameCase>
{
};

TEST_P(Name, ThreeCharactersStartTheGameFewerShowTheError)
{
    const NameCase& c = GetParam();
    MenuFixture m;
    m.toNameEntry(1);
    m.typeName(c.typed);
    // The tap itself succeeds whether or not the name is good; a refused name shows in the scene
    // that stays and in the keys that stay unwritten.
    ASSERT_TRUE(m.press("ButtonStartGame"));
    if (c.starts)
    {
        EXPECT_EQ(m.sceneIndex(), 2);
        EXPECT_EQ(PlayerPrefs::GetString(keys::playername_save), c.saved);
        EXPECT_TRUE(PlayerPrefs::HasKey(keys::continue_save));
        EXPECT_EQ(PlayerPrefs::GetInt(keys::sexual_character), 1);
        return;
    }
    EXPECT_EQ(m.sceneIndex(), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::playername_save));
    // A refused name must not leave continue_save behind, or the menu would offer to continue a
    // game that never began.
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::continue_save));
    EXPECT_TRUE(m.shown("input_error_text"));
}

// The two-letter Cyrillic name takes four bytes, so a rule that counted bytes would let it
// through. "  Al " is five characters as typed but two once trimmed, and " Лев  " is saved without
// its spaces.
INSTANTIATE_TEST_SUITE_P(
    Names, Name,
    testing::Values(NameCase{"TwoLatin", "Al", false, ""}, NameCase{"TwoCyrillic", "Ян", false, ""},
                    NameCase{"ThreeCyrillic", "Аня", true, "Аня"}, NameCase{"ThreeLatin", "Bob", true, "Bob"},
                    NameCase{"SpacesAroundTwo", "  Al ", false, ""},
                    NameCase{"SpacesAroundThree", " Лев  ", true, "Лев"}, NameCase{"Empty", "", false, ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(StartMenu, TheNameErrorHoldsATenthOfASecondThenFades)
{
    MenuFixture m;
    m.toNameEntry(2);
    m.typeName("Al");
    ASSERT_TRUE(m.press("ButtonStartGame"));
    ui::Text* error = m.text("input_error_text");
    EXPECT_EQ(error->text, "Enter your name");
    // The press has already used one frame of the hold, so this waits a little less than the full
    // tenth of a second.
    m.seconds(0.08f);
    EXPECT_FLOAT_EQ(error->color.a, 1.0f) << "held at full opacity";
    EXPECT_NEAR(error->color.r, 1.0f, 1e-4f);
    EXPECT_NEAR(error->color.g, 0.43f, 1e-4f);
    // About 0.98 s have passed since the tap; less the 0.1 s hold, that is 0.88 s of fading at 0.6
    // a second, which takes off 0.53 and leaves an alpha near 0.47.
    m.seconds(0.9f); // about 0.5 faded at 0.6 a second
    EXPECT_GT(error->color.a, 0.3f);
    EXPECT_LT(error->color.a, 0.7f);
    // Now about 1.88 s of fading, which at 0.6 a second is more than the full opacity, so the text
    // must be hidden and its flag cleared.
    m.seconds(1.0f);
    EXPECT_FALSE(m.shown("input_error_text"));
    EXPECT_FALSE(m.menu->input_error);
}

TEST(StartMenu, TheNameFieldTakesSixteenCharacters)
{
    MenuFixture m;
    m.toNameEntry(1);
    // 21 characters are typed. The first ten letters, the hyphen and the five of "Мария" make 16,
    // so the cut falls just before the second hyphen. In bytes the kept part is 31 long, which
    // shows that the limit counts characters.
    m.typeName("Александра-Мария-Анна");
    EXPECT_EQ(m.menu->name_field->text(), "Александра-Мария");
    ASSERT_TRUE(m.press("ButtonStartGame"));
    EXPECT_EQ(PlayerPrefs::GetString(keys::playername_save), "Александра-Мария");
}

// Letters beyond Latin-1 (Polish, Greek) are drawn and kept; a letter the fonts lack is kept out
// as it is typed, with the field's error naming it, so no saved name is later shown as "?".
TEST(StartMenu, TheNameFieldKeepsOutLettersTheGameCannotDraw)
{
    struct Case
    {
        const char* typed;
        const char* kept;
        const char* refused; // in the error, or null when nothing is refused
    };
    // What is kept has at least three characters in each case, "Ann" being the shortest, so the
    // start further down is never refused for length.
    for (const Case& c :
         {Case{"Zoë-Łucja", "Zoë-Łucja", nullptr}, Case{"Ζωή Παπά", "Ζωή Παπά", nullptr},
          Case{"Ли李na", "Лиna", "李"}, Case{"Ann\xF0\x9F\x98\x80", "Ann", "\xF0\x9F\x98\x80"}})
    {
        MenuFixture m;
        m.toNameEntry(2);
        m.typeName(c.typed);
        // Gives the menu one more frame to react to the typing before the field and its error are
        // read.
        m.frames(1);
        EXPECT_EQ(m.menu->name_field->text(), c.kept) << c.typed;
        if (c.refused)
        {
            EXPECT_TRUE(m.shown("input_error_text")) << c.typed;
            EXPECT_NE(m.text("input_error_text")->text.find(c.refused), std::string::npos)
                << m.text("input_error_text")->text;
        }
        ASSERT_TRUE(m.press("ButtonStartGame"));
        // The saved name must equal what the field kept, so the refused letter doesn't come back
        // on the way to the key.
        EXPECT_EQ(PlayerPrefs::GetString(keys::playername_save), c.kept);
    }
}

TEST(StartMenu, ANameWithAnUndrawableLetterPutInTheFieldIsRefusedAtTheStart)
{
    MenuFixture m;
    m.toNameEntry(1);
    // setText skips the filter that works while typing, so the letter reaches the start button's
    // own check. "Ivan" alone would be long enough, which leaves the letter as the reason for the
    // refusal.
    m.menu->name_field->setText("Ivan李");
    ASSERT_TRUE(m.press("ButtonStartGame"));
    EXPECT_EQ(m.sceneIndex(), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::playername_save));
    EXPECT_NE(m.text("input_error_text")->text.find("李"), std::string::npos);
}

// ---- redraws ------------------------------------------------------------------------------------

TEST(StartMenu, WithOneNameTheSuggestionNeverChanges)
{
    // The fixture swaps the lists after loading the scene but before its first frame, so the first
    // draw already uses them.
    MenuFixture m({.lists = [](Start_game& g)
                   {
                       g.male_names = {"Artur"};
                       g.female_names = {"Vera"};
                   }});
    m.toNameEntry(1);
    // With a single name there is no other to draw, so a redraw that insisted on a different one
    // would never end.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(m.press("ButtonRandomName"));
    EXPECT_EQ(m.menu->name_field->text(), "Artur");
    EXPECT_EQ(m.menu->last_malename_nomber, 0);
}

TEST(StartMenu, ARandomNameAvoidsTheLastOneWhileItCan)
{
    MenuFixture m({.lists = [](Start_game& g) { g.male_names = {"Artur", "Oscar"}; }});
    m.toNameEntry(1);
    int changed = 0;
    std::string last = m.menu->name_field->text();
    for (int i = 0; i < 64; ++i)
    {
        ASSERT_TRUE(m.press("ButtonRandomName"));
        const std::string now = m.menu->name_field->text();
        // The comparison adds 1 when the name differs from the one before, so the total is the
        // number of presses that changed it.
        changed += now != last;
        // The remembered index, the field and player_name must agree after each press, or the next
        // redraw would avoid the wrong name.
        EXPECT_EQ(now, m.menu->male_names[m.menu->last_malename_nomber]);
        EXPECT_EQ(m.menu->player_name, now);
        last = now;
    }
    // four draws all repeating the last name happen once in sixteen presses
    EXPECT_GT(changed, 48);
    // Some repeats are expected as well: at one press in sixteen, 64 presses give about four. A
    // total of 64 would mean that the tries aren't limited to four.
    EXPECT_LT(changed, 64);
}

TEST(StartMenu, TheAdvicePanelShowsAnotherAdvice)
{
    MenuFixture m;
    {
        MenuFixture m;
        const std::string first = m.text("text_advice")->text;
        ASSERT_TRUE(m.press("ButtonNextAdvice"));
        EXPECT_NE(m.text("text_advice")->text, first) << "with fourteen advices a repeat is rare";
        // After a redraw the remembered index must point at the advice on show, since that is the
        // one the next draw tries to avoid.
        EXPECT_EQ(m.text("text_advice")->text, m.menu->en_advices[m.menu->last_advice_nomber]);
    }
    MenuFixture one({.lists = [](Start_game& g) { g.en_advices = {"Only advice"}; }});
    // A list of one has to survive the redraw and show the same advice again.
    ASSERT_TRUE(one.press("ButtonNextAdvice"));
    EXPECT_EQ(one.text("text_advice")->text, "Only advice");
}

TEST(StartMenu, EmptyListsLeaveTheLabelsAndStillStart)
{
    // Empties one name list and one advice list, so the draws for the man and for the English
    // advice have nothing to pick from.
    MenuFixture m({.lists = [](Start_game& g)
                   {
                       g.male_names.clear();
                       g.en_advices.clear();
                   }});
    // With no name to draw, the button keeps its plain label.
    EXPECT_EQ(m.text("text_button_male")->text, "Man");
    ASSERT_TRUE(m.press("ButtonNextAdvice"));
    m.toNameEntry(1);
    // The tap is accepted and leaves the field empty; indexing into the empty list would be out of
    // range.
    ASSERT_TRUE(m.press("ButtonRandomName"));
    EXPECT_EQ(m.menu->name_field->text(), "");
    // A typed name doesn't depend on the lists, so the game can still be started.
    m.typeName("Oleg");
    ASSERT_TRUE(m.press("ButtonStartGame"));
    EXPECT_EQ(m.sceneIndex(), 2);
}

// ---- the main menu's camera, the click and the store ------------------------------------------

TEST(StartMenu, TheDriftTurnsTheShortWayBetweenItsPoints)
{
    MenuFixture m;
    const float yaw0 = m.obj("camera_default_point0")->transform().eulerAngles().y;
    const float yaw1 = m.obj("camera_default_point1")->transform().eulerAngles().y;
    // Makes sure the case is worth testing. Headings of 350 and 10, for instance, differ by 340 as
    // plain numbers but by 20 as DeltaAngle sees them, and blending the plain numbers would swing
    // the camera the long way round.
    ASSERT_GT(std::abs(yaw0 - yaw1), 180.0f) << "the points lie either side of north";
    const float arc = std::abs(engine::DeltaAngle(yaw0, yaw1));
    float towards1 = 360.0f;
    // 26 s at 60 frames a second, checked frame by frame so that a brief swing the wrong way is
    // caught too.
    for (int i = 0; i < 60 * 26; ++i)
    {
        m.frames(1);
        // On the short arc the distances to the two ends add up to the arc itself: for ends at 350
        // and 10, a heading of 0 gives 10 + 10 = 20, while 30 lies outside and gives 40 + 20 = 60.
        // The half degree of slack is for rounding.
        const float yaw = m.menu->Main_camera->transform().eulerAngles().y;
        // the camera's heading stays on the short arc between the two points' headings
        EXPECT_LE(std::abs(engine::DeltaAngle(yaw0, yaw)) + std::abs(engine::DeltaAngle(yaw, yaw1)),
                  arc + 0.5f);
        // Sampled once, 24 s in. The starting value of 360 would fail the check below if the
        // sample were never taken.
        if (i == 60 * 24) towards1 = std::abs(engine::DeltaAngle(yaw, yaw1));
    }
    EXPECT_LT(towards1, arc * 0.5f) << "it has drifted most of the way to point 1";
    EXPECT_FALSE(m.shown("MainCharacter_man")) << "the characters wait for the choice";
}

TEST(StartMenu, ButtonsClick)
{
    MenuFixture m;
    ASSERT_TRUE(m.press("ButtonNextAdvice"));
    ASSERT_TRUE(m.source->clip());
    // Compared by the clip's name; the ASSERT above makes sure there is a clip to ask.
    EXPECT_EQ(m.source->clip()->name(), "button_click");
    EXPECT_TRUE(m.source->isPlaying());
}

TEST(StartMenu, OtherGamesOpensTheStorePage)
{
    std::string opened;
    // Takes the place of the device's opener, so the address is recorded and no browser is
    // started.
    engine::Device::SetUrlOpener(
        [&](const std::string& url)
        {
            opened = url;
            return true;
        });
    MenuFixture m;
    ASSERT_TRUE(m.press("ButtonOtherGames"));
    // The opener refers to a local string, so it is taken out before that string goes out of
    // scope.
    engine::Device::SetUrlOpener({});
    EXPECT_EQ(opened, Start_game::kOtherGamesUrl);
    EXPECT_FALSE(m.shown("text_link_failed"));
}

// A device with no browser: the menu says so for a moment, in the player's language.
TEST(StartMenu, OtherGamesSaysSoWhenTheLinkCannotBeOpened)
{
    for (const auto& [language, words] :
         {std::pair{"en", "Could not open the link"}, std::pair{"ru", "Не удалось открыть ссылку"}})
    {
        // Returning false is how the opener reports that the link could not be opened.
        engine::Device::SetUrlOpener([](const std::string&) { return false; });
        MenuFixture m({.language = language});
        ASSERT_TRUE(m.press("ButtonOtherGames"));
        m.frames(1);
        // The attempt was made during the press, so the opener is no longer needed; the message
        // must stay up without it.
        engine::Device::SetUrlOpener({});
        ASSERT_TRUE(m.shown("text_link_failed")) << language;
        // Searches for the words inside the text, so the message may say more than that.
        EXPECT_NE(m.text("text_link_failed")->text.find(words), std::string::npos)
            << m.text("text_link_failed")->text;
        // Well after the tap the message must have hidden itself, with no further input from the
        // player.
        m.seconds(3.5f);
        EXPECT_FALSE(m.shown("text_link_failed")) << "only for a moment";
    }
}

} // namespace
