// The town's ad object "Advertising" under "Controllers", where the ad components sit, with the
// region choice of the interstitial unit (reclam_init_country).
#pragma once

namespace town
{
struct TownParts;
}

namespace wiring
{

bool WireAdvertising(town::TownParts& t);

} // namespace wiring
