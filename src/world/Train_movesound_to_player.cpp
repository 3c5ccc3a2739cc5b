#include "world/Train_movesound_to_player.h"

#include "garage/Garage_controller.h"

#include "platform/engine/Application.h"
#include "platform/engine/Transform.h"

void Train_movesound_to_player::Awake()
{
    RegisterRoutine("SoundPosition", &Train_movesound_to_player::SoundPosition);
}

void Train_movesound_to_player::Start()
{
    cam = engine::Find("Main Camera");
    MainGarage = engine::Find("Garage_controller");
    StartRoutine("SoundPosition");
}

bool Train_movesound_to_player::garageOpen() const
{
    const auto* garage = MainGarage ? MainGarage->getComponent<Garage_controller>() : nullptr;
    return garage && garage->garage_active;
}

engine::Routine Train_movesound_to_player::SoundPosition()
{
    for (;;)
    {
        co_await engine::WaitSeconds(kPeriod);
        if (garageOpen()) continue; // the garage screen is up: the sound stays where it was
        // a train made while the garage screen was up found no active camera: look again
        if (!cam) cam = engine::Find("Main Camera");
        if (!cam) continue;
        engine::Transform& t = transform();
        engine::Vector3 at = t.position();
        at.z = cam->transform().position().z;
        t.setPosition(at);
        const float along = t.localPosition().z;
        if (along > kAhead)
            t.setLocalPosition({0.0f, 0.0f, kAhead});
        else if (along < kBehind)
            t.setLocalPosition({0.0f, 0.0f, kBehind});
    }
}
