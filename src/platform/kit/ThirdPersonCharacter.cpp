#include "platform/kit/ThirdPersonCharacter.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace kit
{

namespace
{
// The humanoid locomotion's gait: "Forward" 0.5 walks at 1.5 m/s, 1 runs at 4.5 m/s.
constexpr float kWalkSpeed = 1.5f;
constexpr float kRunSpeed = 4.5f;
} // namespace

float ForwardForSpeed(float v)
{
    if (v <= kWalkSpeed) return std::max(0.0f, v) / kWalkSpeed * 0.5f;
    return std::min(1.0f, 0.5f + (v - kWalkSpeed) / (kRunSpeed - kWalkSpeed) * 0.5f);
}

void ThirdPersonCharacter::Start()
{
    animator_ = gameObject().getComponent<anim::Animator>();
    // the body is carried by whoever calls Move; the animation must not push it as well
    if (animator_) animator_->setApplyRootMotion(false);
    lastPosition_ = transform().position();
    havePosition_ = true;
}

void ThirdPersonCharacter::Move(engine::Vector3 move, bool, bool)
{
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 here = transform().position();
    float speed = 0.0f;
    if (havePosition_ && dt > 0.0f)
    {
        const engine::Vector3 d = here - lastPosition_;
        speed = std::sqrt(d.x * d.x + d.z * d.z) / dt;
        if (speed > 2.0f * kRunSpeed) speed = 0.0f; // a jump in place (a warp), not a stride
    }
    lastPosition_ = here;
    havePosition_ = true;

    move.y = 0.0f;
    float turn = 0.0f;
    if (engine::Magnitude(move) > 1e-3f)
    {
        const engine::Vector3 local = transform().inverseTransformDirection(move);
        turn = std::atan2(local.x, local.z);
    }
    forward_ = ForwardForSpeed(speed);
    const float turnSpeed = stationaryTurnSpeed + (movingTurnSpeed - stationaryTurnSpeed) * forward_;
    const float step = turn * engine::kRad2Deg;
    const float limit = turnSpeed * std::fabs(turn) * dt;
    transform().rotate({0.0f, std::clamp(step, -limit, limit), 0.0f});

    if (anim::Animator* a = animator_.get(); a && a->enabled())
    {
        a->SetFloat("Forward", forward_, animationDamping, dt);
        a->SetFloat("Turn", turn, animationDamping, dt);
    }
}

} // namespace kit
