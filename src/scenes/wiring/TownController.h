// The town controller on "Game_controller" with everything it reaches, the two horn sounds on
// the car, the death cutscene's two cameras, and on the HUD the car finder beside the minimap and
// the horn above the accelerator while driving.
#pragma once

#include "core/Game_controller.h"

namespace town
{
struct TownData;
struct TownParts;
} // namespace town

namespace wiring
{

// The controller's fixed places from the town's content; a missing one is logged and left at 0.
Game_controller::Places ControllerPlaces(const town::TownData& data);

bool WireTownController(town::TownParts& t);

} // namespace wiring
