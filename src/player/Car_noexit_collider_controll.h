// A zone where the car may not be left.
#pragma once

#include "platform/engine/Component.h"
#include "state/Shared.h"

// Its process-wide value outcat_possible comes from shared::Car_noexit_collider_controll.
class Car_noexit_collider_controll : public engine::Component, public shared::Car_noexit_collider_controll
{
};
