/*
 * Each frame moves the holder to the minimap camera, then lets the distance to the target decide
 * whether the arrow shows.
 */
#include "ui/MarkerHolder.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"

#include <cmath>

void MarkerHolder::Start()
{
    if (!miniMapCam) miniMapCam = engine::Find("MinimapView (Camera)");
}

void MarkerHolder::Update()
{
    engine::GameObject* cam = miniMapCam.get();
    engine::GameObject* to = target.get();
    engine::GameObject* arrow = icon.get();
    if (!cam) return;
    const engine::Vector3 at = cam->transform().position();
    transform().setPosition(at);
    if (!to || !to->activeInHierarchy())
    {
        if (arrow && arrow->activeSelf()) arrow->setActive(false);
        return;
    }
    const engine::Vector3 goal = to->transform().position();
    distance1 = engine::Distance(at, goal);
    const bool far = distance1 >= kShowDistance;
    if (arrow && arrow->activeSelf() != far) arrow->setActive(far);
    if (!far) return;
    engine::Vector3 look = goal - at;
    // Height is dropped after measuring, so it counts in distance1 but never tilts the arrow.
    look.y = 0.0f;
    // A target straight above or below gives no ground direction, so the old rotation stays.
    if (std::abs(look.x) + std::abs(look.z) > 1e-4f) transform().setRotation(engine::LookRotation(look));
}
