// Marks the rating terminal, the kiosk that Rating_terminal_spawn places; it does nothing itself.
#pragma once

#include "platform/engine/Component.h"

class Rating_terminal : public engine::Component
{
};
