// A fountain's water runs only while the camera is near: every second it looks how far the
// camera is and starts the spray within 60 m, stops it from 60 m on.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace render
{
class ParticleSystem;
}

class fountain_distance : public engine::Component
{
public:
    static constexpr float kReach = 60.0f;        // metres
    static constexpr float kCheckInterval = 1.0f; // seconds

    engine::Ref<engine::GameObject> main_camera;
    engine::Ref<render::ParticleSystem> particleObject; // found on this object at the start

    void Awake() override;
    void Start() override;
    void check(); // one look

private:
    engine::Routine Check_player_distance();
};
