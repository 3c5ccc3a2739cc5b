// The town's first wiring step: the player's car at its parking place, the two characters at the
// new-game start with the one in play chosen by the town controller's rule, and what every later
// step shares.
#pragma once

#include "scenes/town/TownWiring.h"

#include <optional>

namespace wiring
{

std::optional<town::TownParts> PlaceCarAndCharacters(engine::Scene& scene, const town::TownData& data,
                                                     const town::HudSlots& hud);

} // namespace wiring
