/*
 * Lets only colliders with the zone's tag through, then calls the target's operation by name
 * without arguments.
 */
#include "scenes/wiring/ZoneEvent.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

namespace wiring
{

void ZoneEvent::OnTriggerEnter(physics::Collider& other)
{
    if (!other.gameObject().compareTag(tag)) return;
    if (engine::Component* c = target.get()) c->CallBound(operation, {}, "a walk-in zone");
}

} // namespace wiring
