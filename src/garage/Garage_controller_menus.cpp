// The garage's screens and overlays, the three settings and the privacy-policy link.
#include "garage/Garage_controller.h"

#include "garage/SceneRefs.h"
#include "garage/Upgrade_tuning.h"
#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/Slider.h"
#include "state/SavedKeys.h"
#include "state/Shared.h"
#include "state/Game_settings.h"

using engine::PlayerPrefs;

// Screen changes go through here to get the black fade; the quality and language buttons run only
// the first two steps and so change in place.
void Garage_controller::Refresh()
{
    if (Upgrade_tuning* t = tuning()) t->InsertAllParametrs();
    InsertAllText();
    BlackOutDisplay();
}

// -1 leaves an object as it is.
void Garage_controller::ShowMenu(int mainpanel, int button_to_shop, int leftfeature, int upgrade,
                                 int tuningPanel)
{
    // Arguments follow this order: ShowMenu(0, 0, 1, 1, 0) shows the feature bars and the upgrade
    // panel and hides the other three.
    const std::pair<const GameObjectRef*, int> panels[] = {{&ui_mainpanel, mainpanel},
                                                           {&ui_button_to_shop, button_to_shop},
                                                           {&ui_leftfeaturepanel, leftfeature},
                                                           {&ui_upgradepanel, upgrade},
                                                           {&ui_tuningpanel, tuningPanel}};
    for (const auto& [panel, on] : panels)
        if (on >= 0) engine::SetActive(*panel, on == 1);
}

// Raising garage_active lets Update start applying the volume. The refresh comes before the garage
// UI is switched on, so prices and labels are current when it appears.
void Garage_controller::button_garage_enter()
{
    PlayClick();
    garage_active = true;
    engine::SetActive(garage_light, true);
    engine::SetActive(main_camera, false);
    engine::SetActive(garage_camera, true);
    Refresh();
    engine::SetActive(ui_game, false);
    engine::SetActive(ui_garage, true);
    ShowMenu(1, 1, 1, 0, 0);
    // ShowMenu does not cover these two overlays, so one left open on the last visit is closed
    // here.
    engine::SetActive(ui_settingpanel, false);
    engine::SetActive(ui_shoppanel, false);
    CallMissionHud("HideMissionMainPanel");
}

// Mirrors the entry but runs only the fade, without refreshing texts or car. Update stops setting
// the volume once garage_active is false.
void Garage_controller::button_garage_exit()
{
    PlayClick();
    garage_active = false;
    engine::SetActive(main_camera, true);
    engine::SetActive(garage_camera, false); // the garage light stays on
    shared::rotator_reclam::reclam_on_hard = true;
    BlackOutDisplay();
    engine::SetActive(ui_game, true);
    engine::SetActive(ui_garage, false);
    shared::UIGame_promt::close_window_promt = true;
    // Entering hid the mission panel unconditionally; it comes back only while a mission is
    // running.
    if (shared::Mission_controller::MissionActive) CallMissionHud("ShowMissionMainPanel_fromGarage");
}

// The feature bars stay visible beside the upgrades, so a purchase shows its effect at once.
void Garage_controller::button_upgrade_enter()
{
    PlayClick();
    Refresh();
    ShowMenu(0, 0, 1, 1, 0);
}

void Garage_controller::button_upgrade_exit_to_maingarage()
{
    PlayClick();
    Refresh();
    ShowMenu(1, 1, 1, 0, 0);
    shared::rotator_reclam::reclam_on_easy = true;
}

// The feature bars are hidden here too, leaving the tuning panel alone. The wheel menu is selected
// last, after that panel has been switched on.
void Garage_controller::button_tuning_enter()
{
    PlayClick();
    Refresh();
    ShowMenu(0, 0, 0, 0, 1);
    if (Upgrade_tuning* t = tuning()) t->button_select_menu_changewheels();
}

void Garage_controller::button_tuning_exit_to_upgrademenu()
{
    PlayClick();
    Refresh();
    ShowMenu(0, 0, 1, 1, 0);
    shared::rotator_reclam::reclam_on_easy = true;
}

// Settings lie over the current screen, so opening or closing them needs no refresh, fade or
// ShowMenu.
void Garage_controller::button_setting_enter()
{
    PlayClick();
    engine::SetActive(ui_settingpanel, true);
}
void Garage_controller::button_setting_exit()
{
    PlayClick();
    engine::SetActive(ui_settingpanel, false);
}
// After a refused purchase this click restarts the one the upgrade button has just begun, so a
// single sound is heard.
void Garage_controller::button_shop_enter()
{
    PlayClick();
    engine::SetActive(ui_shoppanel, true);
}
void Garage_controller::button_shop_exit()
{
    PlayClick();
    engine::SetActive(ui_shoppanel, false);
}
void Garage_controller::button_shop_clicksound()
{
    PlayClick();
}

// The choice is stored and saved before InsertAllText, which runs ApplySettings and so works from
// the new value.
void Garage_controller::button_quality(int qual_int)
{
    if (qual_int == game_quality) return; // already chosen: not even the click
    PlayClick();
    game_quality = qual_int;
    game_settings::SetQuality(game_quality);
    if (Upgrade_tuning* t = tuning()) t->InsertAllParametrs();
    InsertAllText();
    shared::rotator_reclam::reclam_on_easy = true;
}

void Garage_controller::button_language(int lang_int)
{
    // language_nomber is a float, but 0 and 1 are exact in it, so equality is reliable.
    if (static_cast<float>(lang_int) == language_nomber) return;
    PlayClick();
    language_nomber = static_cast<float>(lang_int);
    game_settings::SetLanguage(lang_int);
    if (Upgrade_tuning* t = tuning()) t->InsertAllParametrs();
    InsertAllText();
    shared::rotator_reclam::reclam_on_easy = true;
}

// Update writes the stored volume back to the slider without notifying, so this runs for the
// player's moves and not for that write.
void Garage_controller::ChangeVol()
{
    if (!ui_settings_sound_slider) return;
    auto* slider = ui_settings_sound_slider->getComponent<ui::Slider>();
    if (!slider) return;
    sound_volume = slider->value();
    game_settings::SetVolume(sound_volume);
}

void Garage_controller::button_privacy_policy()
{
    PlayClick();
    engine::Device::OpenURL(kPrivacyPolicyUrl);
}
