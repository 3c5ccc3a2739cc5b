#include "player/Nitro.h"

#include "platform/engine/Shared.h"

bool Nitro::nitro_unlocked = false;

KEL_SHARED(Nitro, nitro_unlocked);
