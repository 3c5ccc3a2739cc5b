#include "player/Nitro.h"

#include "state/SavedKeys.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/kit/CarController.h"

// The process-wide values of Nitro are defined and registered with the others in state/Shared.cpp.

void Nitro::Awake()
{
    Expose("Nitro_begin", &Nitro::Nitro_begin);
}

void Nitro::Start()
{
    nitro_unlocked = engine::PlayerPrefs::HasKey(keys::nitro_unlocked);
    nitro_timer = 0.0f;
    nitro_reload_curtimer = nitro_reload_maxtimer; // fully charged
    Effects(false);
}

kit::CarController* Nitro::controller()
{
    if (!car) car = gameObject().getComponent<kit::CarController>();
    return car.get();
}

void Nitro::Nitro_begin()
{
    // A second press while a boost or its recharge runs (a key, a script) would remember the
    // boosted settings as the car's own and leave the car tripled for good: it waits instead.
    if (nitro || !nitro_unlocked) return;
    nitro = true;
    if (kit::CarController* c = controller())
    {
        carPowerSaveFloat = c->enginePower;
        carSpeedSaveFloat = c->maxForwardSpeed;
        c->enginePower = carPowerSaveFloat * kPowerFactor;
        c->maxForwardSpeed = carSpeedSaveFloat * kSpeedFactor;
    }
    nitro_timer = nitro_maxtimer;
    Effects(true);
    if (audio::AudioSource* s = nitro_sound.get()) s->play();
}

void Nitro::Restore()
{
    if (kit::CarController* c = controller())
    {
        c->enginePower = carPowerSaveFloat;
        c->maxForwardSpeed = carSpeedSaveFloat;
    }
}

void Nitro::ScaleBar(float fraction)
{
    if (engine::GameObject* line = nitro_panel_line.get())
    {
        engine::Vector3 s = line->transform().localScale();
        s.x = engine::Clamp01(fraction); // a last frame's overshoot never draws past the ends
        line->transform().setLocalScale(s);
    }
}

void Nitro::Effects(bool on)
{
    engine::SetActive(nitro_effect_1, on);
    engine::SetActive(nitro_effect_2, on);
}

void Nitro::Update()
{
    if (!nitro_unlocked)
    {
        engine::SetActive(nitro_button, false);
        engine::SetActive(nitro_panel, false);
        return;
    }
    engine::SetActive(nitro_button, !nitro);
    engine::SetActive(nitro_panel, nitro);

    const float dt = engine::Time::deltaTime();
    if (nitro_timer > 0.0f)
    {
        nitro_timer -= dt;
        ScaleBar(nitro_maxtimer > 0.0f ? nitro_timer / nitro_maxtimer : 0.0f);
        if (nitro_timer < kEndMargin)
        {
            nitro_reload_curtimer = 0.0f;
            Restore();
            Effects(false);
            if (audio::AudioSource* s = nitro_sound.get()) s->stop();
        }
    }
    if (nitro_reload_curtimer <= nitro_reload_maxtimer)
    {
        nitro_reload_curtimer += dt;
        ScaleBar(nitro_reload_maxtimer > 0.0f ? nitro_reload_curtimer / nitro_reload_maxtimer : 1.0f);
        if (nitro_reload_curtimer > nitro_reload_maxtimer - kEndMargin) nitro = false;
    }
}
