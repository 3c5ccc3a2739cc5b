/*
 * Holds a body's settings and motion on the engine side and passes them to its Bullet body while
 * there is one. OnEnable registers with the scene's World, but the Bullet body may be absent at
 * any call, so the methods that use it check first. Settings such as mass and drag are stored and
 * sent on through applyToBody, while speeds and forces go straight to Bullet. Without a Bullet
 * body, speeds gather in pendingVelocity_ and pendingAngular_, and the getters answer from there.
 */
#include "platform/physics/Internal.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace physics
{

Rigidbody::~Rigidbody()
{
    // Covers a component destroyed while still enabled; after OnDisable world_ is null and the
    // removal is not repeated.
    if (world_) world_->impl().removeRigidbody(this);
}

void Rigidbody::OnEnable()
{
    world_ = &scene().system<World>();
    world_->impl().addRigidbody(this);
}

void Rigidbody::OnDisable()
{
    if (!world_) return;
    // The speeds are read back before the removal, while the Bullet body can still be asked, so
    // velocity() goes on answering afterwards.
    if (btRigidBody* r = body_ ? body_->rigid() : nullptr)
    {
        pendingVelocity_ = FromBt(r->getLinearVelocity());
        pendingAngular_ = FromBt(r->getAngularVelocity());
    }
    world_->impl().removeRigidbody(this);
    world_ = nullptr;
}

void Rigidbody::applyToBody()
{
    if (world_) world_->impl().rigidbodyChanged(this);
}

void Rigidbody::setMass(float kg)
{
    // Kept above zero because addForce divides by it, and because Bullet takes a mass of 0 to mean
    // a static body.
    mass_ = std::max(1e-4f, kg);
    applyToBody();
}

void Rigidbody::setKinematic(bool on)
{
    if (kinematic_ == on) return;
    kinematic_ = on;
    if (world_) world_->impl().vehiclesDirty = true;
    applyToBody();
}

void Rigidbody::setUseGravity(bool on)
{
    if (useGravity_ == on) return;
    useGravity_ = on;
    applyToBody();
}

void Rigidbody::setFreezeRotation(bool on)
{
    if (freezeRotation_ == on) return;
    freezeRotation_ = on;
    applyToBody();
}

void Rigidbody::setDrag(float d)
{
    drag_ = std::max(0.0f, d);
    applyToBody();
}

void Rigidbody::setAngularDrag(float d)
{
    angularDrag_ = std::max(0.0f, d);
    applyToBody();
}

namespace
{
btRigidBody* Live(const Body* b)
{
    return b ? b->rigid() : nullptr;
}

// One bad number would spread through every body it touches: it is refused at the door.
bool Finite(const engine::Vector3& v, const Rigidbody& rb, const char* what)
{
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
    engine::Debug::LogWarning(std::string("ignored a non-finite ") + what + " on " + rb.gameObject().name());
    return false;
}
} // namespace

engine::Vector3 Rigidbody::velocity() const
{
    if (btRigidBody* r = Live(body_)) return FromBt(r->getLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody::setVelocity(const engine::Vector3& v)
{
    if (!Finite(v, *this, "velocity")) return;
    // Kept even when Bullet is not told, as with a kinematic body, whose motion comes from its
    // transform.
    pendingVelocity_ = v;
    if (btRigidBody* r = Live(body_); r && !kinematic_)
    {
        r->setLinearVelocity(ToBt(v));
        // Setting a velocity does not wake a sleeping Bullet body; without this it would stay
        // where it lies.
        r->activate(true);
    }
}

engine::Vector3 Rigidbody::angularVelocity() const
{
    if (btRigidBody* r = Live(body_)) return FromBt(r->getAngularVelocity());
    return pendingAngular_;
}

void Rigidbody::setAngularVelocity(const engine::Vector3& w)
{
    if (!Finite(w, *this, "angular velocity")) return;
    pendingAngular_ = freezeRotation_ ? engine::Vector3(0.0f) : w;
    if (btRigidBody* r = Live(body_); r && !kinematic_)
    {
        r->setAngularVelocity(ToBt(pendingAngular_));
        r->activate(true);
    }
}

engine::Vector3 Rigidbody::pointVelocity(const engine::Vector3& p) const
{
    // Adds the part that comes from turning: moving at (10, 0, 0) and spinning at (0, 2, 0), a
    // point 1 metre along z from the centre of mass moves at (12, 0, 0).
    if (btRigidBody* r = Live(body_))
        return FromBt(r->getVelocityInLocalPoint(ToBt(p) - r->getCenterOfMassPosition()));
    return pendingVelocity_;
}

void Rigidbody::addForce(const engine::Vector3& f, ForceMode mode)
{
    if (kinematic_ || !Finite(f, *this, "force")) return;
    btRigidBody* r = Live(body_);
    switch (mode)
    {
    // Force and Acceleration act over a step, so without a Bullet body they are dropped; the two
    // instant modes below are added to pendingVelocity_ instead.
    case ForceMode::Force:
        if (r) r->applyCentralForce(ToBt(f));
        break;
    case ForceMode::Acceleration:
        // Bullet divides by the mass again, so it cancels out: 3 m/s² on 1000 kg is passed as 3000
        // N.
        if (r) r->applyCentralForce(ToBt(f * mass_));
        break;
    case ForceMode::Impulse:
        if (r)
            r->applyCentralImpulse(ToBt(f));
        else
            pendingVelocity_ += f / mass_;
        break;
    case ForceMode::VelocityChange:
        if (r)
            r->setLinearVelocity(r->getLinearVelocity() + ToBt(f));
        else
            pendingVelocity_ += f;
        break;
    }
    if (r) r->activate(true);
}

void Rigidbody::addRelativeForce(const engine::Vector3& localF, ForceMode mode)
{
    addForce(transform().rotation() * localF, mode);
}

void Rigidbody::addForceAtPosition(const engine::Vector3& f, const engine::Vector3& p, ForceMode mode)
{
    if (!Finite(f, *this, "force") || !Finite(p, *this, "force position")) return;
    btRigidBody* r = Live(body_);
    if (!r || kinematic_)
    {
        // Without a Bullet body there is no centre of mass to turn about, so the position is
        // dropped and only the push is kept. For a kinematic body addForce returns at once.
        addForce(f, mode);
        return;
    }
    // Bullet expects the offset from the centre of mass in world axes, not the world point itself.
    const btVector3 rel = ToBt(p) - r->getCenterOfMassPosition();
    switch (mode)
    {
    case ForceMode::Force:
        r->applyForce(ToBt(f), rel);
        break;
    case ForceMode::Acceleration:
        r->applyForce(ToBt(f * mass_), rel);
        break;
    case ForceMode::Impulse:
        r->applyImpulse(ToBt(f), rel);
        break;
    case ForceMode::VelocityChange:
        // Sent as an impulse, so the centre gains exactly f while the offset adds spin.
        r->applyImpulse(ToBt(f * mass_), rel);
        break;
    }
    r->activate(true);
}

void Rigidbody::addTorque(const engine::Vector3& t, ForceMode mode)
{
    if (!Finite(t, *this, "torque")) return;
    btRigidBody* r = Live(body_);
    if (!r || kinematic_ || freezeRotation_) return;
    switch (mode)
    {
    case ForceMode::Force:
        r->applyTorque(ToBt(t));
        break;
    case ForceMode::Impulse:
        r->applyTorqueImpulse(ToBt(t));
        break;
    case ForceMode::Acceleration:
        // Torque is inertia times angular acceleration; Bullet hands out the inverse tensor, so it
        // is inverted back first.
        r->applyTorque(r->getInvInertiaTensorWorld().inverse() * ToBt(t));
        break;
    case ForceMode::VelocityChange:
        r->setAngularVelocity(r->getAngularVelocity() + ToBt(t));
        break;
    }
    r->activate(true);
}

engine::Vector3 Rigidbody::position() const
{
    return body_ && body_->rigid() ? body_->curPos : transform().position();
}

engine::Quaternion Rigidbody::rotation() const
{
    return body_ && body_->rigid() ? body_->curRot : transform().rotation();
}

void Rigidbody::movePosition(const engine::Vector3& p)
{
    glide_ = true;
    transform().setPosition(p); // the body follows at the next step
}

void Rigidbody::moveRotation(const engine::Quaternion& q)
{
    glide_ = true;
    transform().setRotation(q);
}

engine::Vector3 Rigidbody::interpolatedPosition() const
{
    if (!body_ || !body_->rigid()) return transform().position();
    // With 2 and 4 as the last two positions and an interpolation of 0.25 this gives 2.5, so what
    // is drawn trails the newest step.
    return glm::mix(body_->prevPos, body_->curPos, engine::Clamp01(engine::Time::interpolation()));
}

engine::Quaternion Rigidbody::interpolatedRotation() const
{
    if (!body_ || !body_->rigid()) return transform().rotation();
    return engine::Slerp(body_->prevRot, body_->curRot, engine::Time::interpolation());
}

engine::Vector3 Rigidbody::centerOfMass() const
{
    if (body_ && body_->rigid())
    {
        const engine::Vector3 s = transform().lossyScale();
        // Takes the transform's scale back out: a com of 1.0 under a scale of -2 becomes -0.5. The
        // 1e-6 floor prevents a division by zero on a flattened axis.
        return body_->com / glm::max(glm::abs(s), engine::Vector3(1e-6f)) * glm::sign(s);
    }
    return com_;
}

void Rigidbody::setCenterOfMass(const engine::Vector3& local)
{
    com_ = local;
    comSet_ = true;
    if (world_) world_->impl().vehiclesDirty = true;
    applyToBody();
}

void Rigidbody::resetCenterOfMass()
{
    // com_ keeps its old value; clearing the flag is what puts it out of use.
    comSet_ = false;
    applyToBody();
}

bool Rigidbody::isSleeping() const
{
    btRigidBody* r = Live(body_);
    return r && !r->isActive();
}

void Rigidbody::setSleepThreshold(float speed)
{
    sleepThreshold_ = std::max(0.0f, speed);
    // The turning threshold follows the linear one: 0.8 m/s gives 1.0 rad/s.
    if (btRigidBody* r = Live(body_)) r->setSleepingThresholds(sleepThreshold_, sleepThreshold_ * 1.25f);
}

void Rigidbody::wakeUp()
{
    if (btRigidBody* r = Live(body_)) r->activate(true);
}

void SettleBody(engine::GameObject& object)
{
    if (auto* body = object.getComponent<Rigidbody>(); body && !body->isKinematic())
    {
        // Both setters also wake the body, so it can settle from where it was placed.
        body->setVelocity(engine::Vector3(0.0f));
        body->setAngularVelocity(engine::Vector3(0.0f));
    }
}

} // namespace physics
