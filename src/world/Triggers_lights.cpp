/*
 * Turns two optional objects on and off together as the player enters and leaves the trigger, with
 * Start putting both off first.
 */
#include "world/Triggers_lights.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

void Triggers_lights::Switch(bool on)
{
    // An unset reference is skipped, and so is an object already in the wanted state.
    for (const auto* o : {&lights, &additional_object})
        if (engine::GameObject* g = o->get(); g && g->activeSelf() != on) g->setActive(on);
}

void Triggers_lights::Start()
{
    Switch(false);
}

void Triggers_lights::OnTriggerEnter(physics::Collider& other)
{
    if (other.gameObject().compareTag("Player")) Switch(true);
}

void Triggers_lights::OnTriggerExit(physics::Collider& other)
{
    if (other.gameObject().compareTag("Player")) Switch(false);
}
