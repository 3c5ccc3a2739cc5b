/*
 * Each LateUpdate turns drags and the right stick into two orbit angles, eases a pivot towards a
 * point above the target and places the camera behind that pivot, as far back as the cast allows.
 * snap_ is a one-shot request, raised by a new target, by snap() or on enabling; the next
 * LateUpdate with a target uses it to skip the easing and then clears it.
 */
#include "platform/kit/ThirdPersonCamera.h"

#include "platform/kit/CameraCollision.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace kit
{

float ThirdPersonCamera::lookSensitivity = 1.0f;
bool ThirdPersonCamera::lookInverted = false;

void ThirdPersonCamera::setTarget(engine::GameObject* t)
{
    // Handing in the same target again keeps the easing going instead of making the camera jump.
    if (t != target_.get()) snap_ = true;
    target_ = t;
}

void ThirdPersonCamera::setOrbit(float horizontal, float vertical)
{
    horizontalAngle = engine::Repeat(horizontal, 360.0f);
    verticalAngle = std::clamp(vertical, minVertical, maxVertical);
}

void ThirdPersonCamera::snap()
{
    snap_ = true;
}

void ThirdPersonCamera::OnEnable()
{
    snap_ = true;
}

void ThirdPersonCamera::readDrag(float dt)
{
    using ui::Input;
    // Dividing by the width makes a full-width swipe turn dragDegreesPerScreen at sensitivity 1 on
    // any resolution; the max avoids a division by zero.
    const float perPixel = dragDegreesPerScreen * lookSensitivity / std::max(1, ui::Screen::width());
    const float up = lookInverted ? -1.0f : 1.0f;
    const ui::Touch* finger = Input::findTouch(dragFinger_);
    // One finger keeps the camera until it lifts, is cancelled or moves over the UI, so a second
    // touch can't pull the view about.
    if (!finger || finger->overUI || finger->phase == ui::TouchPhase::Ended ||
        finger->phase == ui::TouchPhase::Canceled)
    {
        // the first touch on the free screen takes over the camera
        dragFinger_ = -1000;
        finger = nullptr;
        for (const ui::Touch& t : Input::touches())
            if (!t.overUI && t.phase != ui::TouchPhase::Ended && t.phase != ui::TouchPhase::Canceled)
            {
                dragFinger_ = t.fingerId;
                finger = &t;
                break;
            }
    }
    if (finger && finger->phase == ui::TouchPhase::Moved)
    {
        horizontalAngle += finger->deltaPosition.x * perPixel;
        verticalAngle -= finger->deltaPosition.y * perPixel * up;
    }
    if (Input::gamepadCount() > 0)
    {
        const float x = Input::gamepadAxis(ui::PadAxis::RightX);
        const float y = Input::gamepadAxis(ui::PadAxis::RightY);
        // Small deflections are ignored so a resting stick doesn't drift. The stick gives a rate
        // and needs dt; a drag is already a distance.
        if (std::fabs(x) > 0.15f) horizontalAngle += x * padDegreesPerSecond * lookSensitivity * dt;
        if (std::fabs(y) > 0.15f) verticalAngle += y * padDegreesPerSecond * lookSensitivity * 0.6f * up * dt;
    }
    horizontalAngle = engine::Repeat(horizontalAngle, 360.0f);
    verticalAngle = std::clamp(verticalAngle, minVertical, maxVertical);
}

void ThirdPersonCamera::LateUpdate()
{
    engine::GameObject* t = target_.get();
    if (!t) return;
    const float dt = engine::Time::deltaTime();
    readDrag(dt);
    const engine::Vector3 wanted = t->transform().position() + engine::Vector3(0, pivotHeight, 0);
    // The exponential eases at the same pace at any frame rate: with followRate 10 and dt 0.1 it
    // closes about 63% of the gap.
    if (snap_)
        pivot_ = wanted;
    else
        pivot_ = engine::Lerp(pivot_, wanted, 1.0f - std::exp(-followRate * dt));
    snap_ = false;
    // The pivot stays under a roof or a ceiling above the target: from there the cast back keeps
    // the camera on the target's side of it, as it does with walls.
    const engine::Vector3 chest = t->transform().position() + engine::Vector3(0, kCeilingProbeFrom, 0);
    // The ceiling limit works on a copy, so pivot_ keeps easing undisturbed.
    engine::Vector3 pivot = pivot_;
    if (pivot.y > chest.y)
    {
        const float headroom =
            FreeDistance(chest, engine::Vector3(0, 1, 0), pivot.y - chest.y, wallMargin, obstacleMask);
        pivot.y = chest.y + headroom;
    }
    const engine::Quaternion rot = engine::Euler(verticalAngle, horizontalAngle, 0.0f);
    const engine::Vector3 back = rot * engine::Vector3(0, 0, -1);
    const float free = FreeDistance(pivot, back, distance, wallMargin, obstacleMask);
    transform().setPositionAndRotation(pivot + back * free, rot);
}

} // namespace kit
