#include "ads/rotator_reclam.h"

// The process-wide values of rotator_reclam are defined and registered with the others in state/Shared.cpp.
