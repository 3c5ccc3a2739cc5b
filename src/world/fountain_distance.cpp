/*
 * Polls the camera's distance in an endless routine and starts or stops the particle system on
 * this object to match.
 */
#include "world/fountain_distance.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/ParticleSystem.h"

void fountain_distance::Awake()
{
    RegisterRoutine("Check_player_distance", &fountain_distance::Check_player_distance);
}

void fountain_distance::Start()
{
    particleObject = gameObject().getComponent<render::ParticleSystem>();
    StartRoutine("Check_player_distance");
}

engine::Routine fountain_distance::Check_player_distance()
{
    for (;;)
    {
        // The wait comes first, so the spray keeps its initial state for the first interval.
        co_await engine::WaitSeconds(kCheckInterval);
        check();
    }
}

void fountain_distance::check()
{
    render::ParticleSystem* spray = particleObject.get();
    engine::GameObject* cam = main_camera.get();
    if (!spray || !cam) return;
    // The isPlaying tests make play and stop act on a change only, not on every check.
    if (engine::Distance(transform().position(), cam->transform().position()) < kReach)
    {
        if (!spray->isPlaying()) spray->play();
    }
    else if (spray->isPlaying())
        spray->stop();
}
