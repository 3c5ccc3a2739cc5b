#include "missions/Mission_controller.h"

// The process-wide values of Mission_controller are defined and registered with the others in
// state/Shared.cpp.
