// The town controller: it lives on the object "Game_controller" and carries the town over from
// one run to the next. It picks the character chosen in the start menu and hands it to the
// player camera, restores the player's and the car's places, removes the part drops already
// collected, saves the wallet every 2 s and the places every 2.5 s (rescuing a player or car
// that fell through the ground or left the town), offers the car finder when the player has
// walked away from the car, sounds the horn, runs the death and the rebirth, and writes the
// wallet and places once more when the application quits.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

#include <vector>

namespace audio
{
class AudioSource;
}

class Game_controller : public engine::Component
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;

    // A fixed place of the town: where and facing which way (degrees about the vertical).
    struct Place
    {
        engine::Vector3 position{0.0f};
        float heading = 0.0f;
    };
    // The town's fixed places, which the scene sets from the town's content.
    struct Places
    {
        Place new_game_player; // the new-game start
        Place new_game_car;    // the car's parking place in a new game
        Place saved_car;       // a saved game without the car's place
        Place rebirth_player;  // back after a death
        Place rebirth_car;
        Place rescue_player; // the player left the town on foot
        Place rescue_car;    // the car left the town
    };

    static constexpr float kSavedLift = 0.5f; // a saved height comes back this much higher
    static constexpr float kFallenBelow = -20.0f;
    static constexpr float kFallenBackTo = 21.0f; // fell through the ground: straight up to here
    static constexpr float kTownMinX = 420.0f, kTownMaxX = 1540.0f, kTownMinZ = 420.0f, kTownMaxZ = 1290.0f;
    static constexpr float kLostCarDistance = 80.0f;  // farther than this the finder is offered
    static constexpr float kLostCarMinHeight = 15.0f; // nor below this height (the house interiors lie lower)
    static constexpr float kNearCarDistance = 6.0f;   // within this the player's place is not sampled
    static constexpr float kTeleportNearest = 10.0f;  // finder points between these distances from
    static constexpr float kTeleportFarthest = 40.0f; // the camera may take the car
    static constexpr float kTeleportCoolDown = 10.0f;
    static constexpr float kBackflashTime = 5.0f;
    static constexpr float kMinimapIconHeight = -62.3f;
    static constexpr int kDeathFine = 500;
    static constexpr int kLostCarPrompt = 6;
    static constexpr int kDeathPrompt = 10;
    static constexpr const char* kDeathCutscene = "Cut_scene_Death";

    // ---- scene objects and places, wired by the scene -------------------------------------------
    Places places;
    GameObjectRef main_camera;                       // carries the kit's third-person player camera
    GameObjectRef garage_controller;                 // carries Garage_controller
    GameObjectRef main_game_car;                     // the player's car
    GameObjectRef main_game_player;                  // the character in play; replaced at creation
    GameObjectRef main_character_man;                // the male character
    GameObjectRef main_character_woman;              // the female character
    GameObjectRef minimap_car_icon;                  // the car's icon on the minimap
    GameObjectRef minimap_car_backflash;             // the highlight behind it after a teleport
    std::vector<GameObjectRef> teleport_points;      // where the car finder may put the car
    std::vector<GameObjectRef> near_teleport_points; // scratch list of one teleport
    GameObjectRef button_find_teleport_car;          // the car-finder button
    engine::Ref<audio::AudioSource> horn;            // played once a second after a teleport
    engine::Ref<audio::AudioSource> horn_2;          // held while the horn button is down
    bool player_death = false;                       // set by the train: run the death sequence
    GameObjectRef UI_death_panel;                    // the death panel
    GameObjectRef CutSceneDeathCamera_1;             // the death cutscene's first camera
    GameObjectRef CutSceneDeathCamera_2;             // its second camera, looking down from above

    // ---- state -------------------------------------------------------------------------------
    float player_collider_radius = 0.0f;   // the capsule's radius before the death enlarged it
    engine::Vector3 player_position{0.0f}; // last sampled or restored, local to its parent
    engine::Vector3 player_rotation{0.0f}; // Euler degrees; only the yaw is saved
    engine::Vector3 maincar_position{0.0f};
    engine::Vector3 maincar_rotation{0.0f};
    engine::Vector3 main_camera_rotation{0.0f}; // the camera's local Euler angles, each frame
    bool visible_button_teleport = false;       // teleport cool-down: the finder stays hidden
    float visible_button_telep_timer = 0.0f;
    bool visible_animation_backflash_car = false; // the minimap car flash is running
    float visible_animation_backflash_car_timer = 0.0f;
    GameObjectRef point_player_spawn_near_car; // "carpoint_player_spawn", beside the car
    GameObjectRef temp_drop_object;            // the collected drop being removed at start

    // ---- operations (buttons, the train and the mission controller call them by name too) -----
    void Death_animation_player_with_big_collider(); // the train caught the player
    void Rebirth_player();                           // back at the clinic, with the fine
    void CheckCarPosEnable();                        // starts watching for a lost car
    void HornOn();                                   // horn button pressed
    void HornOff();                                  // horn button released
    void ButtonTeleportMainCar();                    // car-finder button: the car comes near

    // The character that plays: the one chosen in the start menu, or the man when there is no
    // choice or the chosen one is missing. The scene puts the characters in play by it, and the
    // controller keeps the chosen one and removes the other when it wakes.
    static engine::GameObject* CharacterInPlay(engine::GameObject* man, engine::GameObject* woman);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    engine::Routine Save_money_diamond();
    engine::Routine Check_player_and_car_distance();
    engine::Routine Check_player_position();
    engine::Routine DelayHorn();
    void RestorePlaces();
    void RemoveCollectedDrops();
    void DeathSequence();
    float PlayerToCar() const; // world distance; 0 without a player or a car

    bool enlarged_ = false; // the capsule is enlarged and its radius kept in player_collider_radius
};
