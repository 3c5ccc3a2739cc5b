// What the three story missions share. A mission is a template object that the mission controller
// creates when the mission starts and destroys when it ends; its script moves the story on as the
// player reaches its checkpoints: it starts cutscenes, places the player and the other characters,
// sets their animation states and writes the task text on the mission display. The last checkpoint
// starts the closing cutscene and hands the rewards to the controller, which completes the mission
// when that cutscene ends. Whenever the mission object goes (completed, or abandoned after a
// death) the clean-up puts the player at the mission's end point with the normal controls back.
//
// Its checkpoints are mission_check_round (each reports its step), with a spinning marker over each
// (Miss_check_rotate).
#pragma once

#include "platform/anim/AnimatorController.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

#include <string>
#include <vector>

namespace ui
{
class Text;
}
class Mission_controller;
class mission_ui_controller;

class story_mission : public engine::Component
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<ui::Text>;

    static constexpr int kAllCheckRoundsOff = 100; // EnableCheckRound(100) hides every checkpoint
    static constexpr float kCameraPitch = 15.0f;   // the camera's vertical angle at every placement

    // ---- template values -----------------------------------------------------------------------
    int Mission_nomber = 0;  // passed to the controller when the mission closes
    int Money_rewards = 0;   // money paid on completion
    int Diamond_rewards = 0; // gold parts given on completion

    // ---- found at creation ---------------------------------------------------------------------
    GameObjectRef Player;                   // the main camera's follow target
    GameObjectRef MainCamera;               // "Main Camera"
    GameObjectRef MissionController;        // "Mission_controller"
    GameObjectRef CutSceneManager;          // "CutsceneManager"
    GameObjectRef MissionUI;                // "MissionsUI"
    GameObjectRef garage_controller_object; // "Garage_controller"
    TextRef mission_name;                   // the display's name text
    TextRef mission_text;                   // the display's task text
    float language_nomber = 0.0f;           // the language last read from the saved "language"

    // ---- template values, continued -------------------------------------------------------------
    anim::ControllerPtr Animator_default;                 // the player's own animations, kept at start
    std::vector<anim::ControllerPtr> Animators_different; // the scripted poses
    std::vector<GameObjectRef> CheckRounds;               // the checkpoints, in step order
    std::string Name_ru;
    std::vector<std::string> Mission_targets_ru; // Russian task texts, one per step
    std::string Name_en;
    std::vector<std::string> Mission_targets_en; // English task texts

    // a checkpoint reports its step
    virtual void MissionTrigger(int trigger_value) = 0;

    void EnableCheckRound(int n);       // hides them all, then shows number n (none for 99 and up)
    void ChangeTextMission(int t);      // the name and task t in the saved language
    void OnActivePlayerAnimator(int n); // scripted pose n: no collider, no gravity
    void OffActivePlayerAnimator();     // the player's own collider, gravity and animations back

    void Awake() override;
    void OnDestroy() override;

protected:
    struct Spot
    {
        engine::Vector3 position;
        float yaw;
    };

    virtual void MissionStart() = 0;   // the mission's own start steps
    virtual Spot EndPoint() const = 0; // where the clean-up leaves the player (the camera looks along)
    virtual void MoreCleanUp() {}      // the mission's own last word in the clean-up

    // the steps' vocabulary
    void StartCutscene(const std::string& key);
    void StartCharacterCutscene(const std::string& manKey, const std::string& womanKey); // by sex_charact
    void Fade();                                                  // the screen goes black and fades back in
    void SetCamera(float horizontal, float vertical);             // the player camera's orbit angles
    void OutOfTheCar();                                           // a player in the car steps out beside it
    void PlacePlayer(const engine::Vector3& position, float yaw); // out of the car first
    void TurnPlayer(float yaw);
    static void PlaceLocal(const GameObjectRef& o, const engine::Vector3& position, float yaw);
    static void SetBool(const GameObjectRef& o, const char* parameter, bool value);
    static void Show(const GameObjectRef& o, bool shown);
    void Closing(const std::string& cutsceneKey); // cutscene, checkpoints off, rewards to the controller
    Mission_controller* Controller() const;
    mission_ui_controller* Display() const;
    GameObjectRef Part(const char* name) const; // a character or vehicle of the template by name

private:
    void SetPlayerBody(bool on);
};
