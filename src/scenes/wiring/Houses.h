// The home and the seven houses for sale: "Houses_controller" with the prices from the content,
// the offer and shortfall panels on the HUD, a buy marker's money check on each house for sale,
// both sides of every door, and in every interior the minimap switch and the room light.
#pragma once

namespace town
{
struct TownParts;
}

namespace wiring
{

bool WireHouses(town::TownParts& t);

} // namespace wiring
