// A place in the town where coins appear. It makes one pickup at creation; every 6 to 10 s it
// looks whether that pickup is gone (collected, or it rolled nothing) and then makes a new one
// 21 to 120 s later. It never holds two pickups at once.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"

class MoneySpawnPoint : public engine::Component
{
public:
    static constexpr float kRespawnAt = 120.0f; // the timer starts at 0..99 and spawns on reaching this

    engine::Template money_pref;                // the pickup template (carries moneta)
    engine::Ref<engine::GameObject> this_money; // the pickup made last
    float new_spawn_timer = 0.0f;               // seconds towards the next pickup while one is pending
    bool new_spawn = false;                     // a new pickup is pending

    void Awake() override;

private:
    engine::Routine Check_for_new_spawn();
    // The pending respawn's timer, run with the frames while it is pending: an idle point (most
    // of the town's two hundred) does nothing from frame to frame.
    engine::Routine Count_to_respawn();
    void Spawn();
};
