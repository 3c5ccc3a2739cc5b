// The nitro's speed streaks: thin bright lines rushing back along both sides and over the roof
// of the car, each one coming round again ahead of the car at a new height, so that the car
// seems to tear through the air while the boost lasts.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <vector>

namespace templates
{

class SpeedStreaks : public engine::Component
{
public:
    float rushSpeed = 38.0f; // metres per second backward along the car
    float front = 3.5f;      // local z where a streak comes in
    float back = -7.5f;      // and where it goes

    void Awake() override;
    void Update() override;

private:
    void Reseat(engine::Transform& streak, float z);
    uint32_t seed_ = 0x6d2b79f5u; // its own numbers: the game's seeded sequence stays untouched
};

} // namespace templates
