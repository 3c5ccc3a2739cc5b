// What a bump into a prop that was still fixed in place does to the bumper. The first contact
// met an immovable collider, so the physics stopped the bumper as if it hit a wall; once the prop
// is a body of its own, the bumper gets back the speed it had, less the share that the prop's
// mass takes (they move on together), and the prop moves off with it.
#pragma once

namespace physics
{
class Rigidbody;
struct Collision;
} // namespace physics

void CarryOnThroughProp(const physics::Collision& collision, physics::Rigidbody& prop);
