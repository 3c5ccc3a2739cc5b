// A door or gate that stands still until it is bumped: then it becomes a hinged body on its own
// upright edge that swings when pushed and springs back towards where it stood. Cars always push
// it open; people (the player and pedestrians) only while humans_s is on. The body and the hinge
// are added at the first qualifying contact, so an untouched door costs no simulation.
#pragma once

#include "platform/engine/Component.h"

namespace physics
{
struct Collision;
}

class Rigidbody_Joint_forDoors : public engine::Component
{
public:
    bool vehicle_s = false;         // cars (tag "Vehicle") push it open
    bool humans_s = false;          // people (tags "Player", "Human") push it open
    float angle_min_limit = -90.0f; // the hinge's swing, degrees either side of where it stood
    float angle_max_limit = 90.0f;
    int higle_spring = 10; // how hard it springs back
    int higle_damper = 4;  // and how soon it settles

    void Set_humans_s(bool on); // the story lets people through the first garage's doors

    void Awake() override;
    void OnCollisionEnter(const physics::Collision& collision) override;

private:
    void Hinge(const physics::Collision& collision);
};
