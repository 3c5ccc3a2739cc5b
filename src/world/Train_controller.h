// The town's two trains on the double track along z. Train 1 runs north toward +z, brakes into
// the station, stands there, pulls out and leaves past the northern cutting; train 2 runs south
// at cruising speed without stopping and leaves over the bridge. Each run is a fresh train made
// from one template and removed at the end of the line, and a random wait separates the runs.
// The very first time the town is played, an intro run takes the place of the first train 1: it
// stands at the platform (the train the player has just left), pulls out and leaves; regular
// service starts only after it. The controller also drives the trains' running and braking sounds.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace audio
{
class AudioSource;
}

class Train_controller : public engine::Component
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;

    // The audio sources of the live trains, looked up on each new train.
    struct TrainSounds
    {
        engine::Ref<audio::AudioSource> move_1;           // train 1's running sound
        engine::Ref<audio::AudioSource> move_2;           // train 2's running sound
        engine::Ref<audio::AudioSource> braking_starting; // train 1's braking-and-starting sound
    };

    static constexpr const char* kMoveSound = "Sounds/Move";
    static constexpr const char* kBrakingSound = "Sounds/Braking_starting";
    static constexpr float kTrain1GoneZ = 1550.0f;  // train 1 is removed beyond this z
    static constexpr float kTrain2GoneZ = 260.0f;   // train 2 is removed short of this z
    static constexpr float kIntroStandTime = 13.0f; // the intro train waits this long at the platform
    static constexpr float kIntroBrakingClipAt =
        19.0f;                                     // where in the braking clip the intro starts (stopped)
    static constexpr float kRunningFadeIn = 0.25f; // volume per second
    static constexpr float kRunningFadeOut = 0.25f;
    static constexpr float kBrakingFadeIn = 0.5f;

    // ---- set by the scene --------------------------------------------------------------------
    engine::Template Train_model;           // the train, made anew for every run
    GameObjectRef train_spawn_point_1;      // where train 1 is made (its rotation points it to +z)
    GameObjectRef train_spawn_point_2;      // where train 2 is made (pointing to -z)
    GameObjectRef train_spawn_point_intro;  // the intro train's place at the platform
    float train_station_slowing_Z = 900.0f; // train 1 starts braking past this z
    float train_station_finish_Z = 1046.0f; // and stops here
    float speed_train = 25.0f;              // train 1's speed; before the first frame, the cruising speed
    float station_time = 14.0f;             // how long train 1 stands at the station
    float min_time_train_spawn = 0.0f;      // the random wait between runs, seconds
    float max_time_train_spawn = 0.0f;

    // ---- state -------------------------------------------------------------------------------
    TrainSounds trainSounds;
    GameObjectRef train3D_1; // the live train 1, or none
    GameObjectRef train3D_2; // the live train 2, or none
    bool train_1_active = false;
    bool train_2_active = false;
    bool train_intro_active = false; // the intro run has not been completed yet
    bool train_intro_begin = false;  // the intro run has been asked for
    bool check_dist = false;         // the last braking stretch has taken its start values
    bool stop_train = false;         // train 1 has stopped at the station in this run
    bool on_brakesound = false;      // the braking sound has been started in this run
    float r_timer_train1 = 0.0f;     // countdown to the next train 1 (the scene's value before the first run)
    float r_timer_train2 = 0.0f;     // countdown to the next train 2
    float braking_distance = 0.0f;   // finish z - slowing z
    float braking_distance2 = 0.0f;  // braking_distance * 0.1 / 100: the last stretch, as a share of it
    float initial_speed = 0.0f;      // the cruising speed
    float twostep_braking_dist = 0.0f;
    float twostep_speed_train = 0.0f;
    float station_timer = 0.0f; // standing time left

    void Intro_train(); // the scene's event that starts the intro run

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Intro_train_finish();
    void IntroRun(float dt);
    void Train1(float dt);
    void Train2(float dt);
    void Departure(float dt);
    void Braking(float dt);
    void EndTrain1(); // train 1 is past the end of the line
    engine::GameObject* MakeTrain(const GameObjectRef& point, const char* name);
    void RemoveTrain(GameObjectRef& train);
    float DrawWait() const;
};
