/*
 * Collects the garage screen's panels, buttons and tuning pages by name and hands them to a new
 * UI_ratio_size under the controllers. The search starts from the screen that the garage
 * controller holds, so that controller must have its ui_garage set before this step runs. The
 * holder is created after all lookups have succeeded, so a failed step adds nothing to the scene.
 */
#include "scenes/wiring/ScreenLayout.h"

#include "garage/Garage_controller.h"
#include "scenes/town/TownWiring.h"
#include "ui/UI_ratio_size.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <iterator>
#include <utility>

namespace wiring
{
namespace
{
constexpr const char* kStep = "the screen-ratio layout";
}

bool WireScreenLayout(town::TownParts& t)
{
    engine::Scene& scene = t.scene;
    auto* garage = t.garageController ? t.garageController->getComponent<Garage_controller>() : nullptr;
    engine::GameObject* screen = garage ? garage->ui_garage.get() : nullptr;
    if (!screen)
    {
        // The result of this lookup is not used: the step fails even if an object of that name
        // exists, as long as the garage controller does not hold it.
        town::Required(scene, "ui_garage", kStep);
        return false;
    }
    using Field = engine::Ref<engine::GameObject> UI_ratio_size::*;
    const std::pair<Field, const char*> parts[] = {
        {&UI_ratio_size::garage_panel_settings, "settings_window"},
        {&UI_ratio_size::garage_panel_shop, "shop_window"},
        {&UI_ratio_size::garage_button_shop, "ui_button_to_shop"},
        {&UI_ratio_size::garage_button_to_game, "button_garage_exit"},
        {&UI_ratio_size::garage_button_upgrade, "button_upgrade_enter"},
        {&UI_ratio_size::garage_button_tuning, "button_tuning_enter"},
        {&UI_ratio_size::garage_button_back_1, "button_upgrade_exit_to_maingarage"},
        {&UI_ratio_size::garage_button_back_2, "button_tuning_exit_to_upgrademenu"},
        {&UI_ratio_size::garage_right_feature, "ui_leftfeaturepanel"},
        {&UI_ratio_size::garage_panel_upgrade_1, "card_upgrade_powerengine"},
        {&UI_ratio_size::garage_panel_upgrade_2, "card_upgrade_maxspeed"},
        {&UI_ratio_size::garage_buttons_tuning_group, "tuning_tabs"},
    };
    // The order is the index in garage_tuning_panel: wheels at 0, spoilers at 4.
    const char* pages[5] = {"Panel_wheelpanels", "Panel_colorpanels", "Panel_tintedpanels",
                            "Panel_suspenspanels", "Panel_spoilerpanels"};
    engine::GameObject* found[std::size(parts)] = {};
    engine::GameObject* foundPages[5] = {};
    bool complete = true;
    // &= does not short-circuit as && would, so the search goes on past a missing part and one run
    // looks up the whole list.
    for (size_t i = 0; i < std::size(parts); ++i)
        complete &= (found[i] = town::Required(scene, parts[i].second, kStep, screen)) != nullptr;
    for (int i = 0; i < 5; ++i)
        complete &= (foundPages[i] = town::Required(scene, pages[i], kStep, screen)) != nullptr;
    if (!complete) return false;

    engine::GameObject* holder = scene.createObject("UI_ratio_size", &t.controllers->transform());
    auto* layout = holder->addComponent<UI_ratio_size>();
    for (size_t i = 0; i < std::size(parts); ++i)
        layout->*parts[i].first = found[i];
    for (int i = 0; i < 5; ++i)
        layout->garage_tuning_panel[i] = foundPages[i];
    return true;
}

} // namespace wiring
