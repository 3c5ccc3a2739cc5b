// The process-wide values through which the town's components talk: the wallet, the touch pedals,
// the mission, prompt and advertising flags and the like. They live for the whole run; loading a
// scene does not reset them, an application start does.
//
// Each owner's values sit in a plain struct named after the owner, which the owner's component
// class inherits, so `Garage_controller::moneys` and `shared::Garage_controller::moneys` are one
// value. A reader that needs only the value includes this header and writes the `shared::` form;
// it then needs nothing of the owner's room. Every value is registered with the shared-value
// registry under "Owner.member" in state/Shared.cpp, so scripts and tests read them by name.
#pragma once

#include "platform/engine/Object.h"

#include <map>
#include <string>

namespace engine
{
class GameObject;
}
class GameControl;
class CutsceneManager;

namespace shared
{

// The control bridge's input values (player/GameControl).
struct GameControl
{
    static engine::Ref<::GameControl> manager; // the control bridge of the town, set at its creation
    static float accelFwd;                     // forward pedal amount; the car's throttle when not 0
    static float accelBack;                    // reverse pedal amount; the throttle while accelFwd is 0
    static float steerAmount;                  // steering target
    static bool shift;                         // shift button held
    static bool brake;                         // hand-brake button held
    static bool driving;                       // the player is in the car
    static bool jump; // the jump button was pressed; the character control turns it into one jump
};

// The zones where the car may not be left (player/Car_noexit_collider_controll).
struct Car_noexit_collider_controll
{
    static bool outcat_possible; // leaving the car is allowed now
};

// The wallet and the quality setting (garage/Garage_controller).
struct Garage_controller
{
    static int moneys;              // money in the wallet
    static int gold_parts;          // gold parts in the wallet
    static int secretpack;          // secret packs collected, 0..20
    static int secretpack_maxcount; // secret packs in the town; 20 once the garage exists
    static int game_quality;        // 1 high, 2 low
};

// The story's flags (missions/Mission_controller).
struct Mission_controller
{
    static bool intro_mission; // true while the intro mission has not been completed
    static bool MissionActive; // a mission is running
    static bool end_cutscene;  // the last cutscene has ended
};

// The car's nitro (player/Nitro).
struct Nitro
{
    static bool nitro_unlocked; // nitro may be used (all secret packs found)
};

// Requests to the in-game prompt window (ui/UIGame_promt).
struct UIGame_promt
{
    static bool prompt_active;      // request: show prompt prompt_nomber
    static bool prompt_stopactive;  // request: close the window at once
    static bool close_window_promt; // request: close the window 10 s from now
    static int prompt_nomber;       // which prompt (0 start … 11 mission interrupted)

    // asks for prompt `number` at once, cutting short the one on screen
    static void Raise(int number)
    {
        prompt_active = true;
        prompt_stopactive = true;
        prompt_nomber = number;
    }
};

// The cutscene player and its database (missions/CutsceneManager).
struct CutsceneManager
{
    static engine::Ref<::CutsceneManager> Instance; // the cutscene player, set at its creation
    static std::map<std::string, engine::Ref<engine::GameObject>>
        cutsceneDataBase;                                  // every cutscene of the town by name
    static engine::Ref<engine::GameObject> activeCutscene; // the cutscene playing now
};

// The hero's monologues in both languages (missions/MonologManager).
struct MonologManager
{
    static std::map<std::string, std::string> Monolog_DataBase;   // Russian monologues by key
    static std::map<std::string, std::string> Monolog_DataBaseEN; // English monologues by key
};

// Advertising requests (ads/rotator_reclam).
struct rotator_reclam
{
    static bool reclam_on_easy; // request: roll for a short ad
    static bool reclam_on_hard; // request: show an ad
    static bool no_ads;         // advertising is off for this run
};

} // namespace shared
