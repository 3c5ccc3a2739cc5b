/*
 * Turns a fixed door into a hinged body on the first contact with a permitted tag.
 * OnCollisionEnter checks the flags and tags, and Hinge adds the Rigidbody, passes the bump on and
 * sets up the joint. The Rigidbody doubles as the mark that this is done: once it exists, later
 * contacts return early.
 */
#include "world/Rigidbody_Joint_forDoors.h"

#include "world/PropBump.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"

void Rigidbody_Joint_forDoors::Awake()
{
    Expose("Set_humans_s", &Rigidbody_Joint_forDoors::Set_humans_s);
}

void Rigidbody_Joint_forDoors::Set_humans_s(bool on)
{
    humans_s = on;
}

void Rigidbody_Joint_forDoors::OnCollisionEnter(const physics::Collision& collision)
{
    if (!collision.gameObject || gameObject().getComponent<physics::Rigidbody>()) return; // hinged already
    const engine::GameObject& other = *collision.gameObject;
    if (vehicle_s && other.compareTag("Vehicle"))
        Hinge(collision);
    else if (humans_s && (other.compareTag("Player") || other.compareTag("Human")))
        Hinge(collision);
}

void Rigidbody_Joint_forDoors::Hinge(const physics::Collision& collision)
{
    // The body comes first because CarryOnThroughProp reads its mass and sets its velocity, and
    // the hinge needs a body to hold.
    auto* body = gameObject().addComponent<physics::Rigidbody>();
    // a long leaf turns slowly near the ends of its swing: it must not fall asleep half open
    body->setSleepThreshold(0.02f);
    CarryOnThroughProp(collision, *body); // a gate gives way
    auto* hinge = gameObject().addComponent<physics::HingeJoint>();
    hinge->setAnchor({0.0f, 0.0f, 0.0f});
    hinge->setAxis({0.0f, 0.0f, 90.0f}); // the door's own z: its upright edge
    // This is a copy of the hinge's settings, so the changes take effect only when setSpring
    // writes it back. The limits below work the same way.
    physics::JointSpring spring = hinge->spring();
    spring.spring = static_cast<float>(higle_spring);
    spring.damper = static_cast<float>(higle_damper);
    hinge->setSpring(spring);
    hinge->setUseSpring(true);
    physics::JointLimits limits = hinge->limits();
    limits.min = angle_min_limit;
    limits.max = angle_max_limit;
    hinge->setLimits(limits);
    hinge->setUseLimits(true);
}
