// The mission display on the HUD ("MissionsUI"): while a mission runs, the mission panel shows its
// name and current task. The panel stretches open with a bell, folds itself to a narrow tab after
// hide_time seconds so that it does not cover the town, and two buttons unfold and fold it again.
// When a mission is completed, the completion panel shows the rewards for 5 s; they are paid into
// the wallet at that moment. Everything is animated in the physics step by horizontal scale only.
//
// The mission controller drives it: it sets and clears active_mission, calls ShowMissionMainPanel
// when a mission starts, HideMissionMainPanel when one ends, and ShowCompleteMission and
// MissionComplete_Sound when one is completed. The garage and the cutscenes hide the main panel and
// stretch it open again afterwards (ShowMissionMainPanel_fromGarage).
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace ui
{
class Text;
}

class mission_ui_controller : public engine::Component
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<ui::Text>;

    // The task panel's width when folded to a tab, as a share of its full width.
    static constexpr float kFoldedScale = 0.15f;
    static constexpr float kCompletePanelSeconds = 5.0f; // how long the completion panel stays

    // ---- scene objects, wired by the scene -----------------------------------------------------
    GameObjectRef MissionMainPanel;                // the whole mission panel
    GameObjectRef MissionPanel;                    // the task panel inside it, which folds and unfolds
    GameObjectRef MissionName;                     // holds the mission's name (mission scripts write it)
    GameObjectRef MissionText;                     // holds the current task (mission scripts write it)
    GameObjectRef Button_show;                     // unfolds the task panel (ShowMissionPanel)
    GameObjectRef Button_hide;                     // folds the task panel (HideMissionPanel)
    GameObjectRef MissionCompletePanel;            // the completion panel
    TextRef MissionCompleteText;                   // its title
    GameObjectRef MissionCompletePanelGiveMoney;   // its money line
    GameObjectRef MissionCompletePanelGiveDiamond; // its gold-part line
    TextRef MissionCompleteTextGiveMoney;          // "+ 500"
    TextRef MissionCompleteTextGiveDiamond;        // "+ 2"

    // ---- settings and state ------------------------------------------------------------------
    bool active_mission = false;      // set by the mission controller; the panel animates only while set
    float hide_time = 0.0f;           // scene value: seconds the task panel stays open before it folds itself
    audio::Clip promptNotification;   // the bell
    audio::Clip click;                // a button click
    audio::Clip mission_complete;     // the completion jingle
    float hide_timer = 0.0f;          // countdown to the automatic fold
    float mainpanel_showtimer = 0.0f; // delay before the main panel stretches open
    float PanelMissionCompleteActive_timer = 0.0f; // how long the completion panel has been shown
    float miss_panel_scale_float = 1.0f;           // the task panel's horizontal scale, 0..1
    float miss_mainpanel_scale_float = 1.0f;       // the main panel's horizontal scale, 0..1
    bool hide_panel = false;                       // folding
    bool hided_panel = false;                      // folded or folding: the automatic fold waits meanwhile
    bool showed_mainpanel = false;                 // the main panel's delay has run out
    bool show_panel = false;                       // unfolding
    bool show_main_panel = false;                  // the main panel is stretching open
    bool PanelMissionCompleteActive = false;       // the completion panel is on screen
    bool promtBellSound = false;                   // ring the bell once the main panel's delay has run out

    // ---- operations (the mission controller, the garage, the cutscenes and buttons call them) ---
    void ShowMissionMainPanel();                      // a mission starts: the full opening, with the bell
    void ShowMissionMainPanel_fromGarage();           // back from the garage or a cutscene: no bell
    void HideMissionMainPanel();                      // hides the mission panel at once
    void ShowMissionPanel();                          // unfolds the task panel, with a click
    void ShowMissionPanel_promtSound();               // unfolds it with the bell
    void HideMissionPanel();                          // folds it, with a click
    void ShowCompleteMission(int money, int diamond); // the completion panel; pays both rewards
    void MissionComplete_Sound();                     // the completion jingle

    void Awake() override;
    void FixedUpdate() override;

private:
    void Play(const audio::Clip& clip); // on the display's own audio source
    void ApplyTaskScale();
    void ApplyMainScale();
};
