#include "player/Nitro.h"

// The process-wide values of Nitro are defined and registered with the others in state/Shared.cpp.
