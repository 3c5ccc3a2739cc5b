/*
 * Rewrites an icon's local rotation every frame from an angle of the main camera or of the icon's
 * parent. The two camera followers look the camera up once in Start and leave the icon as it is
 * while that reference is empty. The angles read are local ones, so a turn further up the
 * hierarchy is not counted.
 */
#include "ui/minimap_sprite_rotation.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"

namespace
{
engine::Vector3 ParentAngles(const engine::Component& c)
{
    const engine::Transform* parent = c.transform().parent();
    return parent ? parent->localEulerAngles() : engine::Vector3(0.0f);
}
} // namespace

void minimap_sprite_rotation::Start()
{
    main_camera = engine::Find("Main Camera");
}

void minimap_sprite_rotation::Update()
{
    engine::GameObject* cam = main_camera.get();
    if (!cam) return;
    main_camera_rotation = cam->transform().localEulerAngles();
    transform().setLocalEulerAngles({0.0f, 0.0f, main_camera_rotation.y});
}

void minimap_sprite_rotation2::Start()
{
    main_camera = engine::Find("Main Camera");
}

void minimap_sprite_rotation2::Update()
{
    engine::GameObject* cam = main_camera.get();
    if (!cam) return;
    main_camera_rotation = cam->transform().localEulerAngles();
    thisParenRotation = ParentAngles(*this);
    Camera_Y = main_camera_rotation.y;
    Parent_X = thisParenRotation.x;
    transform().setLocalEulerAngles({90.0f, 0.0f, -main_camera_rotation.y});
}

engine::Vector3 minimap_sprite_rotation3::TurnFor(const engine::Vector3& parentAngles)
{
    const float p = parentAngles.x;
    // The two results mirror each other: a pitch of 30 gives 120 at yaw 90 and -120 at yaw 270. A
    // yaw of exactly 180 takes the second.
    if (parentAngles.y < 180.0f) return {0.0f, p + 90.0f, 0.0f};
    return {0.0f, -90.0f - p, 0.0f};
}

void minimap_sprite_rotation3::Update()
{
    thisParenRotation = ParentAngles(*this);
    Parent_Y = thisParenRotation.y;
    transform().setLocalEulerAngles(TurnFor(thisParenRotation));
}
