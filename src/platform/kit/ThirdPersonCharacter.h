// The kit's character locomotion for walkers that something else carries (a navigation agent
// moving the body): Move turns the body toward the wanted direction and sets the animator's
// "Forward" and "Turn" so the gait matches how fast the body really goes, with no root motion of
// its own. Crouch and jump are accepted and ignored (a walker never does either).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/kit/PlayerInputControl.h"

namespace anim
{
class Animator;
}

namespace kit
{

class ThirdPersonCharacter : public engine::Component, public ICharacterMover
{
public:
    float movingTurnSpeed = 360.0f;     // degrees per second per radian of turn, moving at full speed
    float stationaryTurnSpeed = 180.0f; // the same, standing
    float animationDamping = 0.1f;      // seconds for the gait to follow the body's speed

    void Move(engine::Vector3 move, bool crouch, bool jump) override; // world space
    float forwardAmount() const { return forward_; }                  // the gait last set, 0 stands .. 1 runs

    void Start() override;

private:
    engine::Ref<anim::Animator> animator_;
    engine::Vector3 lastPosition_{0.0f};
    bool havePosition_ = false;
    float forward_ = 0.0f;
};

float ForwardForSpeed(float metresPerSecond); // the locomotion's "Forward" that walks or runs at that speed

} // namespace kit
