// What a collision callback receives: the other collider, its object and body, the velocity the
// other body had just before the contact began, and where they touch.
#pragma once

#include "platform/engine/Math.h"

#include <array>

namespace engine
{
class GameObject;
class Transform;
} // namespace engine

namespace physics
{

class Collider;
class Rigidbody;

struct ContactPoint
{
    engine::Vector3 point{0.0f};  // world, on the other collider's surface
    engine::Vector3 normal{0.0f}; // world, from the other collider toward ours
    float separation = 0.0f;      // negative while they overlap
};

struct Collision
{
    Collider* collider = nullptr;             // the other collider
    Rigidbody* rigidbody = nullptr;           // the other body, or null for a static collider
    engine::GameObject* gameObject = nullptr; // the other body's object, else the collider's
    engine::Vector3 velocity{0.0f};           // the other body's velocity just before the contact
    engine::Vector3 relativeVelocity{0.0f};   // the other's velocity minus ours, before the contact
    std::array<ContactPoint, 4> contacts{};
    int contactCount = 0;

    engine::Transform& transform() const; // the other object's transform
};

} // namespace physics
