#include "world/Train_controller.h"

#include "world/Train_death_collider.h"

#include "state/SavedKeys.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

#include <cmath>

namespace
{
audio::AudioSource* SoundOn(engine::GameObject& train, const char* path)
{
    engine::Transform* t = train.transform().find(path);
    return t ? t->gameObject().getComponent<audio::AudioSource>() : nullptr;
}

void SetVolume(const engine::Ref<audio::AudioSource>& source, float v)
{
    if (audio::AudioSource* s = source.get()) s->setVolume(v);
}

// Moves the volume toward v by at most rate per second, landing on v when closer than a step.
void FadeToward(const engine::Ref<audio::AudioSource>& source, float v, float rate, float dt)
{
    audio::AudioSource* s = source.get();
    if (!s) return;
    const float now = s->volume(), step = rate * dt;
    if (std::abs(v - now) <= step)
        s->setVolume(v);
    else
        s->setVolume(now + (v > now ? step : -step));
}

// A train runs along its own forward axis.
void Run(engine::GameObject* train, float speed, float dt)
{
    if (train) train->transform().translate({0.0f, 0.0f, speed * dt});
}

float Z(const engine::Ref<engine::GameObject>& train)
{
    return train ? train->transform().position().z : 0.0f;
}
} // namespace

void Train_controller::Awake()
{
    Expose("Intro_train", &Train_controller::Intro_train);
}

void Train_controller::Start()
{
    train_intro_active = !engine::PlayerPrefs::HasKey(keys::train_intro);
    braking_distance = train_station_finish_Z - train_station_slowing_Z;
    braking_distance2 = braking_distance * 0.1f / 100.0f;
    initial_speed = speed_train;
}

void Train_controller::Intro_train()
{
    train_intro_begin = true;
}

void Train_controller::Intro_train_finish()
{
    train_intro_active = false;
    train_intro_begin = false;
    engine::PlayerPrefs::SetInt(keys::train_intro, 1);
    r_timer_train1 = DrawWait();
    r_timer_train2 = DrawWait();
}

float Train_controller::DrawWait() const
{
    return engine::Random::Range(min_time_train_spawn, max_time_train_spawn);
}

engine::GameObject* Train_controller::MakeTrain(const GameObjectRef& point, const char* name)
{
    engine::GameObject* at = point.get();
    if (!at || !Train_model) return nullptr;
    engine::GameObject* train =
        engine::Instantiate(Train_model, at->transform().position(), at->transform().rotation());
    // named after the field that holds it, so a script finds each live train
    if (train) train->setName(name);
    return train;
}

void Train_controller::RemoveTrain(GameObjectRef& train)
{
    engine::GameObject* t = train.get();
    train = nullptr;
    if (!t) return;
    // A train that has just run the player over at the very end of the line stays (standing) until
    // its death sequence has started: removed at once, it would take that sequence with it and
    // leave the player lying on the track for good.
    const auto* death = t->getComponent<Train_death_collider>();
    engine::Destroy(t, death && death->DeathPending() ? Train_death_collider::kDeathDelay : 0.0f);
}

void Train_controller::Update()
{
    const float dt = engine::Time::deltaTime();
    if (train_intro_active && train_intro_begin) IntroRun(dt);
    if (train_intro_active) return; // while the intro waits or runs, no regular train goes
    Train1(dt);
    Train2(dt);
}

void Train_controller::IntroRun(float dt)
{
    if (!train3D_1)
    {
        engine::GameObject* train = MakeTrain(train_spawn_point_intro, "train3D_1");
        if (!train) return;
        train3D_1 = train;
        trainSounds.move_1 = SoundOn(*train, kMoveSound);
        trainSounds.braking_starting = SoundOn(*train, kBrakingSound);
        SetVolume(trainSounds.move_1, 0.0f);
        SetVolume(trainSounds.braking_starting, 1.0f);
        speed_train = 0.0f;
        train_1_active = true;
        station_timer = kIntroStandTime;
        return;
    }
    Run(train3D_1.get(), speed_train, dt);
    if (!on_brakesound)
    {
        // the intro train has already stopped: its clip goes on from the stop
        if (audio::AudioSource* s = trainSounds.braking_starting.get())
        {
            s->setTime(kIntroBrakingClipAt);
            s->play();
        }
        on_brakesound = true;
    }
    Departure(dt);
    if (Z(train3D_1) > kTrain1GoneZ)
    {
        EndTrain1();
        Intro_train_finish();
        station_timer = 0.0f;
        r_timer_train1 = DrawWait();
    }
}

void Train_controller::EndTrain1()
{
    stop_train = false;
    on_brakesound = false;
    check_dist = false;
    train_1_active = false;
    RemoveTrain(train3D_1);
}

void Train_controller::Train1(float dt)
{
    if (!train3D_1)
    {
        r_timer_train1 -= dt;
        if (r_timer_train1 > 0.0f) return;
        engine::GameObject* train = MakeTrain(train_spawn_point_1, "train3D_1");
        if (!train) return;
        train3D_1 = train;
        trainSounds.move_1 = SoundOn(*train, kMoveSound);
        trainSounds.braking_starting = SoundOn(*train, kBrakingSound);
        SetVolume(trainSounds.move_1, 1.0f);
        SetVolume(trainSounds.braking_starting, 0.0f);
        train_1_active = true; // the speed stays: the cruising speed the last run pulled out to
        return;
    }
    Run(train3D_1.get(), speed_train, dt);
    const float z = Z(train3D_1);
    if (!stop_train && z > train_station_slowing_Z)
        Braking(dt);
    else if (z >= train_station_finish_Z - 1.0f)
    {
        Departure(dt);
        if (z > kTrain1GoneZ)
        {
            EndTrain1();
            station_timer = 0.0f;
            r_timer_train1 = DrawWait();
        }
    }
}

void Train_controller::Departure(float dt)
{
    if (station_timer > 0.0f)
        station_timer -= dt;
    else if (speed_train < initial_speed)
        // once a frame, as the pull-out has always been: quicker at higher frame rates
        speed_train += speed_train / initial_speed / 10.0f + dt / 3.0f;
    else
    {
        speed_train = initial_speed;
        FadeToward(trainSounds.move_1, 1.0f, kRunningFadeIn, dt);
    }
}

void Train_controller::Braking(float dt)
{
    const float d = train_station_finish_Z - Z(train3D_1);
    if (!on_brakesound)
    {
        if (audio::AudioSource* s = trainSounds.braking_starting.get())
        {
            s->stop(); // from the start of the clip
            s->play();
        }
        on_brakesound = true;
    }
    FadeToward(trainSounds.move_1, 0.0f, kRunningFadeOut, dt);
    FadeToward(trainSounds.braking_starting, 1.0f, kBrakingFadeIn, dt);
    if (speed_train > 0.1f)
    {
        // the speed falls with the distance left down to 40 % of cruising, then holds
        if (speed_train / initial_speed > 0.4f) speed_train = initial_speed * d / braking_distance;
        // the last stretch: from the speed it had there, down with the distance left
        if (d / braking_distance <= braking_distance2)
        {
            if (!check_dist)
            {
                twostep_speed_train = speed_train;
                twostep_braking_dist = d;
                check_dist = true;
            }
            speed_train = twostep_speed_train * (d - dt) / twostep_braking_dist;
        }
    }
    else
    {
        speed_train = 0.0f;
        stop_train = true;
        station_timer = station_time;
    }
}

void Train_controller::Train2(float dt)
{
    if (!train3D_2)
    {
        r_timer_train2 -= dt;
        if (r_timer_train2 > 0.0f) return;
        engine::GameObject* train = MakeTrain(train_spawn_point_2, "train3D_2");
        if (!train) return;
        train3D_2 = train;
        trainSounds.move_2 = SoundOn(*train, kMoveSound);
        train_2_active = true;
        return;
    }
    Run(train3D_2.get(), initial_speed, dt); // train 2 never brakes
    if (Z(train3D_2) < kTrain2GoneZ)
    {
        train_2_active = false;
        r_timer_train2 = DrawWait();
        RemoveTrain(train3D_2);
    }
}
