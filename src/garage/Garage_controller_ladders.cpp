// The garage refresh and the two price ladders: what each upgrade level gives the car, what the
// next level costs, and how the bars, lamps and marks show it.
#include "garage/Garage_controller.h"

#include "garage/SceneRefs.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/kit/CarController.h"
#include "state/SavedKeys.h"
#include "state/Shared.h"

#include <algorithm>

using garage::SetText;
using garage::Show;

namespace
{
struct Rung
{
    float carValue; // engine power, or forward speed limit in km/h
    int money;      // price of the next level
    int parts;
    float feature; // the bar's value, 0..10
};

// Engine power: 21 900 money and 26 gold parts from level 0 to 6.
constexpr Rung kPowerLadder[7] = {
    {60, 600, 1, 1.5f},   {70, 1500, 2, 2.9f},   {82, 2500, 3, 4.3f}, {97, 3800, 4, 5.7f},
    {115, 5500, 6, 7.1f}, {130, 8000, 10, 8.5f}, {150, 0, 0, 10.0f},
};
// Top speed: 18 000 money and 22 gold parts from level 0 to 6.
constexpr Rung kSpeedLadder[7] = {
    {95, 500, 1, 2.3f},   {105, 1200, 2, 3.4f}, {120, 2000, 3, 4.7f}, {135, 3300, 4, 6.1f},
    {150, 4500, 5, 7.4f}, {170, 6500, 7, 8.7f}, {200, 0, 0, 10.0f},
};

struct LadderView
{
    const engine::Ref<engine::GameObject>* lamps; // six
    const engine::Ref<engine::GameObject>& maxLabel;
    const engine::Ref<engine::GameObject>& pricePanel;
};

// Applies level's row; returns false for a level no row matches.
bool ApplyRung(const Rung (&ladder)[7], int level, int& money, int& parts, float& feature,
               const LadderView& v)
{
    if (level < 0 || level > 6) return false;
    const Rung& r = ladder[level];
    money = r.money;
    parts = r.parts;
    feature = r.feature;
    for (int i = 0; i < 6; ++i)
        Show(v.lamps[i], i < level);
    Show(v.pricePanel, level < 6);
    Show(v.maxLabel, level == 6);
    return true;
}

void SetBar(const engine::Ref<engine::GameObject>& line, float value)
{
    if (line) line->transform().setLocalScale({value / 10.0f, 1.0f, 1.0f});
}

kit::CarController* CarOf(const engine::Ref<engine::GameObject>& car)
{
    return car ? car->getComponent<kit::CarController>() : nullptr;
}
} // namespace

void Garage_controller::ApplyPowerLadder()
{
    // A damaged save can hold a level outside 0..6: it is clamped before the ladder is applied,
    // so the car never keeps the kit's stock engine for a whole visit.
    power_engine_lvl = std::clamp(power_engine_lvl, 0, 6);
    if (ApplyRung(
            kPowerLadder, power_engine_lvl, current_cost_money_upgrade_powerengine,
            current_cost_goldparts_upgrade_powerengine, feature_power_float,
            {green_powerengine_lvl, textobj_button_upgrade_power_maxlvl, buttonpanel_cost_powerupgrade}))
        if (kit::CarController* car = CarOf(main_car))
            car->enginePower = kPowerLadder[power_engine_lvl].carValue;
}

void Garage_controller::ApplySpeedLadder()
{
    maxspeed_lvl = std::clamp(maxspeed_lvl, 0, 6); // as for the engine ladder
    if (ApplyRung(kSpeedLadder, maxspeed_lvl, current_cost_money_upgrade_maxspeed,
                  current_cost_goldparts_upgrade_maxspeed, feature_speed_float,
                  {green_maxspeed_lvl, textobj_button_upgrade_speed_maxlvl, buttonpanel_cost_speedupgrade}))
        if (kit::CarController* car = CarOf(main_car))
            car->maxForwardSpeed = kSpeedLadder[maxspeed_lvl].carValue;
}

void Garage_controller::InsertAllText()
{
    SetText(text_money, std::to_string(moneys));
    SetText(text_gold_parts, std::to_string(gold_parts));

    Show(secretpack_panel, secretpack >= 1 && secretpack < secretpack_maxcount);
    Show(secretpack_panel_comlete, false);
    if (secretpack >= secretpack_maxcount)
    {
        Show(secretpack_panel, false);
        Show(secretpack_panel_comlete, true);
        shared::Nitro::nitro_unlocked = true;
        engine::PlayerPrefs::SetInt(keys::nitro_unlocked, 1);
    }
    SetText(text_count_secretpack, std::to_string(secretpack) + "/" + std::to_string(secretpack_maxcount));

    ApplyPowerLadder();
    ApplySpeedLadder();

    SetText(text_button_upgrade_power_money_cost, std::to_string(current_cost_money_upgrade_powerengine));
    SetText(text_button_upgrade_power_goldpart_cost,
            std::to_string(current_cost_goldparts_upgrade_powerengine));
    SetText(text_button_upgrade_speed_money_cost, std::to_string(current_cost_money_upgrade_maxspeed));
    SetText(text_button_upgrade_speed_goldpart_cost, std::to_string(current_cost_goldparts_upgrade_maxspeed));

    const float b = static_cast<float>(power_engine_lvl + maxspeed_lvl) / 12.0f;
    feature_control_float = b < 0.0f ? 3.6f : 3.6f + 6.4f * std::min(b, 1.0f);

    SetBar(feature_power_line, feature_power_float);
    SetBar(feature_speed_line, feature_speed_float);
    SetBar(feature_control_line, feature_control_float);
    SetText(text_feature_power_float, garage::OneDecimal(feature_power_float));
    SetText(text_feature_speed_float, garage::OneDecimal(feature_speed_float));
    SetText(text_feature_control_float, garage::OneDecimal(feature_control_float));

    ApplySettings();
    ApplyLabels();

    const bool powerAffordable = moneys >= current_cost_money_upgrade_powerengine &&
                                 gold_parts >= current_cost_goldparts_upgrade_powerengine;
    Show(upgrade_engine_button_image_plus_on, powerAffordable);
    Show(upgrade_engine_button_image_plus_off, !powerAffordable);
    const bool speedAffordable = moneys >= current_cost_money_upgrade_maxspeed &&
                                 gold_parts >= current_cost_goldparts_upgrade_maxspeed;
    Show(upgrade_speed_button_image_plus_on, speedAffordable);
    Show(upgrade_speed_button_image_plus_off, !speedAffordable);
}
