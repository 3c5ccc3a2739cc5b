// A zone where the car may not be left: on the rails, on the railway bridge, in the sea
// shallows. Anything coming into the zone takes the get-out control away, anything leaving it
// gives it back; all zones share the one flag, and the last to come or go decides.
#pragma once

#include "platform/engine/Component.h"
#include "state/Shared.h"

// Its process-wide value outcat_possible comes from shared::Car_noexit_collider_controll.
class Car_noexit_collider_controll : public engine::Component, public shared::Car_noexit_collider_controll
{
public:
    void Start() override;
    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
};
