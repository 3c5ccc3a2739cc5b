/*
 * Reports whether a car is in the trigger. Staying rather than entering sets the flag, so a second
 * vehicle restores it after one leaves.
 */
#include "garage/GarageDoorsCollider.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

void GarageDoorsCollider::OnTriggerStay(physics::Collider& other)
{
    if (other.gameObject().compareTag("Vehicle")) check_carCollider = true;
}

void GarageDoorsCollider::OnTriggerExit(physics::Collider& other)
{
    if (other.gameObject().compareTag("Vehicle")) check_carCollider = false;
}
