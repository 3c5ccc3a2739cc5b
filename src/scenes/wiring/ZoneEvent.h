// A scene event on a walk-in zone: when a collider with the zone's tag enters the zone's trigger,
// the named operation of the target component runs, as a button's or an animation event's would.
#pragma once

#include "platform/engine/Component.h"

#include <string>

namespace wiring
{

class ZoneEvent : public engine::Component
{
public:
    std::string tag = "Player";            // who sets it off
    engine::Ref<engine::Component> target; // whose operation runs
    std::string operation;                 // its name

    void OnTriggerEnter(physics::Collider& other) override;
};

} // namespace wiring
