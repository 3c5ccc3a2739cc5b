// Minimap icon turns. Three small components keep an icon on the round minimap turned the way the
// player reads it: with the main camera's heading (1), lying flat against it (2), or following its
// parent's orientation (3). The town puts the first on the player's arrow and the third on the
// car's icon.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

// The icon turns in the minimap's plane with the camera's heading: local rotation (0, 0, yaw).
class minimap_sprite_rotation : public engine::Component
{
public:
    engine::Ref<engine::GameObject> main_camera; // "Main Camera", found before the first frame
    engine::Vector3 main_camera_rotation{0.0f};  // its local Euler angles, read this frame

    void Start() override;
    void Update() override;
};

// The icon lies flat and turns against the camera's heading: local rotation (90, 0, -yaw).
class minimap_sprite_rotation2 : public engine::Component
{
public:
    engine::Ref<engine::GameObject> main_camera;
    engine::Vector3 main_camera_rotation{0.0f};
    engine::Vector3 thisParenRotation{0.0f}; // the parent's local Euler angles
    float Camera_Y = 0.0f;                   // copy of the camera's yaw
    float Parent_X = 0.0f;                   // copy of the parent's pitch

    void Start() override;
    void Update() override;
};

// The icon follows its parent's pitch p: local rotation (0, p + 90, 0) while the parent's yaw is
// below 180, else (0, -90 - p, 0).
class minimap_sprite_rotation3 : public engine::Component
{
public:
    engine::Vector3 thisParenRotation{0.0f};
    float Parent_Y = 0.0f; // copy of the parent's yaw

    static engine::Vector3 TurnFor(const engine::Vector3& parentAngles); // the icon's local Euler angles
    void Update() override;
};
