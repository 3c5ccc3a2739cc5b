// A ball joint with a cone of swing and a twist range, for ragdoll limbs: joins this object's
// rigid body to its parent bone's body.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class btConeTwistConstraint;

namespace physics
{

class Rigidbody;
class World;

class CharacterJoint : public engine::Component
{
public:
    ~CharacterJoint() override;

    Rigidbody* connectedBody() const;
    void setConnectedBody(Rigidbody* body);
    engine::Vector3 anchor() const { return anchor_; } // local to this object
    void setAnchor(const engine::Vector3& local);
    engine::Vector3 axis() const { return axis_; } // the twist axis, local
    void setAxis(const engine::Vector3& local);
    float swingLimit() const { return swing_; } // degrees of cone around the axis
    void setSwingLimit(float degrees);
    float twistLimit() const { return twist_; } // degrees each way about the axis
    void setTwistLimit(float degrees);
    // Takes the two objects' poses now as the joint's zero angle, instead of their poses when the
    // joint is first built in the world (a ragdoll switched on in the middle of a stride).
    void fixFrame();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class World;
    friend struct WorldImpl;
    void changed();
    engine::Ref<Rigidbody> connected_;
    engine::Vector3 anchor_{0.0f};
    engine::Vector3 axis_{0.0f, 1.0f, 0.0f};
    float swing_ = 40.0f;
    float twist_ = 30.0f;
    World* world_ = nullptr;
    btConeTwistConstraint* joint_ = nullptr; // owned by the world
    // The joint's frame in each object's own space, fixed when it is first built, so that a body
    // rebuilt later (new mass, kinematic switch) keeps the joint's zero angle and its limits.
    bool framed_ = false;
    engine::Vector3 framePosA_{0.0f}, framePosB_{0.0f};
    engine::Quaternion frameRotA_{1, 0, 0, 0}, frameRotB_{1, 0, 0, 0};
};

} // namespace physics
