/*
 * Keeps a pickup at this point with two routines that hand over through new_spawn.
 * Check_for_new_spawn polls for a missing pickup, raises the flag and starts Count_to_respawn,
 * which adds up frame time, spawns and lowers the flag. While the flag is up the poll starts no
 * second count.
 */
#include "world/MoneySpawnPoint.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

void MoneySpawnPoint::Awake()
{
    RegisterRoutine("Check_for_new_spawn", &MoneySpawnPoint::Check_for_new_spawn);
    RegisterRoutine("Count_to_respawn", &MoneySpawnPoint::Count_to_respawn);
    Spawn();
    new_spawn = false;
    StartRoutine("Check_for_new_spawn");
}

void MoneySpawnPoint::Spawn()
{
    if (!money_pref) return;
    // under the point, so that the town's hierarchy (and a script) finds each pickup by its point
    this_money =
        engine::Instantiate(money_pref, transform().position(), transform().rotation(), &transform());
}

engine::Routine MoneySpawnPoint::Check_for_new_spawn()
{
    for (;;)
    {
        co_await engine::WaitSeconds(static_cast<float>(engine::Random::Range(6, 11))); // 6..10 s
        if (!new_spawn && !this_money)
        {
            new_spawn = true;
            // The random head start sets the wait: 0 leaves 120 s to count, 99 leaves 21 s.
            new_spawn_timer = static_cast<float>(engine::Random::Range(0, 100)); // 0..99
            StartRoutine("Count_to_respawn");
        }
    }
}

engine::Routine MoneySpawnPoint::Count_to_respawn()
{
    while (new_spawn)
    {
        co_await engine::NextFrame();
        // The flag may have been lowered during the wait for the frame, so it is read again before
        // any time is added.
        if (!new_spawn) break;
        new_spawn_timer += engine::Time::deltaTime();
        if (new_spawn_timer >= kRespawnAt)
        {
            Spawn();
            new_spawn = false;
        }
    }
}
