// The story's progress, on "Mission_controller": it plays the intro on a new game (two cutscenes,
// then the intro mission), creates a mission's scripted object from its template when a mission
// starts, pays the reward and records progress when the mission's closing cutscene ends, and
// cleans up after a death: the player is reborn with the fine, or, while the intro is still
// running, the story-reset scene is loaded. The cutscene manager reports each cutscene's end
// through End_cutscene and the end of the death cutscene through End_mission_failed.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "state/Shared.h"

#include <vector>

// Its process-wide values (intro_mission, MissionActive, end_cutscene) come from shared::Mission_controller.
class Mission_controller : public engine::Component, public shared::Mission_controller
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;

    static constexpr int kUnfinishedMissionPrompt = 11; // "the mission was left unfinished"
    static constexpr int kLastRecordedMission = 98;     // missions numbered above are never recorded
    static constexpr int kIntroFinished = 3;            // mission_counter once the intro is over
    static constexpr int kStoryResetScene = 3;          // loaded after a death during the intro
    static constexpr float kCompletePoseSeconds = 0.5f; // the mission-complete pose lasts this long

    // ---- scene objects, wired by the scene -----------------------------------------------------
    GameObjectRef MainCamera;               // the main camera; its follow target is the player
    GameObjectRef MissionUI;                // carries the mission display (mission_ui_controller)
    GameObjectRef Houses_controller;        // carries the houses controller
    GameObjectRef GameController;           // carries the town controller
    GameObjectRef UI_death_panel;           // the HUD's death panel
    std::vector<engine::Template> Missions; // mission templates by number; 0 is the intro mission
    GameObjectRef promt_triggers;           // the prompt zones, active once the intro is over
    GameObjectRef first_garage_door_1;      // the first garage's doors: people may push them open
    GameObjectRef first_garage_door_2;      // only once the intro is over
    GameObjectRef Player;                   // the character in play, taken from the camera at start
    GameObjectRef current_mission;          // the live mission object, or none

    // ---- state ---------------------------------------------------------------------------------
    int sex_charact = 0;                     // 1 man, 2 woman, 0 no choice saved
    int mission_counter = 0;                 // 0, 1: intro cutscenes; 2: intro mission; 3: intro over
    int current_mission_money_rewards = 0;   // paid when the current mission completes
    int current_mission_diamond_rewards = 0; // gold parts given then
    int this_mission_end_nomber = 0;         // the mission that completes when this cutscene ends
    int last_mission_complete = 0;           // the last completed mission's number
    bool this_mission_end = false;           // the current cutscene closes a mission

    // ---- operations (start zones, mission scripts and the cutscene manager call them) ---------
    void Start_mission(int mission_nomber);
    void SetMissionRewards(int setmoney, int setdiamond);
    void NomberMissionEnd(int end_miss_nomb);
    void End_cutscene();
    void End_mission(int mission_n);
    void End_mission_failed();
    void On_mission_active();
    void Off_mission_active();

    bool HasMission(int mission_nomber) const; // a template exists for this number
    // A start zone may offer its mission now: the intro is over, no mission runs and the
    // mission exists.
    bool CanStartFromZone(int mission_nomber) const;

    void Awake() override;
    void Start() override;

private:
    engine::Routine StopPlayerCompleteMissionCJ_animation();
    void StartCutscene(const std::string& key);
    void SetPlayerBool(const char* parameter, bool value);
    void CallOn(const GameObjectRef& holder, const char* operation);
    void ShowStoryOpenings(bool introFinished); // the prompt zones and the first garage's doors
    void DestroyCurrentMission();
};
