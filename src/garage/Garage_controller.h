// The wallet's owner and the garage: money, gold parts and secret packs; the engine-power and
// top-speed ladders applied to the player's car; the black fade-in; the part-found panel; the
// passive income; the garage menus, the three settings and every garage label in both languages.
// It lives on the object "Garage_controller" with Upgrade_tuning and the audio source of the clicks.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "state/Shared.h"

#include <memory>
#include <string>

namespace ui
{
class Image;
class Text;
} // namespace ui
namespace render
{
class Texture;
}

class Upgrade_tuning;

class Garage_controller : public engine::Component, public shared::Garage_controller
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<ui::Text>;
    using Picture = std::shared_ptr<render::Texture>; // what the part-found panel shows

    // The wallet (moneys, gold_parts, secretpack, secretpack_maxcount) and game_quality are
    // process-wide values, from shared::Garage_controller.

    // Where the settings panel's privacy-policy button leads: the game's one copy of the address.
    static constexpr const char* kPrivacyPolicyUrl = "https://kelmirad.app/privacy-policy";

    // ---- scene objects, wired by the scene -----------------------------------------------------
    GameObjectRef ui_game;      // the in-game HUD root
    GameObjectRef ui_garage;    // the garage UI root
    GameObjectRef ui_missions;  // the mission HUD root (carries the mission HUD component)
    GameObjectRef post_process; // the post-process volume, on only at high quality
    bool garage_active = false; // the garage screen is open (coins and the train pause meanwhile)
    GameObjectRef garage_light; // off at scene start, on once the garage has been opened
    GameObjectRef ui_mainpanel, ui_upgradepanel, ui_tuningpanel, ui_leftfeaturepanel, ui_settingpanel,
        ui_shoppanel;
    GameObjectRef ui_button_to_shop;
    GameObjectRef ui_panel_find_drop;        // the part-found panel
    engine::Ref<ui::Image> image_drop_panel; // its picture
    Picture wheel03sprite, wheel04sprite, wheel05sprite, wheel06sprite, spoiler02sprite, spoiler03sprite,
        house_buy_sprite;
    Picture image_drop_panel_picture; // the picture the panel shows now
    TextRef text_drop_unlock;         // the part-found panel's caption
    bool panelDropActive = false;
    float panelDropActive_timer = 0.0f;
    GameObjectRef secretpack_panel;         // shown while some but not all packs are found
    GameObjectRef secretpack_panel_comlete; // all packs found: nitro unlocked
    GameObjectRef textobj_button_upgrade_power_maxlvl, buttonpanel_cost_powerupgrade;
    GameObjectRef green_powerengine_lvl[6]; // green_powerengine_lvl_1 … _6
    GameObjectRef textobj_button_upgrade_speed_maxlvl, buttonpanel_cost_speedupgrade;
    GameObjectRef green_maxspeed_lvl[6]; // green_maxspeed_lvl_1 … _6
    GameObjectRef feature_power_line, feature_speed_line, feature_control_line;
    GameObjectRef ui_settings_sound_slider;
    GameObjectRef upgrade_engine_button_image_plus_on, upgrade_engine_button_image_plus_off;
    GameObjectRef upgrade_speed_button_image_plus_on, upgrade_speed_button_image_plus_off;

    // ---- state -------------------------------------------------------------------------------
    int current_cost_money_upgrade_powerengine = 0;
    int current_cost_goldparts_upgrade_powerengine = 0;
    int current_cost_money_upgrade_maxspeed = 0;
    int current_cost_goldparts_upgrade_maxspeed = 0;
    float feature_power_float = 0.0f;   // 0..10
    float feature_speed_float = 0.0f;   // 0..10
    float feature_control_float = 0.0f; // 3.6..10
    float sound_volume = 0.7f;          // master volume while in the garage
    int power_engine_lvl = 0;           // 0..6
    int maxspeed_lvl = 0;               // 0..6
    GameObjectRef main_car;             // carries the kit's car controller
    GameObjectRef main_camera, garage_camera;

    // ---- texts -------------------------------------------------------------------------------
    TextRef text_money_ingame, text_gold_parts_ingame; // HUD wallet counters
    TextRef text_secretpack_ingame;                    // HUD counter of the secret packs found, "7/20"
    TextRef text_player_name;
    TextRef text_money, text_gold_parts; // garage wallet counters
    TextRef text_garage_button;
    TextRef text_count_secretpack; // "7/20"
    TextRef text_menugarage_name_setting, text_button_back_to_game, text_button_back_to_maingarage,
        text_button_back_to_menuupgrades, text_button_menuupgrades, text_button_menutuning,
        text_feature_power;
    TextRef text_feature_power_float;
    TextRef text_feature_speed;
    TextRef text_feature_speed_float;
    TextRef text_feature_control;
    TextRef text_feature_control_float;
    TextRef text_upgrade_powerengine_name, text_upgrade_maxspeed_name;
    TextRef text_button_upgrade_power_money_cost, text_button_upgrade_power_goldpart_cost,
        text_button_upgrade_speed_money_cost, text_button_upgrade_speed_goldpart_cost;
    TextRef text_button_upgrade_power_maxlvl, text_button_upgrade_speed_maxlvl, text_changewheels,
        text_changecolors, text_changetinted, text_changesuspension, text_changespoiler, text_quality_graphic,
        text_button_quality_low, text_button_quality_high, text_language_game, text_button_language_en,
        text_button_language_ru, text_sound_volume, text_privacypolicy, text_nitro_complete,
        text_nitro_unlocked, text_death;
    GameObjectRef blackout_garage, blackout_game; // full-screen black images
    bool BlackOutDisplay_action = false;
    float blackout_timer = 0.0f;
    float blackout_a = 0.0f;
    float language_nomber = 1.0f; // 1 Russian, 0 English
    bool add_money_forPurchaseHouse1 = false, add_money_forPurchaseHouse2 = false,
         add_money_forPurchaseHouse3 = false;
    audio::Clip click_sound;
    TextRef name_shop_text, name_part_free_text, name_shopbutton_text;

    // ---- operations (buttons call them by name too) --------------------------------------------
    void InsertAllText();              // the garage refresh
    void BlackOutDisplay();            // starts the black fade-in
    void GiveDropToMe(int identifier); // 1..6 a dropped part, 7 a bought house
    void button_upgrade_powerengine(); // buy the next engine-power level
    void button_upgrade_maxspeed();    // buy the next top-speed level
    void button_garage_enter();        // HUD to the garage's main screen
    void button_garage_exit();         // back to the town
    void button_upgrade_enter();       // main screen to upgrades
    void button_upgrade_exit_to_maingarage();
    void button_tuning_enter();
    void button_tuning_exit_to_upgrademenu();
    void button_setting_enter();
    void button_setting_exit();
    void button_shop_enter(); // the task board (also opened by an unaffordable purchase)
    void button_shop_exit();
    void button_shop_clicksound();
    void button_quality(int qual_int);  // 1 high, 2 low
    void button_language(int lang_int); // 0 English, 1 Russian
    void ChangeVol();                   // the volume slider moved
    void button_privacy_policy();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine add_moneyH_1();
    engine::Routine add_moneyH_2();
    engine::Routine add_moneyH_3();
    void PlayClick();
    void Refresh(); // the menus' refresh: tuning display, garage texts, then the fade-in
    void ApplyPowerLadder();
    void ApplySpeedLadder();
    void ApplySettings();
    void ApplyLabels();
    void ShowMenu(int mainpanel, int button_to_shop, int leftfeature, int upgrade, int tuning);
    Upgrade_tuning* tuning() const;
    void CallMissionHud(const char* operation);

    float high_quality_far_ = 0.0f; // the town camera's own far distance, kept for high quality
};
