/*
 * Builds a ragdoll bone by bone and switches it on or off as a whole. addBone gives a bone a body,
 * a capsule and, if its parent already has a body, a joint, and keeps each in a list that
 * setRagdollActive later walks. Both go by active_, so a bone added to a live ragdoll starts live.
 */
#include "platform/physics/Internal.h"

#include <cmath>

namespace physics
{

Rigidbody* Ragdoll::addBone(const RagdollBone& spec)
{
    if (!spec.bone) return nullptr;
    engine::GameObject& o = *spec.bone;
    auto* rb = o.getComponent<Rigidbody>();
    if (!rb) rb = o.addComponent<Rigidbody>();
    rb->setMass(spec.mass);
    rb->setKinematic(!active_);

    auto* capsule = o.addComponent<CapsuleCollider>();
    const engine::Vector3 axis =
        glm::length(spec.axis) > 1e-6f ? glm::normalize(spec.axis) : engine::Vector3(0, 1, 0);
    const engine::Vector3 a = glm::abs(axis);
    // The largest part of the axis picks the capsule's direction: (0.2, 0.9, 0.1) gives 1, the y
    // axis.
    capsule->setDirection(a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2));
    capsule->setRadius(spec.radius);
    capsule->setHeight(std::max(spec.length, 2.0f * spec.radius));
    // A length of 0.4 along y centres the capsule at (0, 0.2, 0), so it starts at the bone's
    // origin.
    capsule->setCenter(axis * (spec.length * 0.5f));
    capsule->setEnabled(active_);

    if (spec.parent)
        if (auto* parentBody = spec.parent->getComponent<Rigidbody>())
        {
            auto* joint = o.addComponent<CharacterJoint>();
            joint->setConnectedBody(parentBody);
            joint->setAxis(axis);
            joint->setSwingLimit(spec.swing);
            joint->setTwistLimit(spec.twist);
            joint->fixFrame(); // the pose now, with the bones as built, is the joint's zero
            joint->setEnabled(active_);
            joints_.push_back(joint);
        }
    rb->setEnabled(active_);
    bodies_.push_back(rb);
    colliders_.push_back(capsule);
    return rb;
}

void Ragdoll::setRagdollActive(bool on)
{
    active_ = on;
    // the bodies first, so that each collider switched on after them lands on its own bone's body
    for (auto& rb : bodies_)
        if (rb)
        {
            rb->setKinematic(!on);
            rb->setEnabled(on);
        }
    for (auto& c : colliders_)
        if (c) c->setEnabled(on);
    // Joints go last, once the bodies they tie together have been switched.
    for (auto& j : joints_)
        if (j) j->setEnabled(on);
}

std::vector<Rigidbody*> Ragdoll::bodies() const
{
    std::vector<Rigidbody*> out;
    for (auto& rb : bodies_)
        if (rb) out.push_back(rb.get());
    return out;
}

} // namespace physics
