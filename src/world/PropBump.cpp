/*
 * Gives bumper and prop one common velocity, the collision's velocity scaled by the bumper's part
 * of the total mass.
 */
#include "world/PropBump.h"

#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

void CarryOnThroughProp(const physics::Collision& collision, physics::Rigidbody& prop)
{
    physics::Rigidbody* bumper = collision.rigidbody;
    if (!bumper || bumper->isKinematic()) return; // a walker moves by its own controller
    // Mass 1000 against mass 50 gives 1000 / 1050, so both move on at about 95 % of the speed.
    const float m = bumper->mass(), share = m / (m + prop.mass());
    bumper->setVelocity(collision.velocity * share);
    prop.setVelocity(collision.velocity * share);
}
