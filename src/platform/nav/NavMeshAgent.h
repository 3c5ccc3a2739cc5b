// A walker on the navigation mesh, moved by the scene's crowd. When something else moves the
// body (root motion through a rigid body, a script), the agent follows the body instead of
// pushing it, so the two never fight; with updatePosition off it simulates without touching the
// transform, and nextPosition says where it would be.
#pragma once

#include "platform/engine/Component.h"
#include "platform/nav/NavMesh.h"

namespace nav
{

class Navigation;

class NavMeshAgent : public engine::Component
{
public:
    bool setDestination(const Vector3& target); // false when no mesh point is near it
    Vector3 destination() const { return destination_; }
    void resetPath(); // forget the destination
    bool hasPath() const { return hasDestination_; }
    bool pathPending() const; // the path is still being worked out
    // Along the path; 0 without a destination, infinite while the end lies beyond the few corners
    // the crowd steers by (or the path found so far falls short of it).
    float remainingDistance() const;
    bool isStopped() const { return stopped_; }
    void setIsStopped(bool stopped);    // stands still, keeping the destination
    bool warp(const Vector3& position); // jumps there on the mesh
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    float speed() const { return speed_; }
    void setSpeed(float metresPerSecond);
    float angularSpeed() const { return angularSpeed_; }
    void setAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    float acceleration() const { return acceleration_; }
    void setAcceleration(float metresPerSecond2);
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float metres) { stoppingDistance_ = metres; }
    float radius() const { return radius_; }
    void setRadius(float metres);
    float height() const { return height_; }
    void setHeight(float metres);
    bool updatePosition() const { return updatePosition_; }
    void setUpdatePosition(bool on); // off: the transform is not moved
    bool updateRotation() const { return updateRotation_; }
    void setUpdateRotation(bool on) { updateRotation_ = on; } // off: the transform is not turned

    Vector3 desiredVelocity() const; // where the crowd wants to go, avoidance included
    Vector3 velocity() const;        // the simulated velocity
    Vector3 nextPosition() const;    // the simulated position

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;
    void requestTarget();
    void pushParams();

    Navigation* nav_ = nullptr;
    int crowdIndex_ = -1;
    Vector3 destination_{0.0f};
    Vector3 target_{0.0f}; // the destination on the mesh
    bool hasDestination_ = false;
    bool targetRequested_ = false; // the crowd has been told the target
    bool arrived_ = false;
    bool stopped_ = false;
    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.3f;
    float height_ = 1.8f;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
    Vector3 written_{0.0f}; // the position the agent last gave its transform
    bool haveWritten_ = false;
    bool bodyHoldsHeight_ = false; // the body's physics keeps its height; the agent moves it across only
    Vector3 simulated_{0.0f};      // the crowd's position after the last step
    bool haveSimulated_ = false;
    double followUntil_ = -1.0; // game time until which the body leads
    Vector3 lastPos_{0.0f};     // simulated position, kept while off the crowd
};

} // namespace nav
