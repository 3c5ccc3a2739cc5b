// The scenes around the menu: the logo's events load the start menu at 3 s and remove the logo;
// the story reset screen speaks the game's language and goes back to the menu after its wait or
// at a tap; and the menu's shipped lists are fit for both languages.
#include "support/TestApp.h"

#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/Automation.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "platform/ui/Utf8.h"
#include "scenes/logo/LogoScene.h"
#include "scenes/menu/MenuScene.h"
#include "scenes/reset/ResetScene.h"
#include "scenes/town/TownData.h"
#include "state/SavedKeys.h"
#include "ui/Start_game.h"
#include "ui/StoryResetScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace
{
// Runs the small scenes around the menu in headless apps, letting simulated time pass or tapping a
// button, and then asks which scene is active. Changes of scene show in the active scene's build
// index: 0 for the logo the app starts with, 1 for the menu, 3 for the reset screen. A target
// scene has to be registered before the load, the wait or the tap that leads to it. The list tests
// need no app, as they call the loader directly on the shipped content or on a temporary
// directory.
int SceneIndex()
{
    return engine::Application::activeScene()->buildIndex();
}

TEST(Logo, ItsEventsLoadTheStartMenuAtThreeSeconds)
{
    testing_support::TestApp app(logo::BuildLogoScene, "logo");
    // The marker object proves that the builder registered here ran, beyond the index having
    // changed.
    engine::Application::RegisterScene(1, [](engine::Scene& s) { s.createObject("menu_marker"); });
    ASSERT_NE(app.scene().find("Logotip"), nullptr);
    // 2.9 s and then 0.2 s more bracket the event: still the logo at 2.9, the menu by 3.1.
    app.seconds(2.9f);
    EXPECT_EQ(SceneIndex(), 0) << "the logo plays out first";
    app.seconds(0.2f);
    EXPECT_EQ(SceneIndex(), 1);
    EXPECT_NE(app.scene().find("menu_marker"), nullptr);
}

TEST(Logo, TheRemovalEventTakesTheLogoAway)
{
    testing_support::TestApp app(logo::BuildLogoScene, "logo-delete");
    engine::GameObject* logo = app.scene().find("Logotip");
    // Fires the event by its name, so the test needn't wait for the animation to reach it.
    ASSERT_TRUE(logo->componentByType("LogotipLoad")->Call("DeleteObject_event"));
    // The raw pointer can't be asked whether its object still lives; the Ref tests false once the
    // object is destroyed.
    engine::Ref<engine::GameObject> ref(logo);
    app.frames(1);
    EXPECT_FALSE(ref);
    // Goes past the 3 s at which the logo would have loaded the menu.
    app.seconds(3.5f);
    EXPECT_EQ(SceneIndex(), 0) << "with the logo gone nothing loads the menu";
}

struct ResetCase
{
    const char* label;
    float language; // saved; -1 none
    const char* device;
    const char* headline;
};

class StoryReset : public testing::TestWithParam<ResetCase>
{
};

TEST_P(StoryReset, SaysTheStoryStartsOverInTheGamesLanguage)
{
    testing_support::TestApp app({}, "reset");
    engine::Device::SetLanguageOverride(GetParam().device);
    // With -1 the key is never written, so the screen has to fall back on the device language.
    if (GetParam().language >= 0) engine::PlayerPrefs::SetFloat(keys::language, GetParam().language);
    engine::Application::RegisterScene(3, reset::BuildResetScene);
    engine::Application::LoadSceneNow(3);
    app.frames(1);
    engine::Device::SetLanguageOverride({});
    EXPECT_EQ(app.scene().findAny("text_story_reset")->getComponent<ui::Text>()->text, GetParam().headline);
}

// The first two cases set the saved language against the device's, so following the wrong source
// gives the wrong headline; the third has no saved value and a Ukrainian device, which gets
// Russian.
INSTANTIATE_TEST_SUITE_P(Languages, StoryReset,
                         testing::Values(ResetCase{"SavedRussian", 1, "en", "История начинается заново"},
                                         ResetCase{"SavedEnglish", 0, "ru", "The story starts over"},
                                         ResetCase{"UkrainianPhone", -1, "uk", "История начинается заново"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(StoryReset, GoesBackToTheMenuAfterItsWaitOrATap)
{
    {
        // The inner scope ends this app before the next one is created.
        testing_support::TestApp app({}, "reset-wait");
        engine::Application::RegisterScene(1, [](engine::Scene&) {});
        engine::Application::RegisterScene(3, reset::BuildResetScene);
        engine::Application::LoadSceneNow(3);
        app.seconds(StoryResetScreen::kSeconds - 0.5f);
        EXPECT_EQ(SceneIndex(), 3);
        // Comes to 0.1 s past the wait, after the check 0.5 s short of it.
        app.seconds(0.6f);
        EXPECT_EQ(SceneIndex(), 1);
    }
    testing_support::TestApp app({}, "reset-tap");
    ui::StartService();
    engine::Application::RegisterScene(1, [](engine::Scene&) {});
    engine::Application::RegisterScene(3, reset::BuildResetScene);
    engine::Application::LoadSceneNow(3);
    // Only a few frames pass before the tap, so the return to the menu can't be put down to the
    // wait.
    app.frames(2);
    ui::Found<ui::Button> tap = ui::FindButton("BackToMenu");
    ASSERT_TRUE(tap) << tap.reason;
    ASSERT_TRUE(ui::Click(*tap.widget));
    app.frames(1);
    EXPECT_EQ(SceneIndex(), 1);
}

TEST(MenuLists, TheShippedListsServeBothLanguages)
{
    menu::MenuLists l;
    std::string error;
    ASSERT_TRUE(menu::LoadMenuLists(town::ContentDir() + "/menu", l, error)) << error;
    EXPECT_GE(l.ru_advices.size(), 10u);
    EXPECT_EQ(l.ru_advices.size(), l.en_advices.size()) << "each advice in both languages";
    EXPECT_GE(l.male_names.size(), 12u);
    EXPECT_GE(l.female_names.size(), 12u);
    for (const auto* names : {&l.male_names, &l.female_names})
    {
        // A set drops duplicates, so equal sizes mean that no name occurs twice.
        EXPECT_EQ(std::set<std::string>(names->begin(), names->end()).size(), names->size()) << "no repeats";
        for (const std::string& n : *names)
        {
            // a suggestion must itself be a name the menu accepts
            EXPECT_GE(ui::Utf8Length(n), Start_game::kNameMinCharacters) << n;
            // Utf8Length counts characters; a byte count would make Cyrillic names twice as long,
            // at two bytes a letter.
            EXPECT_LE(ui::Utf8Length(n), static_cast<size_t>(Start_game::kNameCharacterLimit)) << n;
        }
    }
}

TEST(MenuLists, ABrokenFileIsReportedNotThrown)
{
    const std::string dir = testing_support::FreshDir("menu-lists");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // loader reads it. The names file below is well formed, which leaves the empty "en" list as
    // the one thing to report.
    std::ofstream(dir + "/advices.json") << R"({"ru": ["a"], "en": []})";
    std::ofstream(dir + "/names.json") << R"({"male": ["Max"], "female": ["Eva"]})";
    menu::MenuLists l;
    std::string error;
    EXPECT_FALSE(menu::LoadMenuLists(dir, l, error));
    EXPECT_NE(error.find("advices.json: en: the list is empty"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

} // namespace
