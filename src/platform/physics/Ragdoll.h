// A ragdoll on the root of a bone hierarchy: each bone gets a rigid body, a capsule and a joint to
// its parent bone. It stays inert (kinematic bodies that follow the animation, colliders off)
// until it is switched on; then the bodies fall freely and the colliders collide.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <vector>

namespace physics
{

class Rigidbody;
class CapsuleCollider;

struct RagdollBone
{
    engine::GameObject* bone = nullptr;
    engine::GameObject* parent = nullptr; // the parent bone, null for the pelvis
    float mass = 5.0f;
    float radius = 0.1f;
    float length = 0.4f;                    // capsule end to end along the bone's axis
    engine::Vector3 axis{0.0f, 1.0f, 0.0f}; // the bone's direction, local
    float swing = 40.0f;                    // degrees
    float twist = 20.0f;                    // degrees each way
};

class Ragdoll : public engine::Component
{
public:
    Rigidbody* addBone(const RagdollBone& bone); // parents before children
    void setRagdollActive(bool on);              // on: bodies dynamic, colliders on
    bool ragdollActive() const { return active_; }
    std::vector<Rigidbody*> bodies() const; // the live bone bodies

private:
    std::vector<engine::Ref<Rigidbody>> bodies_;
    std::vector<engine::Ref<CapsuleCollider>> colliders_;
    bool active_ = false;
};

} // namespace physics
