/*
 * Places the camera relative to the target car once per LateUpdate. The view index picks bonnet,
 * top or one of two trailing views, and only the trailing ones are shortened by FreeDistance. A
 * new target or re-enabling sets snap_, which the next LateUpdate consumes.
 */
#include "platform/kit/CarCamera.h"

#include "platform/kit/CameraCollision.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>

namespace kit
{

void CarCamera::nextView()
{
    viewIndex += 1;
    if (extraViewCount() < viewIndex) viewIndex = 0;
}

void CarCamera::setTarget(engine::GameObject* car)
{
    if (car != target_.get()) snap_ = true;
    target_ = car;
}

void CarCamera::OnEnable()
{
    snap_ = true;
}

void CarCamera::LateUpdate()
{
    place(snap_);
    snap_ = false;
}

void CarCamera::place(bool snap)
{
    engine::GameObject* car = target_.get();
    if (!car) return;
    const engine::Transform& ct = car->transform();
    const engine::Vector3 carPos = ct.position();
    const engine::Vector3 fwd = ct.forward();
    const float carYaw = std::atan2(fwd.x, fwd.z) * engine::kRad2Deg;
    const float dt = engine::Time::deltaTime();
    // The exponential makes the swing independent of frame rate: at 60 fps and a rate of 5 it
    // closes about 8% of the gap per frame. This runs in every view, so returning to the chase
    // view does not start from a stale heading.
    if (snap)
        yaw_ = carYaw;
    else
        yaw_ += engine::DeltaAngle(yaw_, carYaw) * (1.0f - std::exp(-followRate * dt));
    engine::Transform& cam = transform();
    const int view = viewIndex >= 0 && viewIndex <= kExtraViews ? viewIndex : 0;
    const engine::Vector3 pivot = carPos + engine::Vector3(0, 1.3f, 0);
    const engine::Vector3 back = engine::Euler(0.0f, yaw_, 0.0f) * engine::Vector3(0, 0, -1);
    switch (view)
    {
    case 1:
    {
        // on the bonnet, looking down the road
        const engine::Vector3 eye = ct.transformPoint({0.0f, 1.2f, 0.9f});
        cam.setPositionAndRotation(eye, ct.rotation() * engine::Euler(4.0f, 0.0f, 0.0f));
        return;
    }
    case 3:
    {
        const engine::Vector3 eye = carPos + engine::Vector3(0, topHeight, 0) + back * (topHeight * 0.18f);
        // The view is nearly straight down, so the heading serves as the up vector; world up would
        // be almost parallel to the line of sight.
        cam.setPositionAndRotation(eye, engine::LookRotation(carPos - eye, -back));
        return;
    }
    default:
        break;
    }
    const float dist = view == 2 ? farDistance : chaseDistance;
    const float height = view == 2 ? farHeight : chaseHeight;
    // Subtracting the pivot's 1.3 m makes the height count from the car's origin.
    engine::Vector3 offset = back * dist + engine::Vector3(0, height - 1.3f, 0);
    const float len = engine::Magnitude(offset);
    const engine::Vector3 dir = offset / len;
    // a wall behind the car pulls the camera in, never through it
    const float free = FreeDistance(pivot, dir, len, 0.3f, obstacleMask);
    const engine::Vector3 eye = pivot + dir * free;
    const engine::Vector3 look = carPos + engine::Vector3(0, 1.0f, 0) - back * 2.0f;
    cam.setPositionAndRotation(eye, engine::LookRotation(look - eye));
}

} // namespace kit
