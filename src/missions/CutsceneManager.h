// Plays the town's cutscenes by name. The cutscenes lie switched off in the town; StartCutscene
// switches one on behind a fade from black, hides the HUD and the movement joystick and folds the
// mission panel away. The cutscene's own content says when it is over (EndCutsceneBlackOutDisplay)
// and, for the death scene, that the player has died (Death_event); the fade to black then switches
// it off, brings the HUD back and tells the mission controller: End_cutscene normally,
// End_mission_failed after the death scene (every death passes there, mission or not).
//
// For players: a finger held on the screen for a moment (or the space key held) skips to the closing
// fade, exactly as if the cutscene had reached its end.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "state/Shared.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// A cutscene as the scene lists it: its unique key and its root object.
struct CutsceneStruct
{
    std::string cutsceneKey;
    engine::Ref<engine::GameObject> cutsceneObject;
};

// Its process-wide values (Instance, cutsceneDataBase, activeCutscene) come from shared::CutsceneManager.
class CutsceneManager : public engine::Component, public shared::CutsceneManager
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;

    static constexpr float kHold = 0.1f;        // the black holds this long before a fade moves
    static constexpr float kFadeInRate = 0.6f;  // alpha per second, from black (about 1.8 s)
    static constexpr float kFadeOutRate = 1.0f; // alpha per second, to black (about 1.1 s)
    static constexpr float kSkipHold = 1.0f;    // seconds a finger is held down to skip a cutscene

    // ---- scene objects, wired by the scene ---------------------------------------------------
    GameObjectRef GameUI;               // the heads-up display; its canvas is off during a cutscene
    GameObjectRef MissionsUIController; // carries the mission display
    GameObjectRef MissionController;    // carries the mission controller
    GameObjectRef blackout_image;       // the full-screen black image of the fades
    GameObjectRef JoystickMovement;     // the on-screen movement joystick
    GameObjectRef skip_hint;            // "hold to skip" with its filling bar, shown while a finger is held

    // ---- state -------------------------------------------------------------------------------
    bool BlackOutDisplay_action = false;   // fade to black running
    bool BlackInDisplay_action = false;    // fade from black running
    bool PlayerDeath = false;              // the playing cutscene has reported the player's death
    float blackout_timer = 0.0f;           // seconds since the running fade began
    float blackout_a = 0.0f;               // the black image's alpha
    std::vector<CutsceneStruct> cutscenes; // the database's content, in the scene's order
    float skip_timer = 0.0f;               // how long the skipping finger has been held

    void StartCutscene(std::string cutsceneKey); // plays a cutscene
    void EndCutsceneBlackOutDisplay();           // the cutscene is over: the closing fade
    void Death_event();                          // the playing cutscene is the death scene
    void EndCutscene();                          // the screen is black: switch off and report

    void Awake() override;
    void Update() override;

private:
    void BuildDataBase();
    void Paint(float alpha);
    void CallMissionController(const char* operation);
    void UpdateSkip(float dt);
    bool skip_armed_ = false; // no finger has been down since the cutscene began
};
