// One wheel of a car: a direct child of an object with a Rigidbody. The car's wheels together
// drive a raycast vehicle on that body. The wheel's transform is the top of its suspension; the
// wheel hangs below it by up to suspensionDistance and rests where the spring carries the load.
#pragma once

#include "platform/physics/HingeJoint.h"

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace physics
{

class Collider;
class Rigidbody;
class World;
struct Vehicle;

struct WheelHit
{
    engine::Vector3 point{0.0f};
    engine::Vector3 normal{0.0f};
    float force = 0.0f;        // suspension force, newtons
    float forwardSlip = 0.0f;  // 0 gripping .. 1 sliding along the wheel's heading
    float sidewaysSlip = 0.0f; // 0 gripping .. 1 sliding sideways
};

class WheelCollider : public engine::Component
{
public:
    ~WheelCollider() override;

    float radius() const { return radius_; }
    void setRadius(float r);
    float suspensionDistance() const { return suspensionDistance_; }
    void setSuspensionDistance(float d); // metres of travel; takes effect at the next step
    JointSpring suspensionSpring() const { return spring_; }
    void setSuspensionSpring(const JointSpring& s); // N/m and N·s/m; the spring is unloaded at full
                                                    // extension (targetPosition is kept, not used)
    float grip() const { return grip_; }
    void setGrip(float mu); // tyre friction coefficient (default 1.6: road tyres on tarmac)
    engine::Vector3 center() const { return center_; }
    void setCenter(const engine::Vector3& local);

    float motorTorque() const { return motorTorque_; }
    void setMotorTorque(float nm); // positive drives forward (+z of the car)
    float brakeTorque() const { return brakeTorque_; }
    void setBrakeTorque(float nm); // zero or more
    float steerAngle() const { return steerAngle_; }
    void setSteerAngle(float degrees); // positive turns toward +x (right)

    bool isGrounded() const;
    float rpm() const;
    bool getGroundHit(WheelHit& hit) const;                                           // false in the air
    void getWorldPose(engine::Vector3& position, engine::Quaternion& rotation) const; // for the model
    Rigidbody* attachedRigidbody() const;                                             // the car's body

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class World;
    friend struct WorldImpl;
    void changed(); // structure changed: the car's vehicle is rebuilt before the next step
    float radius_ = 0.35f;
    float suspensionDistance_ = 0.3f;
    JointSpring spring_{35000.0f, 4500.0f, 0.5f};
    float grip_ = 1.6f;
    engine::Vector3 center_{0.0f};
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;
    World* world_ = nullptr;
    Vehicle* vehicle_ = nullptr; // set while the car's vehicle carries this wheel
    int index_ = -1;
};

} // namespace physics
