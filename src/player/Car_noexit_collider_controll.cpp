#include "player/Car_noexit_collider_controll.h"

// The process-wide values of Car_noexit_collider_controll are defined and registered with the others in
// state/Shared.cpp.

void Car_noexit_collider_controll::Start()
{
    outcat_possible = true;
}

void Car_noexit_collider_controll::OnTriggerEnter(physics::Collider&)
{
    outcat_possible = false;
}

void Car_noexit_collider_controll::OnTriggerExit(physics::Collider&)
{
    outcat_possible = true;
}
