#include "scenes/wiring/MissionDisplay.h"

#include "scenes/town/TownWiring.h"

#include "missions/mission_ui_controller.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Factory.h"

namespace wiring
{
namespace
{
using ui::Vector2;

// The task panel, in canvas units: its left tenth and a half is the tab that stays when folded,
// wide enough for the round button that unfolds it.
constexpr float kPanelWidth = 600.0f, kPanelHeight = 170.0f;
constexpr float kTabWidth = kPanelWidth * mission_ui_controller::kFoldedScale;
constexpr float kToggleDiameter = 80.0f;

ui::Button* Toggle(engine::GameObject& parent, const char* name, ui::Icon icon,
                   mission_ui_controller& display, const char* operation)
{
    const float x = (kTabWidth - kToggleDiameter) * 0.5f, y = -(kPanelHeight - kToggleDiameter) * 0.5f;
    ui::Button* b =
        ui::CreateIconButton(parent, name, icon, {0, 1}, {x, y}, kToggleDiameter, ui::theme::kAccent);
    b->callOnClick(display, operation);
    return b;
}

// One reward line of the completion panel: an icon and "+ amount" beside it.
engine::GameObject* RewardLine(engine::GameObject& panel, const char* name, const char* textName,
                               ui::Icon icon, float y, engine::Ref<ui::Text>& text)
{
    engine::GameObject* line = ui::CreateRect(panel, name, {0.5f, 1}, {0, y}, {320, 70});
    ui::Image* picture = ui::CreateIcon(*line, "icon", icon, {0, 0.5f}, {0, 0}, {64, 64}, ui::theme::kGold);
    picture->raycastTarget = false;
    ui::Text* amount = ui::CreateText(*line, textName, "", {0, 0.5f}, {84, 0}, {236, 70}, 54,
                                      ui::Align::MiddleLeft, ui::theme::kGold);
    amount->bold = true;
    amount->bestFit = true;
    text = amount;
    return line;
}
} // namespace

bool WireMissionDisplay(town::TownParts& t)
{
    engine::GameObject* holder = t.hud.missionsUi;
    if (!holder)
    {
        engine::Debug::LogError(
            "town: the mission display needs the HUD's 'MissionsUI', which the town lacks");
        return false;
    }
    engine::Scene& scene = t.scene;
    scene.beginBatch(); // the display wakes with its panels wired (it hides the completion panel)
    auto* source = holder->addComponent<audio::AudioSource>();
    source->setPlayOnAwake(false);
    source->setSpatialBlend(0.0f);
    auto* display = holder->addComponent<mission_ui_controller>();
    mission_ui_controller& d = *display;

    // The mission panel, left under the minimap, clear of the road in the middle of the screen and
    // of the stick's corner. Both panels pivot on their left edge: the main panel stretches open
    // from it and the task panel folds towards it. They let touches through to the town; only the
    // two round buttons on the tab take them.
    engine::GameObject* main =
        ui::CreateRect(*holder, "MissionMainPanel", {0, 1}, {36, -384}, Vector2{kPanelWidth, kPanelHeight});
    ui::Image* panel = ui::CreatePanel(*main, "MissionPanel", {0, 1}, {0, 0},
                                       Vector2{kPanelWidth, kPanelHeight}, ui::theme::kPanel, 28);
    panel->raycastTarget = false;
    ui::Text* name =
        ui::CreateText(panel->gameObject(), "MissionName", "", {0, 1}, {kTabWidth + 12, -14},
                       {kPanelWidth - kTabWidth - 30, 50}, 36, ui::Align::MiddleLeft, ui::theme::kGold);
    name->bold = true;
    name->bestFit = true;
    name->minSize = 22;
    ui::Text* task =
        ui::CreateText(panel->gameObject(), "MissionText", "", {0, 1}, {kTabWidth + 12, -68},
                       {kPanelWidth - kTabWidth - 30, 88}, 30, ui::Align::UpperLeft, ui::theme::kText);
    task->bestFit = true;
    task->minSize = 18;
    ui::Button* show = Toggle(*main, "Button_show", ui::Icon::ArrowRight, d, "ShowMissionPanel");
    ui::Button* hide = Toggle(*main, "Button_hide", ui::Icon::ArrowLeft, d, "HideMissionPanel");
    show->gameObject().setActive(false);
    main->setActive(false); // shown when a mission starts

    // The completion panel, in the upper middle over the prompt window's place, above the head of
    // the player, who plays the mission-complete pose meanwhile.
    ui::Image* complete = ui::CreatePanel(*holder, "MissionCompletePanel", {0.5f, 1}, {0, -170}, {720, 250},
                                          ui::theme::kPanel, 36);
    complete->raycastTarget = false;
    ui::Text* title =
        ui::CreateText(complete->gameObject(), "MissionCompleteText", "Mission Complete!", {0.5f, 1},
                       {0, -14}, {680, 84}, 60, ui::Align::MiddleCenter, ui::theme::kGood);
    title->bold = true;
    title->bestFit = true;
    title->shadow = true;

    d.MissionMainPanel = main;
    d.MissionPanel = &panel->gameObject();
    d.MissionName = &name->gameObject();
    d.MissionText = &task->gameObject();
    d.Button_show = &show->gameObject();
    d.Button_hide = &hide->gameObject();
    d.MissionCompletePanel = &complete->gameObject();
    d.MissionCompleteText = title;
    d.MissionCompletePanelGiveMoney =
        RewardLine(complete->gameObject(), "MissionCompletePanelGiveMoney", "MissionCompleteTextGiveMoney",
                   ui::Icon::Coin, -98, d.MissionCompleteTextGiveMoney);
    d.MissionCompletePanelGiveDiamond =
        RewardLine(complete->gameObject(), "MissionCompletePanelGiveDiamond",
                   "MissionCompleteTextGiveDiamond", ui::Icon::Gear, -170, d.MissionCompleteTextGiveDiamond);
    d.hide_time = kMissionPanelHideTime;
    d.promptNotification = audio::Clips::get("prompt_bell");
    d.click = audio::Clips::get("button_click");
    d.mission_complete = audio::Clips::get("mission_complete");
    scene.endBatch();
    return true;
}

} // namespace wiring
