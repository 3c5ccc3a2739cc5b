// Something the walkers step around that the crowd never steers: the player on foot, say. It is a
// crowd member that stands wherever its object is at each step, moving with the object's own
// velocity so that the walkers' avoidance sees it coming; the crowd never moves the object. Where
// the object is further than its radius from the walkable mesh (on a road, in a house) it leaves
// the crowd until it comes back, and so it does while it is switched off.
#pragma once

#include "platform/engine/Component.h"
#include "platform/nav/NavMesh.h"

namespace nav
{

class Navigation;

class NavMeshObstacle : public engine::Component
{
public:
    float radius() const { return radius_; } // the berth the walkers keep from its centre
    void setRadius(float metres);
    float height() const { return height_; }
    void setHeight(float metres);
    bool inCrowd() const { return crowdIndex_ >= 0; }
    Vector3 velocity() const { return velocity_; } // across the ground, as the walkers see it

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;
    void pushParams();

    Navigation* nav_ = nullptr;
    int crowdIndex_ = -1;
    float radius_ = 0.5f;
    float height_ = 1.8f;
    Vector3 last_{0.0f}; // the object's position at the last crowd step
    double lastTime_ = -1.0;
    Vector3 velocity_{0.0f};
};

} // namespace nav
