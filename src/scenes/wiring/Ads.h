// The advertising's step of the town's wiring: the ad object "Reclam" with the scheduler, the
// request rotator, the regional interstitial and rewarded controllers and the region choice;
// the driving-time countdown on the HUD; the task board's watch-video button and caption; the
// get-in button's ad request.
#pragma once

namespace town
{
struct TownParts;
}

namespace wiring
{

bool WireAds(town::TownParts& t); // after the garage, the kit and the control bridge

} // namespace wiring
