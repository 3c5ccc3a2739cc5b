// A hinge between this object's rigid body and another body (or the world): doors and gates.
// Anchor and axis are in this object's local space; angles are degrees about the axis.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class btHingeConstraint;

namespace physics
{

class Rigidbody;
class World;

struct JointSpring
{
    float spring = 0.0f;         // torque per radian away from the target
    float damper = 0.0f;         // torque per radian per second
    float targetPosition = 0.0f; // degrees
};

struct JointLimits
{
    float min = 0.0f; // degrees, -180..180
    float max = 0.0f;
};

class HingeJoint : public engine::Component
{
public:
    ~HingeJoint() override;

    engine::Vector3 anchor() const { return anchor_; }
    void setAnchor(const engine::Vector3& local);
    engine::Vector3 axis() const { return axis_; }
    void setAxis(const engine::Vector3& local); // any length; normalised
    Rigidbody* connectedBody() const;
    void setConnectedBody(Rigidbody* body); // null: hinged to the world where it stands
    JointSpring spring() const { return spring_; }
    void setSpring(const JointSpring& s);
    bool useSpring() const { return useSpring_; }
    void setUseSpring(bool on);
    JointLimits limits() const { return limits_; }
    void setLimits(const JointLimits& l);
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    float angle() const;    // degrees from the pose it was built in
    float velocity() const; // degrees per second

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class World;
    friend struct WorldImpl;
    void changed(); // rebuilt before the next step
    engine::Vector3 anchor_{0.0f};
    engine::Vector3 axis_{1.0f, 0.0f, 0.0f};
    engine::Ref<Rigidbody> connected_;
    JointSpring spring_;
    bool useSpring_ = false;
    JointLimits limits_;
    bool useLimits_ = false;
    World* world_ = nullptr;
    btHingeConstraint* hinge_ = nullptr; // owned by the world
    // The joint's frame in each object's own space, fixed when it is first built, so that a body
    // rebuilt later (new mass, kinematic switch) keeps the joint's zero angle and its limits.
    bool framed_ = false;
    engine::Vector3 framePosA_{0.0f}, framePosB_{0.0f};
    engine::Quaternion frameRotA_{1, 0, 0, 0}, frameRotB_{1, 0, 0, 0};
};

} // namespace physics
