// The garage's menus and settings on a small garage: the screens from every state, the labels in
// both languages, quality, volume, the privacy link, and what survives a restart.
#include "GarageFixture.h"

#include "ads/rotator_reclam.h"
#include "platform/audio/Audio.h"
#include "platform/render/Camera.h"
#include "platform/render/Quality.h"
#include "ui/UIGame_promt.h"

#include <gtest/gtest.h>

using namespace garage_test;
using G = Garage_controller;

namespace
{

// Every screen and overlay after opening the garage from a state the player left it in.
struct FromState
{
    // Used as the test's name, so letters, digits and underscores only.
    const char* name;
    std::function<void(G&)> before;
};
class GarageOpening : public ::testing::TestWithParam<FromState>
{
};
TEST_P(GarageOpening, LandsOnTheMainScreenWithBothOverlaysClosed)
{
    GarageRun run({}, {false}, "opening");
    G& g = *run.f.garage;
    // The earlier visit is played out and left first. Leaving does not close the inner panels, as
    // ScreensFollowTheMenuTable shows, so button_garage_enter itself has to put away whatever was
    // left open.
    GetParam().before(g);
    g.button_garage_enter();
    for (const char* on : {"ui_garage", "ui_mainpanel", "ui_button_to_shop", "ui_leftfeaturepanel",
                           "garage_camera", "garage_light"})
        EXPECT_TRUE(run.f.shown(on)) << on;
    // The town's screen and camera belong in this list too: the garage camera takes over from the
    // Main Camera, and the two are not on together.
    for (const char* off :
         {"ui_game", "ui_upgradepanel", "ui_tuningpanel", "ui_settingpanel", "ui_shoppanel", "Main Camera"})
        EXPECT_FALSE(run.f.shown(off)) << off;
    EXPECT_TRUE(g.garage_active);
    EXPECT_TRUE(g.BlackOutDisplay_action);
}
INSTANTIATE_TEST_SUITE_P(Garage, GarageOpening,
                         ::testing::Values(FromState{"Town", [](G&) {}},
                                           FromState{"LeftFromUpgrades",
                                                     [](G& g)
                                                     {
                                                         g.button_garage_enter();
                                                         g.button_upgrade_enter();
                                                         g.button_garage_exit();
                                                     }},
                                           FromState{"LeftFromTuningWithSettingsOpen",
                                                     [](G& g)
                                                     {
                                                         // The settings are opened over the tuning screen and
                                                         // neither is closed before leaving, so this entry
                                                         // has a screen and an overlay to clear.
                                                         g.button_garage_enter();
                                                         g.button_tuning_enter();
                                                         g.button_setting_enter();
                                                         g.button_garage_exit();
                                                     }},
                                           FromState{
                                               "LeftWithTheTaskBoardOpen",
                                               [](G& g)
                                               {
                                                   g.button_garage_enter();
                                                   g.button_upgrade_enter();
                                                   g.button_upgrade_maxspeed(); // no money: the task board
                                                   g.button_garage_exit();
                                               }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GarageMenus, ScreensFollowTheMenuTable)
{
    GarageRun run({}, {false}, "menus");
    G& g = *run.f.garage;
    // Packs five panels into one string, in the order main panel, shop button, feature panel,
    // upgrades, tuning. "00110" therefore means the feature panel and the upgrades are on and the
    // rest off. The task board is not part of it, being an overlay checked by name.
    auto screen = [&]
    {
        std::string s;
        for (const char* p : {"ui_mainpanel", "ui_button_to_shop", "ui_leftfeaturepanel", "ui_upgradepanel",
                              "ui_tuningpanel"})
            s += run.f.shown(p) ? '1' : '0';
        return s;
    };
    g.button_garage_enter();
    EXPECT_EQ(screen(), "11100");
    g.button_upgrade_enter();
    EXPECT_EQ(screen(), "00110");
    g.button_tuning_enter();
    EXPECT_EQ(screen(), "00001");
    EXPECT_TRUE(run.f.shown("Panel_wheelpanels")) << "the tuning screen opens on the wheels";
    // Cleared by hand so that the true below can only come from the exit button.
    rotator_reclam::reclam_on_easy = false;
    g.button_tuning_exit_to_upgrademenu();
    EXPECT_EQ(screen(), "00110");
    EXPECT_TRUE(rotator_reclam::reclam_on_easy);
    g.button_upgrade_exit_to_maingarage();
    EXPECT_EQ(screen(), "11100");

    // an unaffordable upgrade opens the task board over the upgrades
    g.button_upgrade_enter();
    // No wallet was saved for this run, so the first engine level is already out of reach.
    g.button_upgrade_powerengine();
    EXPECT_TRUE(run.f.shown("ui_shoppanel"));
    EXPECT_TRUE(run.f.shown("ui_upgradepanel"));
    g.button_shop_exit();
    EXPECT_FALSE(run.f.shown("ui_shoppanel"));

    // Leaves straight from the upgrades, without going back to the main screen, so that the last
    // check can show the upgrade panel still on inside the hidden garage.
    g.button_garage_exit();
    EXPECT_TRUE(run.f.shown("ui_game"));
    EXPECT_FALSE(run.f.shown("ui_garage"));
    EXPECT_TRUE(run.f.shown("Main Camera"));
    EXPECT_FALSE(run.f.shown("garage_camera"));
    EXPECT_TRUE(run.f.shown("garage_light")) << "the garage light stays on after leaving";
    EXPECT_FALSE(g.garage_active);
    // Leaving raises the hard flag, where stepping back from tuning raised the easy one, and it
    // also asks for the prompt window to close.
    EXPECT_TRUE(rotator_reclam::reclam_on_hard);
    EXPECT_TRUE(UIGame_promt::close_window_promt);
    EXPECT_TRUE(run.f.shown("ui_upgradepanel")) << "leaving keeps the inner panels as they were";
}

TEST(GarageLanguage, EnglishToRussianChangesEveryLabelAndLasts)
{
    // English is saved first so that the phone's language cannot decide the start and the press on
    // Russian is a real change.
    GarageRun run([] { PlayerPrefs::SetFloat(keys::language, 0.0f); }, {false}, "language");
    // Object name and expected Russian text. The list is walked twice, after the press and after
    // the restart, so a label added here is covered both times. The two upgrade names carry their
    // level, 0 in this run.
    const std::pair<const char*, const char*> labels[] = {
        {"text_menugarage_name_setting", "Настройки"},
        {"text_button_back_to_game", "В игру"},
        {"text_button_back_to_maingarage", "Назад"},
        {"text_button_back_to_menuupgrades", "Назад"},
        {"text_button_menuupgrades", "Улучшения"},
        {"text_button_menutuning", "Тюнинг"},
        {"text_feature_power", "Мощность"},
        {"text_feature_speed", "Скорость"},
        {"text_feature_control", "Управление"},
        {"text_upgrade_powerengine_name", "Мощность (0)"},
        {"text_upgrade_maxspeed_name", "Скорость (0)"},
        {"text_button_upgrade_power_maxlvl", "Макс. уровень"},
        {"text_button_upgrade_speed_maxlvl", "Макс. уровень"},
        {"text_quality_graphic", "Качество графики"},
        {"text_button_quality_low", "Низкое"},
        {"text_button_quality_high", "Высокое"},
        {"text_language_game", "Язык игры"},
        {"text_button_language_en", "Английский"},
        {"text_button_language_ru", "Русский"},
        {"text_sound_volume", "Громкость звуков"},
        {"text_privacypolicy", "Политика конфиденциальности"},
        {"text_drop_unlock", "Разблокировано !"},
        {"text_changewheels", "Изменить колеса"},
        {"text_changecolors", "Изменить цвет"},
        {"text_changetinted", "Затонировать"},
        {"text_changesuspension", "Подвеска"},
        {"text_changespoiler", "Спойлер"},
        {"text_nitro_complete", "Собрано"},
        {"text_nitro_unlocked", "Нитро доступно"},
        {"text_garage_button", "Гараж"},
        {"text_death", "Без сознания"},
        {"name_shopbutton_text", "Доска Обьявлений"},
        {"name_shop_text", "Доска Обьявлений"},
        {"name_part_free_text", "Посмотреть рекламу"},
        {"text_nospoiler_select", "убрать"},
        {"text_wheel1_select", "Выбрать"},
    };
    // A few labels are read in English first, to show that the Russian texts come from the press
    // and were not there from the start.
    EXPECT_EQ(run.f.text("text_upgrade_powerengine_name")->text, "Power (0)");
    EXPECT_EQ(run.f.text("name_shopbutton_text")->text, "Task Board");
    EXPECT_EQ(run.f.text("text_nospoiler_select")->text, "demount");
    // The darker grey, 0.45, marks the language in use and 0.85 the one that can be chosen; the
    // press must swap them.
    EXPECT_EQ(run.f.text("text_button_language_en")->color, engine::Color(0.45f, 0.45f, 0.45f, 1.0f));

    run.f.garage->button_language(1);
    // The name is added to the failure message, as one loop covers the whole list.
    for (const auto& [name, ru] : labels)
        EXPECT_EQ(run.f.text(name)->text, ru) << name;
    EXPECT_EQ(run.f.text("text_button_language_ru")->color, engine::Color(0.45f, 0.45f, 0.45f, 1.0f));
    EXPECT_EQ(run.f.text("text_button_language_en")->color, engine::Color(0.85f, 0.85f, 0.85f, 1.0f));
    EXPECT_EQ(PlayerPrefs::GetFloat(keys::language), 1.0f);

    // The garage is built again on the same store, so the Russian labels now have to come from the
    // saved key, with no button pressed.
    run.restart({false});
    EXPECT_EQ(run.f.garage->language_nomber, 1.0f);
    for (const auto& [name, ru] : labels)
        EXPECT_EQ(run.f.text(name)->text, ru) << name;
}

TEST(GarageLanguage, PressingTheChosenLanguageDoesNothing)
{
    GarageRun run([] { PlayerPrefs::SetFloat(keys::language, 1.0f); }, {false}, "samelang");
    // Stopped so that a playing source afterwards could only mean a new click.
    run.f.source->stop();
    rotator_reclam::reclam_on_easy = false;
    run.f.garage->button_language(1);
    // No quality was saved, so this press counts on 1, High, being the starting choice and
    // therefore nothing to change.
    run.f.garage->button_quality(1);
    EXPECT_FALSE(run.f.source->isPlaying()) << "not even the click";
    EXPECT_FALSE(rotator_reclam::reclam_on_easy);
}

TEST(GarageVolume, SliderValueLastsAndDrivesTheMasterVolumeInTheGarage)
{
    GarageRun run({}, {false}, "volume");
    G& g = *run.f.garage;
    // With no saved key the volume starts at 0.7.
    EXPECT_FLOAT_EQ(g.sound_volume, 0.7f);
    g.button_garage_enter();
    // The master volume is read after a frame spent in the garage, not straight after the button.
    run.frames(1);
    EXPECT_FLOAT_EQ(audio::Audio::masterVolume(), 0.7f);
    auto* slider = run.f.obj("ui_settings_sound_slider")->getComponent<ui::Slider>();
    // Moves the slider without raising its change event, so ChangeVol has to be called by hand and
    // runs at a known moment.
    slider->setValueWithoutNotify(0.2f);
    g.ChangeVol();
    g.button_garage_exit();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(keys::GameSoundVolume), 0.2f);

    run.restart({false});
    // Set to a wrong value on purpose: the 0.2 read below must then have been applied by the
    // garage and cannot be left over from before the restart.
    audio::Audio::setMasterVolume(1.0f);
    run.f.garage->button_garage_enter();
    run.frames(1);
    EXPECT_FLOAT_EQ(run.f.obj("ui_settings_sound_slider")->getComponent<ui::Slider>()->value(), 0.2f);
    EXPECT_FLOAT_EQ(audio::Audio::masterVolume(), 0.2f);
}

struct QualityCase
{
    const char* name;
    int button;    // 1 High, 2 Low
    int level;     // the engine's quality level
    bool postFx;   // the post-process object
    float farClip; // the town camera's far distance
};
class GarageQuality : public ::testing::TestWithParam<QualityCase>
{
};
TEST_P(GarageQuality, SetsTheLevelAndPostProcessAndLasts)
{
    const QualityCase c = GetParam();
    // start from the other choice so that the button acts
    GarageRun run([c] { PlayerPrefs::SetInt(keys::GameQuality, c.button == 1 ? 2 : 1); }, {false}, "quality");
    // 1200 stands for the town's own view distance. Low has to cut it to 420, and High has to end
    // with the full 1200.
    run.f.obj("Main Camera")->addComponent<render::Camera>()->setFarClip(1200.0f);
    run.f.garage->InsertAllText();
    run.f.garage->button_quality(c.button);
    // Run after the press and again after the restart. The far distance stays outside it because
    // the camera component was added by hand to the first garage only.
    auto check = [&]
    {
        EXPECT_EQ(G::game_quality, c.button);
        EXPECT_EQ(render::Quality::level(), c.level);
        EXPECT_EQ(run.f.shown("post_process"), c.postFx);
        EXPECT_EQ(run.f.text(c.button == 2 ? "text_button_quality_low" : "text_button_quality_high")->color,
                  engine::Color(0.45f, 0.45f, 0.45f, 1.0f));
    };
    check();
    EXPECT_FLOAT_EQ(run.f.obj("Main Camera")->getComponent<render::Camera>()->farClip(), c.farClip);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::GameQuality), c.button);
    run.restart({false});
    check();
}
// The button numbers and the engine levels run in opposite directions: button 2, Low, is level 0
// without post-processing, and button 1, High, is level 1 with it.
INSTANTIATE_TEST_SUITE_P(Garage, GarageQuality,
                         ::testing::Values(QualityCase{"Low", 2, 0, false, 420.0f},
                                           QualityCase{"High", 1, 1, true, 1200.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GaragePrivacy, OpensTheOneAddressInTheBrowser)
{
    GarageRun run({}, {false}, "privacy");
    std::string opened;
    // Stands in for the browser: it keeps the address and reports success, so nothing is opened on
    // the machine running the test.
    engine::Device::SetUrlOpener(
        [&](const std::string& url)
        {
            opened = url;
            return true;
        });
    run.f.garage->button_privacy_policy();
    // Removed right after the press, because the opener holds a reference to the local `opened`
    // and must not outlive this test.
    engine::Device::SetUrlOpener({});
    EXPECT_EQ(opened, G::kPrivacyPolicyUrl);
    EXPECT_EQ(run.f.clip(), "button_click");
}

} // namespace
