// The vehicle kit on the town, and the game values it is handed.
#pragma once

namespace kit
{
struct GameLink;
}
namespace town
{
struct TownParts;
}

namespace wiring
{

kit::GameLink MakeGameLink(); // the kit's view of the control bridge's shared values
bool WireKit(town::TownParts& t);

} // namespace wiring
