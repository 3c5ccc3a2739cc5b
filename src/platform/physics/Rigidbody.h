// A simulated body. Its colliders are the ones on its object and on children without a body of
// their own. After each step it writes its pose to its transform; moving the transform from game
// code teleports it. Kinematic bodies follow their transform and push dynamic ones.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace physics
{

struct Body;
class World;

enum class ForceMode
{
    Force,          // newtons, spread over the step
    Acceleration,   // m/s², whatever the mass
    Impulse,        // newton-seconds, at once
    VelocityChange, // m/s, at once, whatever the mass
};

class Rigidbody : public engine::Component
{
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float kg); // above zero
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on); // physics never turns it (characters)
    float drag() const { return drag_; }
    void setDrag(float d); // linear damping, per second
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);

    engine::Vector3 velocity() const;
    void setVelocity(const engine::Vector3& v);
    engine::Vector3 angularVelocity() const; // radians per second, world axes
    void setAngularVelocity(const engine::Vector3& w);
    engine::Vector3 pointVelocity(const engine::Vector3& worldPoint) const;
    void addForce(const engine::Vector3& f, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const engine::Vector3& f, const engine::Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void addTorque(const engine::Vector3& t, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const engine::Vector3& localF, ForceMode mode = ForceMode::Force);

    engine::Vector3 position() const; // the simulated pose at the last step
    engine::Quaternion rotation() const;
    void movePosition(const engine::Vector3& p);    // kinematic: sweep there during the next step
    void moveRotation(const engine::Quaternion& q); // (setting the transform teleports instead)
    engine::Vector3 interpolatedPosition() const;   // between the last two steps, for rendering
    engine::Quaternion interpolatedRotation() const;

    engine::Vector3 centerOfMass() const; // local; the colliders' centroid unless set
    void setCenterOfMass(const engine::Vector3& local);
    void resetCenterOfMass();
    bool isSleeping() const;
    void wakeUp();
    float sleepThreshold() const { return sleepThreshold_; }
    void setSleepThreshold(float speed); // m/s below which it may sleep; 0 never sleeps

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class World;
    friend struct WorldImpl;
    void applyToBody(); // settings to the Bullet body, when it exists
    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float sleepThreshold_ = 0.8f; // Bullet's own default
    bool glide_ = false;          // the next move of a kinematic body sweeps instead of teleporting
    bool comSet_ = false;
    engine::Vector3 com_{0.0f};
    engine::Vector3 pendingVelocity_{0.0f}; // kept until the body is built
    engine::Vector3 pendingAngular_{0.0f};
    World* world_ = nullptr;
    Body* body_ = nullptr;
};

// After a teleport (setting the transform, which wakes the body): the speed of a fall would carry
// a placed player or car straight on through the ground it was lifted onto.
void SettleBody(engine::GameObject& object); // its dynamic body at rest, awake; kinematic ones untouched

} // namespace physics
