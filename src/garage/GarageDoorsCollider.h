// The garage door leaf's own trigger: it tells the door controller whether a car stands under the
// leaf, so that a closing door never comes down on it.
#pragma once

#include "platform/engine/Component.h"

class GarageDoorsCollider : public engine::Component
{
public:
    bool check_carCollider = false; // a collider tagged "Vehicle" is inside the leaf's trigger

    void OnTriggerStay(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
};
