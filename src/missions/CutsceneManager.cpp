#include "missions/CutsceneManager.h"

// The process-wide values of CutsceneManager are defined and registered with the others in state/Shared.cpp.
