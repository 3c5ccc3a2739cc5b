/*
 * Works out the train's speed from how far it moved since the last frame and, when that is deadly
 * while the trigger flag is set, starts the player's death once. The trigger callbacks only keep
 * the flag; Update decides, calls the town controller for the pose and starts the Death_delay
 * routine, which sets player_death later. Train_controller asks DeathPending before it removes a
 * train, so the routine has time to finish.
 */
#include "world/Train_death_collider.h"

#include "core/Game_controller.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"

#include <cstdio>

void Train_death_collider::Awake()
{
    RegisterRoutine("Death_delay", &Train_death_collider::Death_delay);
}

void Train_death_collider::Start()
{
    GameController = engine::Find("Game_controller");
}

void Train_death_collider::OnTriggerStay(physics::Collider& other)
{
    if (other.gameObject().compareTag("Player")) train_trigger = true;
}

void Train_death_collider::OnTriggerExit(physics::Collider& other)
{
    if (other.gameObject().compareTag("Player")) train_trigger = false;
}

void Train_death_collider::Update()
{
    if (this_train_player_death) return;
    const engine::Vector3 now = transform().position();
    const float dt = engine::Time::deltaTime();
    if (!measured_)
    {
        // the train's first frame has no earlier place: it counts as standing
        my_speed = 0.0f;
        measured_ = true;
    }
    else if (dt > 0.0f)
        my_speed = engine::Distance(now, lastPosition) / dt;
    // a paused frame keeps the last speed: nothing moved, and there is no time to divide by
    lastPosition = now;

    // Exactly 4 m/s does not kill. The flag outlives a stop, so a player still inside when a
    // standing train pulls out is hit once it passes that speed.
    if (my_speed <= kDeadlySpeed || !train_trigger) return;
    Game_controller* town = GameController ? GameController->getComponent<Game_controller>() : nullptr;
    // this_train_player_death is still unset here, so the next frame tries again.
    if (!town) return;
    char line[96];
    std::snprintf(line, sizeof line, "train: %s ran the player over at %.2f m/s", gameObject().name().c_str(),
                  my_speed);
    engine::Debug::Log(line);
    town->Death_animation_player_with_big_collider();
    StartRoutine("Death_delay");
    this_train_player_death = true;
}

engine::Routine Train_death_collider::Death_delay()
{
    co_await engine::WaitSeconds(kDeathDelay);
    if (GameController)
        if (auto* town = GameController->getComponent<Game_controller>()) town->player_death = true;
}
