#include "player/Car_noexit_collider_controll.h"

// The process-wide values of Car_noexit_collider_controll are defined and registered with the others in
// state/Shared.cpp.
