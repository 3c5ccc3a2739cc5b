// A ragdoll on the root of a bone hierarchy: each bone gets a rigid body, a capsule and a joint to
// its parent bone. It stays inert until it is switched on: the bones follow the animation and their
// bodies, colliders and joints stay switched off, out of the physics world, so a crowd of living
// people costs the physics nothing. Switched on, the bodies take the bones' poses of that moment,
// fall freely and collide; the joints keep the angles of the bones as they were added (the rest
// pose) as their zero, whatever pose the body is in when it falls.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <vector>

namespace physics
{

class Rigidbody;
class CapsuleCollider;
class CharacterJoint;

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
    void setRagdollActive(bool on);              // on: bodies dynamic and in the world, colliders on
    bool ragdollActive() const { return active_; }
    std::vector<Rigidbody*> bodies() const; // the bone bodies (switched off while inert)

private:
    std::vector<engine::Ref<Rigidbody>> bodies_;
    std::vector<engine::Ref<CapsuleCollider>> colliders_;
    std::vector<engine::Ref<CharacterJoint>> joints_;
    bool active_ = false;
};

} // namespace physics
