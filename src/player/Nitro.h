// The car's nitro boost. Once every secret pack has been found the nitro button shows on the
// in-car controls; a press triples the engine's power and lifts the top speed by 30 % for the
// boost's length, with flames at the exhaust, speed streaks and a whoosh. The bar panel then
// shows the boost running out and the recharge filling up; the button comes back just before
// the bar is full.
#pragma once

#include "platform/engine/Component.h"
#include "state/Shared.h"

namespace audio
{
class AudioSource;
}
namespace kit
{
class CarController;
}

// Its process-wide value nitro_unlocked comes from shared::Nitro.
class Nitro : public engine::Component, public shared::Nitro
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;

    static constexpr float kPowerFactor = 3.0f; // engine power during a boost
    static constexpr float kSpeedFactor = 1.3f; // forward speed limit during a boost
    static constexpr float kEndMargin = 0.5f;   // the boost ends, and the button returns, this early

    bool nitro = false;                  // a boost is running or recharging; the button is hidden
    float nitro_timer = 0.0f;            // boost time left, seconds
    float nitro_maxtimer = 6.5f;         // boost length (the scene sets it)
    float nitro_reload_curtimer = 0.0f;  // recharge progress, seconds
    float nitro_reload_maxtimer = 25.0f; // recharge length (the scene sets it)
    float carPowerSaveFloat = 0.0f;      // the car's engine power before the boost
    float carSpeedSaveFloat = 0.0f;      // the car's forward speed limit before the boost
    GameObjectRef nitro_button;          // the nitro button
    GameObjectRef nitro_panel;           // the bar panel shown instead of the button
    GameObjectRef nitro_panel_line;      // the bar; its horizontal scale shows the fraction
    GameObjectRef nitro_effect_1;        // flames at the exhaust
    GameObjectRef nitro_effect_2;        // speed streaks along the car
    engine::Ref<audio::AudioSource> nitro_sound;
    engine::Ref<kit::CarController> car; // the kit's car controller beside it; found when not set

    void Awake() override;
    void Start() override;
    void Update() override;

    void Nitro_begin(); // the nitro button

private:
    kit::CarController* controller();
    void Restore();
    void ScaleBar(float fraction);
    void Effects(bool on);
};
