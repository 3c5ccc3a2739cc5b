// The wallet, the start of the town, the fade-in, the part-found panel, the passive income and the
// two upgrade purchases. The ladders and the refresh are in Garage_controller_ladders.cpp, the
// menus and settings in Garage_controller_menus.cpp, the labels in Garage_controller_texts.cpp.
#include "garage/Garage_controller.h"
#include "state/Game_settings.h"

#include "garage/SceneRefs.h"
#include "garage/Upgrade_tuning.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/SavedKeys.h"
#include "state/SavedState.h"
#include "state/Shared.h"

#include <algorithm>

using engine::PlayerPrefs;
using garage::SetText;

namespace
{
// An overlay that is not wired, or has no Image, is skipped. Only the alpha changes the look,
// since the colour is black throughout.
void PaintOverlay(const engine::Ref<engine::GameObject>& overlay, float alpha)
{
    if (!overlay) return;
    if (auto* img = overlay->getComponent<ui::Image>()) img->color = {0.0f, 0.0f, 0.0f, alpha};
}
} // namespace

// Everything loaded here must be in place before Start, whose InsertAllText turns levels, wallet
// and settings into prices, labels and car values.
void Garage_controller::Awake()
{
    // The language: saved, or from the phone's on a first start, saved at once.
    language_nomber = game_settings::Language();
    if (!PlayerPrefs::HasKey(keys::language)) game_settings::SetLanguage(static_cast<int>(language_nomber));
    SetText(text_player_name, PlayerPrefs::GetString(keys::playername_save));

    // The wallet is process-wide, so each Awake replaces what it holds with the saved amounts,
    // passed through CleanMoney first.
    moneys = state::CleanMoney(PlayerPrefs::GetInt(keys::moneys_save, 0));
    gold_parts = state::CleanMoney(PlayerPrefs::GetInt(keys::goldparts_save, 0));
    // Set before the refresh in Start, which compares secretpack with it and unlocks nitro once
    // the count is reached.
    secretpack_maxcount = 20;
    secretpack = state::CleanSecretPacks(PlayerPrefs::GetInt(keys::secretpack_save, 0));
    // not clamped here: the refresh clamps them
    power_engine_lvl = PlayerPrefs::GetInt(keys::power_engine_lvl_save, 0);
    maxspeed_lvl = PlayerPrefs::GetInt(keys::maxspeed_lvl_save, 0);
    game_quality = game_settings::Quality();
    sound_volume = game_settings::Volume();

    // These names must match the strings Update builds from "add_moneyH_" and the house number; a
    // renamed one would no longer be found there.
    RegisterRoutine("add_moneyH_1", &Garage_controller::add_moneyH_1);
    RegisterRoutine("add_moneyH_2", &Garage_controller::add_moneyH_2);
    RegisterRoutine("add_moneyH_3", &Garage_controller::add_moneyH_3);

    // Buttons reach these methods by string, so a name changed here must change wherever it is
    // called.
    Expose("InsertAllText", &Garage_controller::InsertAllText);
    Expose("BlackOutDisplay", &Garage_controller::BlackOutDisplay);
    Expose("GiveDropToMe", &Garage_controller::GiveDropToMe);
    Expose("button_upgrade_powerengine", &Garage_controller::button_upgrade_powerengine);
    Expose("button_upgrade_maxspeed", &Garage_controller::button_upgrade_maxspeed);
    Expose("button_garage_enter", &Garage_controller::button_garage_enter);
    Expose("button_garage_exit", &Garage_controller::button_garage_exit);
    Expose("button_upgrade_enter", &Garage_controller::button_upgrade_enter);
    Expose("button_upgrade_exit_to_maingarage", &Garage_controller::button_upgrade_exit_to_maingarage);
    Expose("button_tuning_enter", &Garage_controller::button_tuning_enter);
    Expose("button_tuning_exit_to_upgrademenu", &Garage_controller::button_tuning_exit_to_upgrademenu);
    Expose("button_setting_enter", &Garage_controller::button_setting_enter);
    Expose("button_setting_exit", &Garage_controller::button_setting_exit);
    Expose("button_shop_enter", &Garage_controller::button_shop_enter);
    Expose("button_shop_exit", &Garage_controller::button_shop_exit);
    Expose("button_shop_clicksound", &Garage_controller::button_shop_clicksound);
    Expose("button_quality", &Garage_controller::button_quality);
    Expose("button_language", &Garage_controller::button_language);
    Expose("ChangeVol", &Garage_controller::ChangeVol);
    Expose("button_privacy_policy", &Garage_controller::button_privacy_policy);
}

// Puts the scene in its town state: town camera on, garage camera, light and found panel off. The
// overlays are painted black before the refresh runs.
void Garage_controller::Start()
{
    engine::SetActive(main_camera, true);
    engine::SetActive(garage_camera, false);
    garage_active = false;
    engine::SetActive(garage_light, false);
    engine::SetActive(ui_panel_find_drop, false);
    panelDropActive_timer = 0.0f;
    BlackOutDisplay();
    InsertAllText(); // this is what first puts the saved levels on the car
}

// Everything that runs over time is driven here: counters, fade, found panel, volume and the start
// of passive income. Other methods only set flags and timers for it.
void Garage_controller::Update()
{
    const float dt = engine::Time::deltaTime();
    SetText(text_money_ingame, std::to_string(moneys));
    SetText(text_gold_parts_ingame, std::to_string(gold_parts));
    SetText(text_secretpack_ingame, std::to_string(secretpack) + "/" + std::to_string(secretpack_maxcount));

    // The fade holds full black for the first 0.1 s, then loses 1.4 alpha a second, so it clears
    // about 0.8 s after BlackOutDisplay (0.1 + 1 / 1.4).
    if (BlackOutDisplay_action)
    {
        engine::SetActive(blackout_garage, true);
        engine::SetActive(blackout_game, true);
        blackout_timer += dt;
        if (blackout_timer > 0.1f)
        {
            // The current alpha is painted before it is lowered, so zero is never drawn: the step
            // that reaches it ends the action, and the next frame switches both overlays off.
            PaintOverlay(blackout_garage, blackout_a);
            PaintOverlay(blackout_game, blackout_a);
            blackout_a = std::clamp(blackout_a - 1.4f * dt, 0.0f, 1.0f);
            if (blackout_a <= 0.0f) BlackOutDisplay_action = false;
        }
    }
    else
    {
        engine::SetActive(blackout_garage, false);
        engine::SetActive(blackout_game, false);
    }

    // GiveDropToMe only raises the flag. The panel is switched on here, stays for five seconds of
    // game time, and leaves the timer at zero for the next drop.
    if (panelDropActive)
    {
        engine::SetActive(ui_panel_find_drop, true);
        panelDropActive_timer += dt;
        if (panelDropActive_timer > 5.0f)
        {
            panelDropActive_timer = 0.0f;
            engine::SetActive(ui_panel_find_drop, false);
            InsertAllText(); // puts the caption back to "Unlocked !"
            panelDropActive = false;
        }
    }

    if (garage_active)
    {
        // ChangeVol only stores the new volume; this line is what makes it audible, on the next
        // frame with the garage open.
        audio::Audio::setMasterVolume(sound_volume);
        if (ui_settings_sound_slider)
            if (auto* slider = ui_settings_sound_slider->getComponent<ui::Slider>())
                slider->setValueWithoutNotify(sound_volume); // moving it must not save it again each frame
    }

    // Each flag is a one-shot request. The routines loop forever, so a flag left true would ask
    // for another start every frame; it is cleared as soon as its routine is started.
    bool* flags[3] = {&add_money_forPurchaseHouse1, &add_money_forPurchaseHouse2,
                      &add_money_forPurchaseHouse3};
    for (int i = 0; i < 3; ++i)
        if (*flags[i])
        {
            // Index 0 gives "add_moneyH_1", the name registered in Awake for the first house.
            StartRoutine("add_moneyH_" + std::to_string(i + 1));
            *flags[i] = false;
        }
}

// Can be called during a running fade: timer and alpha start over from full black. Painting at
// once keeps an overlay that is already active from showing its old alpha until the next Update.
void Garage_controller::BlackOutDisplay()
{
    blackout_timer = 0.0f;
    blackout_a = 1.0f;
    PaintOverlay(blackout_garage, 1.0f);
    PaintOverlay(blackout_game, 1.0f);
    BlackOutDisplay_action = true;
}

// The passive income adds straight to the wallet; the town's 2 s wallet save keeps it.
engine::Routine Garage_controller::add_moneyH_1()
{
    // 3 money every 1.8 s is about 100 a minute. The second house brings about 60 and the third
    // about 40, so all three together give about 200.
    for (;;)
    {
        co_await engine::WaitSeconds{1.8f};
        moneys += 3;
    }
}
engine::Routine Garage_controller::add_moneyH_2()
{
    for (;;)
    {
        co_await engine::WaitSeconds{1.0f};
        moneys += 1;
    }
}
engine::Routine Garage_controller::add_moneyH_3()
{
    for (;;)
    {
        co_await engine::WaitSeconds{1.5f};
        moneys += 1;
    }
}

// Without an audio source on this object or a click sound, the press is simply silent.
void Garage_controller::PlayClick()
{
    auto* source = gameObject().getComponent<audio::AudioSource>();
    if (!source || !click_sound) return;
    source->setClip(click_sound);
    source->play(); // restarts a click still sounding
}

// Looked up on this same object at each call; the result can be null, so every caller tests it.
Upgrade_tuning* Garage_controller::tuning() const
{
    return gameObject().getComponent<Upgrade_tuning>();
}

namespace
{
// One purchase of a ladder's next level; false when the wallet is short.
bool BuyLevel(int& level, int money, int parts, const char* key)
{
    // Both currencies are checked before either is touched, so a refusal leaves wallet and level
    // as they were.
    if (Garage_controller::moneys < money || Garage_controller::gold_parts < parts) return false;
    Garage_controller::moneys -= money;
    Garage_controller::gold_parts -= parts;
    // At level 6 the ladder's price is 0 and 0, so a press passes the check, charges nothing and
    // the level stays at 6.
    level = std::min(level + 1, 6);
    // Level and wallet are written together, so the save does not hold a level without its
    // payment. From power level 2 with 3000 money and 5 parts, the price of 2500 and 3 leaves 500
    // and 2 at level 3.
    PlayerPrefs::SetInt(key, level);
    PlayerPrefs::SetInt(keys::moneys_save, Garage_controller::moneys);
    PlayerPrefs::SetInt(keys::goldparts_save, Garage_controller::gold_parts);
    return true;
}
} // namespace

// The price is the one left by the last InsertAllText. It is 0 until the first refresh, which
// Start runs, and must be refreshed after each level change.
void Garage_controller::button_upgrade_powerengine()
{
    PlayClick();
    if (!BuyLevel(power_engine_lvl, current_cost_money_upgrade_powerengine,
                  current_cost_goldparts_upgrade_powerengine, keys::power_engine_lvl_save))
    {
        button_shop_enter(); // short of money or parts: the task board, nothing charged
        return;
    }
    if (Upgrade_tuning* t = tuning()) t->InsertAllParametrs();
    // Gives the car the new level's engine power and loads the next price, so a second press pays
    // for the following level.
    InsertAllText();
    if (Upgrade_tuning* t = tuning()) t->DapCar();
    shared::rotator_reclam::reclam_on_easy = true;
}

// Same sequence as the engine purchase, on the speed ladder: the refresh raises the car's forward
// speed limit instead of its power.
void Garage_controller::button_upgrade_maxspeed()
{
    PlayClick();
    if (!BuyLevel(maxspeed_lvl, current_cost_money_upgrade_maxspeed, current_cost_goldparts_upgrade_maxspeed,
                  keys::maxspeed_lvl_save))
    {
        button_shop_enter();
        return;
    }
    if (Upgrade_tuning* t = tuning()) t->InsertAllParametrs();
    InsertAllText();
    if (Upgrade_tuning* t = tuning()) t->DapCar();
    shared::rotator_reclam::reclam_on_easy = true;
}

// Records the find and prepares the panel; Update shows it. An identifier outside 1..7 returns
// before anything is changed.
void Garage_controller::GiveDropToMe(int identifier)
{
    // Pointers to members let one static table serve whichever controller and tuning object are in
    // use.
    struct Drop
    {
        Picture Garage_controller::*picture;
        const char* key;
        bool Upgrade_tuning::*lock;
    };
    // Row order is the identifier order: 1 is wheel03, 4 is spoiler02 and 6 is wheel06. Moving a
    // row would hand out a different part.
    static const Drop drops[6] = {
        {&Garage_controller::wheel03sprite, keys::unlock_wheel3_save, &Upgrade_tuning::unlock_wheel3},
        {&Garage_controller::wheel04sprite, keys::unlock_wheel4_save, &Upgrade_tuning::unlock_wheel4},
        {&Garage_controller::wheel05sprite, keys::unlock_wheel5_save, &Upgrade_tuning::unlock_wheel5},
        {&Garage_controller::spoiler02sprite, keys::unlock_spoiler2_save, &Upgrade_tuning::unlock_spoiler2},
        {&Garage_controller::spoiler03sprite, keys::unlock_spoiler3_save, &Upgrade_tuning::unlock_spoiler3},
        {&Garage_controller::wheel06sprite, keys::unlock_wheel6_save, &Upgrade_tuning::unlock_wheel6},
    };
    Picture picture;
    if (identifier >= 1 && identifier <= 6)
    {
        const Drop& d = drops[identifier - 1];
        picture = this->*d.picture;
        // The two records run opposite ways: the save gets 1 for a found part, while the live flag
        // in Upgrade_tuning becomes false.
        PlayerPrefs::SetInt(d.key, 1);
        if (Upgrade_tuning* t = tuning()) t->*d.lock = false;
    }
    else if (identifier == 7)
    {
        // A house stores nothing here; only picture and caption differ. The caption lasts until
        // the next InsertAllText, at the latest when the panel closes.
        picture = house_buy_sprite;
        SetText(text_drop_unlock, language_nomber == 1.0f ? "Куплено !" : "Purchased !");
    }
    else
        return;

    image_drop_panel_picture = picture;
    if (image_drop_panel)
    {
        image_drop_panel->shape = ui::Image::Shape::Texture;
        // The lambda holds its own shared pointer, so the texture stays alive while the image may
        // draw it. An unset picture yields id 0.
        image_drop_panel->textureSource = [picture] { return picture ? picture->glId() : 0u; };
    }
    panelDropActive = true;
}

// Finds the receiver by operation name, so this class needs no mission HUD type. The first
// component offering the operation gets the call; if none does, nothing happens.
void Garage_controller::CallMissionHud(const char* operation)
{
    if (!ui_missions) return;
    for (const auto& c : ui_missions->components())
        if (c->HasOperation(operation))
        {
            c->Call(operation);
            return;
        }
}
