#include "ui/UIGame_promt.h"

// The process-wide values of UIGame_promt are defined and registered with the others in state/Shared.cpp.
