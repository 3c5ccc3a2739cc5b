#include "missions/MonologManager.h"

// The process-wide values of MonologManager are defined and registered with the others in state/Shared.cpp.
