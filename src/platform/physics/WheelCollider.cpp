/*
 * Keeps one wheel's settings and reads its state back from the Bullet raycast vehicle that carries
 * it. An enabled wheel is registered with the World; vehicle_ and index_ say which wheel of which
 * vehicle it is, and Info() turns them into Bullet's record. Without a vehicle the readers answer
 * not grounded, 0 rpm or the hanging pose.
 */
#include "platform/physics/Internal.h"

#include "platform/engine/Time.h"

#include <algorithm>

namespace physics
{

WheelCollider::~WheelCollider()
{
    if (world_) world_->impl().removeWheel(this);
}

void WheelCollider::OnEnable()
{
    world_ = &scene().system<World>();
    world_->impl().addWheel(this);
}

void WheelCollider::OnDisable()
{
    if (!world_) return;
    world_->impl().removeWheel(this);
    world_ = nullptr;
}

void WheelCollider::changed()
{
    if (world_)
    {
        // The old vehicle was built with the former layout, so it goes at once; vehiclesDirty then
        // asks for a new one.
        if (vehicle_) world_->impl().destroyVehicle(*vehicle_);
        world_->impl().vehiclesDirty = true;
    }
}

void WheelCollider::setRadius(float r)
{
    radius_ = std::max(0.01f, r);
}

void WheelCollider::setSuspensionDistance(float d)
{
    suspensionDistance_ = std::max(0.0f, d);
}

void WheelCollider::setSuspensionSpring(const JointSpring& s)
{
    spring_.spring = std::max(0.0f, s.spring);
    spring_.damper = std::max(0.0f, s.damper);
    spring_.targetPosition = std::clamp(s.targetPosition, 0.0f, 1.0f);
}

void WheelCollider::setGrip(float mu)
{
    grip_ = std::max(0.0f, mu);
}

void WheelCollider::setCenter(const engine::Vector3& local)
{
    center_ = local;
    changed();
}

void WheelCollider::setMotorTorque(float nm)
{
    motorTorque_ = nm;
}

void WheelCollider::setBrakeTorque(float nm)
{
    brakeTorque_ = std::max(0.0f, nm);
}

void WheelCollider::setSteerAngle(float degrees)
{
    steerAngle_ = degrees;
}

namespace
{
const btWheelInfo* Info(const Vehicle* v, int index)
{
    // Also catches index -1, which a wheel starts with.
    if (!v || !v->vehicle || index < 0 || index >= v->vehicle->getNumWheels()) return nullptr;
    return &v->vehicle->getWheelInfo(index);
}
} // namespace

bool WheelCollider::isGrounded() const
{
    const btWheelInfo* w = Info(vehicle_, index_);
    return w && w->m_raycastInfo.m_isInContact;
}

float WheelCollider::rpm() const
{
    const btWheelInfo* w = Info(vehicle_, index_);
    if (!w) return 0.0f;
    // Bullet turns the wheel by its ground speed each step
    const float dt = std::max(1e-4f, engine::Time::fixedDeltaTime());
    // The delta is in radians per step: 0.2 over a step of 0.02 s is 10 rad/s, about 95.5 rpm.
    return w->m_deltaRotation / dt * 60.0f / (2.0f * 3.14159265f);
}

bool WheelCollider::getGroundHit(WheelHit& hit) const
{
    const btWheelInfo* w = Info(vehicle_, index_);
    if (!w || !w->m_raycastInfo.m_isInContact) return false;
    hit.point = FromBt(w->m_raycastInfo.m_contactPointWS);
    hit.normal = FromBt(w->m_raycastInfo.m_contactNormalWS);
    hit.force = w->m_wheelsSuspensionForce;
    // m_skidInfo is 1 at full grip, so 0.7 gives a slip of 0.3. The same figure serves as forward
    // slip, but only while the brake is on.
    hit.sidewaysSlip = std::clamp(1.0f - w->m_skidInfo, 0.0f, 1.0f);
    hit.forwardSlip = brakeTorque_ > 0.0f ? hit.sidewaysSlip : 0.0f;
    return true;
}

void WheelCollider::getWorldPose(engine::Vector3& position, engine::Quaternion& rotation) const
{
    const btWheelInfo* w = Info(vehicle_, index_);
    const engine::Transform* car = transform().parent();
    const engine::Quaternion carRot = car ? car->rotation() : transform().rotation();
    if (!w)
    {
        // no vehicle yet: hanging at full extension below the suspension top
        position = transform().position() + carRot * (center_ - engine::Vector3(0, suspensionDistance_, 0));
        rotation = carRot * engine::AngleAxis(steerAngle_, {0, 1, 0});
        return;
    }
    position = FromBt(w->m_worldTransform.getOrigin());
    // Read from right to left: the wheel rolls about its axle, is then steered about the car's up
    // axis, and last takes the car's rotation. In another order the axle would not turn with the
    // steering.
    rotation = carRot * engine::AngleAxis(steerAngle_, {0, 1, 0}) *
               engine::AngleAxis(w->m_rotation * engine::kRad2Deg, {1, 0, 0});
}

Rigidbody* WheelCollider::attachedRigidbody() const
{
    const engine::Transform* parent = transform().parent();
    if (!parent) return nullptr;
    // Only the direct parent is searched, and a Rigidbody that is switched off is passed over.
    for (const auto& c : parent->gameObject().components())
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

} // namespace physics
