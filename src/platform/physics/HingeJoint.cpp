/*
 * Keeps the settings of hinges and ragdoll joints and hands them to the world, which owns the
 * Bullet constraints. A new anchor, axis or connected body clears framed_ and, while the joint is
 * enabled, removes and adds it again, so its zero pose is taken afresh. Hinge limits go straight
 * to the existing constraint, while a character joint is re-added for its limits too.
 */
#include "platform/physics/Internal.h"

#include <algorithm>

namespace physics
{

HingeJoint::~HingeJoint()
{
    if (world_) world_->impl().removeHinge(this);
}

void HingeJoint::OnEnable()
{
    world_ = &scene().system<World>();
    world_->impl().addHinge(this);
}

void HingeJoint::OnDisable()
{
    if (!world_) return;
    world_->impl().removeHinge(this);
    // Cleared so that later setters only store values and the destructor doesn't remove the joint
    // a second time.
    world_ = nullptr;
}

void HingeJoint::changed()
{
    if (!hinge_) return;
    if (useLimits_)
    {
        // The bounds may come in either order: min 90 and max -10 become -10..90 degrees, about
        // -0.17..1.57 radians.
        const float lo = std::clamp(std::min(limits_.min, limits_.max), -180.0f, 180.0f) * engine::kDeg2Rad;
        const float hi = std::clamp(std::max(limits_.min, limits_.max), -180.0f, 180.0f) * engine::kDeg2Rad;
        hinge_->setLimit(lo, hi, 0.9f, 0.3f, 0.0f); // a door stops dead at its limit, no bounce
    }
    else
    {
        hinge_->setLimit(1.0f, -1.0f); // a lower bound above the upper one means free
    }
    // A sleeping body would not answer to new limits until something else woke it.
    hinge_->getRigidBodyA().activate(true);
}

void HingeJoint::setAnchor(const engine::Vector3& local)
{
    anchor_ = local;
    framed_ = false;
    if (world_) world_->impl().removeHinge(this), world_->impl().addHinge(this);
}

void HingeJoint::setAxis(const engine::Vector3& local)
{
    axis_ = local;
    framed_ = false;
    if (world_) world_->impl().removeHinge(this), world_->impl().addHinge(this);
}

Rigidbody* HingeJoint::connectedBody() const
{
    return connected_.get();
}

void HingeJoint::setConnectedBody(Rigidbody* body)
{
    connected_ = body;
    framed_ = false;
    if (world_) world_->impl().removeHinge(this), world_->impl().addHinge(this);
}

void HingeJoint::setSpring(const JointSpring& s)
{
    spring_ = s;
    // A spring change needs no re-adding, but a body at rest has to be woken to feel it.
    if (hinge_) hinge_->getRigidBodyA().activate(true);
}

void HingeJoint::setUseSpring(bool on)
{
    useSpring_ = on;
    if (hinge_) hinge_->getRigidBodyA().activate(true);
}

void HingeJoint::setLimits(const JointLimits& l)
{
    limits_ = l;
    changed();
}

void HingeJoint::setUseLimits(bool on)
{
    useLimits_ = on;
    changed();
}

float HingeJoint::angle() const
{
    return hinge_ ? hinge_->getHingeAngle() * engine::kRad2Deg : 0.0f;
}

float HingeJoint::velocity() const
{
    if (!hinge_) return 0.0f;
    const btRigidBody& a = hinge_->getRigidBodyA();
    const btRigidBody& b = hinge_->getRigidBodyB();
    // Bullet's hinge turns about the z column of its frame, which A's rotation brings into world
    // space. A turning at 1 radian per second about it against a still B gives about 57.3 degrees
    // per second.
    const btVector3 axis = a.getWorldTransform().getBasis() * hinge_->getAFrame().getBasis().getColumn(2);
    return (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis) * engine::kRad2Deg;
}

// --- character joint -----------------------------------------------------------------------

CharacterJoint::~CharacterJoint()
{
    if (world_) world_->impl().removeCharacterJoint(this);
}

void CharacterJoint::OnEnable()
{
    world_ = &scene().system<World>();
    world_->impl().addCharacterJoint(this);
}

void CharacterJoint::OnDisable()
{
    if (!world_) return;
    world_->impl().removeCharacterJoint(this);
    world_ = nullptr;
}

void CharacterJoint::changed()
{
    // The setters below all end here, so even a new swing or twist limit set in mid-motion
    // discards the old zero angle.
    framed_ = false;
    if (world_)
    {
        world_->impl().removeCharacterJoint(this);
        world_->impl().addCharacterJoint(this);
    }
}

Rigidbody* CharacterJoint::connectedBody() const
{
    return connected_.get();
}

void CharacterJoint::setConnectedBody(Rigidbody* body)
{
    connected_ = body;
    changed();
}

void CharacterJoint::setAnchor(const engine::Vector3& local)
{
    anchor_ = local;
    changed();
}

void CharacterJoint::setAxis(const engine::Vector3& local)
{
    axis_ = local;
    changed();
}

void CharacterJoint::setSwingLimit(float degrees)
{
    swing_ = std::clamp(degrees, 0.0f, 180.0f);
    changed();
}

void CharacterJoint::setTwistLimit(float degrees)
{
    twist_ = std::clamp(degrees, 0.0f, 180.0f);
    changed();
}

} // namespace physics
