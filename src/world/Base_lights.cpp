#include "world/Base_lights.h"

#include "garage/Garage_controller.h"

#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Environment.h"

void Base_lights::Awake()
{
    Expose("To_Street_Light", &Base_lights::To_Street_Light);
    Expose("To_Interior_Light", &Base_lights::To_Interior_Light);
}

void Base_lights::To_Street_Light()
{
    // a newer change of floor wins: the glide the other way stops, so the light and the volume end
    // at the level of the place the player now stands in rather than of the one just left
    if (to_interior_light) to_interior_light = false, globaltime = 0.0f;
    to_street_light = true;
}

void Base_lights::To_Interior_Light()
{
    if (to_street_light) to_street_light = false, globaltime = 0.0f; // as in To_Street_Light
    to_interior_light = true;
}

bool Base_lights::Glide(float from, float to, float volumeShare)
{
    const float dt = engine::Time::deltaTime();
    globaltime += dt;
    const float t = TimeChange > 0.0f ? engine::Clamp01(globaltime / TimeChange) : 1.0f;
    render::Environment::of(scene()).ambientIntensity = from + (to - from) * t;
    if (garage_controller)
        if (auto* garage = garage_controller->getComponent<Garage_controller>())
            audio::Audio::setMasterVolume(
                engine::MoveTowards(audio::Audio::masterVolume(), garage->sound_volume * volumeShare, dt));
    // the glide ends when its time is up: the blended light need not land on the level exactly,
    // and waiting for that would leave globaltime past TimeChange and block every later glide
    return t >= 1.0f;
}

void Base_lights::Update()
{
    const bool instant = TimeChange <= 0.0f; // no glide time: the level is reached in one frame
    if (to_street_light && (globaltime < TimeChange || instant))
        if (Glide(Global_light_interitor, Global_light_street, 1.0f))
        {
            globaltime = 0.0f;
            to_street_light = false;
        }
    if (to_interior_light && (globaltime < TimeChange || instant))
        if (Glide(Global_light_street, Global_light_interitor, 0.25f))
        {
            globaltime = 0.0f;
            to_interior_light = false;
        }
}
