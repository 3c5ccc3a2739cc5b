#include "player/Car_noexit_collider_controll.h"

#include "platform/engine/Shared.h"

bool Car_noexit_collider_controll::outcat_possible = false;

KEL_SHARED(Car_noexit_collider_controll, outcat_possible);
