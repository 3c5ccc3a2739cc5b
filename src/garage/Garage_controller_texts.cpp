// The settings steps of the refresh (button tints, the quality level) and every garage label in
// Russian and English.
#include "garage/Garage_controller.h"

#include "garage/SceneRefs.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Quality.h"
#include "platform/ui/Image.h"

#include <algorithm>

using garage::SetColor;
using garage::SetText;

namespace
{
constexpr engine::Color kChosen{0.45f, 0.45f, 0.45f, 1.0f}; // the selected button's label
constexpr engine::Color kOther{0.85f, 0.85f, 0.85f, 1.0f};
constexpr float kLowQualityFar = 420.0f; // metres the town camera sees at low quality
// The plates under the two labels of a choice: the chosen one light with its mark, the other dark,
// so that the light grey label of the other still reads as a choice rather than as disabled.
constexpr engine::Color kChosenPlate{0.97f, 0.97f, 0.95f, 1.0f};
constexpr engine::Color kOtherPlate{0.2f, 0.24f, 0.32f, 1.0f};

void MarkChoice(const engine::Ref<ui::Text>& label, bool chosen)
{
    if (!label) return;
    engine::Transform* plate = label->transform().parent();
    if (!plate) return;
    if (auto* image = plate->gameObject().getComponent<ui::Image>())
        image->color = chosen ? kChosenPlate : kOtherPlate;
    if (engine::Transform* mark = plate->find("chosen_mark")) mark->gameObject().setActive(chosen);
}

struct Label
{
    engine::Ref<ui::Text> Garage_controller::*field;
    const char* ru;
    const char* en;
};

// clang-format off
const Label kLabels[] = {
    {&Garage_controller::text_menugarage_name_setting, "Настройки", "Settings"},
    {&Garage_controller::text_button_back_to_game, "В игру", "To game"},
    {&Garage_controller::text_button_back_to_maingarage, "Назад", "Back"},
    {&Garage_controller::text_button_back_to_menuupgrades, "Назад", "Back"},
    {&Garage_controller::text_button_menuupgrades, "Улучшения", "Upgrades"},
    {&Garage_controller::text_button_menutuning, "Тюнинг", "Tuning"},
    {&Garage_controller::text_feature_power, "Мощность", "Power"},
    {&Garage_controller::text_feature_speed, "Скорость", "Speed"},
    {&Garage_controller::text_feature_control, "Управление", "Control"},
    {&Garage_controller::text_button_upgrade_power_maxlvl, "Макс. уровень", "Max lvl"},
    {&Garage_controller::text_button_upgrade_speed_maxlvl, "Макс. уровень", "Max lvl"},
    {&Garage_controller::text_quality_graphic, "Качество графики", "Graphics quality"},
    {&Garage_controller::text_button_quality_low, "Низкое", "Low"},
    {&Garage_controller::text_button_quality_high, "Высокое", "High"},
    {&Garage_controller::text_language_game, "Язык игры", "Language"},
    {&Garage_controller::text_button_language_en, "Английский", "English"},
    {&Garage_controller::text_button_language_ru, "Русский", "Russian"},
    {&Garage_controller::text_sound_volume, "Громкость звуков", "Volume of sounds"},
    {&Garage_controller::text_privacypolicy, "Политика конфиденциальности", "Privacy policy"},
    {&Garage_controller::text_drop_unlock, "Разблокировано !", "Unlocked !"},
    {&Garage_controller::text_changewheels, "Изменить колеса", "Change wheels"},
    {&Garage_controller::text_changecolors, "Изменить цвет", "Change color"},
    {&Garage_controller::text_changetinted, "Затонировать", "Tinting the glass"},
    {&Garage_controller::text_changesuspension, "Подвеска", "Suspension"},
    {&Garage_controller::text_changespoiler, "Спойлер", "Spoiler"},
    {&Garage_controller::text_nitro_complete, "Собрано", "Complete"},
    {&Garage_controller::text_nitro_unlocked, "Нитро доступно", "Nitro unlocked"},
    {&Garage_controller::text_garage_button, "Гараж", "Garage"},
    {&Garage_controller::text_death, "Без сознания", "Wasted"},
    {&Garage_controller::name_shopbutton_text, "Доска Обьявлений", "Task Board"},
    {&Garage_controller::name_shop_text, "Доска Обьявлений", "Task Board"},
    {&Garage_controller::name_part_free_text, "Посмотреть рекламу", "Watch ads"},
};
// clang-format on
} // namespace

void Garage_controller::ApplySettings()
{
    SetColor(text_button_quality_low, game_quality == 2 ? kChosen : kOther);
    SetColor(text_button_quality_high, game_quality == 2 ? kOther : kChosen);
    SetColor(text_button_language_en, language_nomber == 0.0f ? kChosen : kOther);
    SetColor(text_button_language_ru, language_nomber == 0.0f ? kOther : kChosen);
    MarkChoice(text_button_quality_low, game_quality == 2);
    MarkChoice(text_button_quality_high, game_quality != 2);
    MarkChoice(text_button_language_en, language_nomber == 0.0f);
    MarkChoice(text_button_language_ru, language_nomber != 0.0f);

    if (game_quality != 1 && game_quality != 2) return; // an unknown choice changes nothing
    const bool high = game_quality == 1;
    render::Quality::setLevel(high ? 1 : 0); // shadows and the post-process pass follow the level
    engine::SetActive(post_process, high);
    // Low quality also draws the town less far, which phones with small GPUs need most.
    if (main_camera)
        if (auto* cam = main_camera->getComponent<render::Camera>())
        {
            if (high_quality_far_ <= 0.0f) high_quality_far_ = cam->farClip();
            cam->setFarClip(high ? high_quality_far_ : std::min(high_quality_far_, kLowQualityFar));
        }
}

void Garage_controller::ApplyLabels()
{
    if (language_nomber != 1.0f && language_nomber != 0.0f) return; // an unknown language leaves them
    const bool ru = language_nomber == 1.0f;
    for (const Label& l : kLabels)
        SetText(this->*l.field, ru ? l.ru : l.en);
    const char* power = ru ? "Мощность (" : "Power (";
    const char* speed = ru ? "Скорость (" : "Speed (";
    SetText(text_upgrade_powerengine_name, power + std::to_string(power_engine_lvl) + ")");
    SetText(text_upgrade_maxspeed_name, speed + std::to_string(maxspeed_lvl) + ")");
}
