// The coins: every coin spawn point the town placed gets its MoneySpawnPoint with the pickup
// template, and makes its first pickup at once.
#pragma once

namespace town
{
struct TownParts;
}

namespace wiring
{

bool WireCoins(town::TownParts& t);

} // namespace wiring
