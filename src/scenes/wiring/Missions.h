// The story's progress: the mission controller on "Mission_controller" with everything it reaches
// (the camera, the mission display, the houses, the town controller, the death panel, the prompt
// zones and the first garage's doors, which this step hangs on their hinges) and a start trigger
// on each mission start zone, with the zone's ring in the town and its icon on the minimap.
#pragma once

namespace town
{
struct TownParts;
}

namespace wiring
{

bool WireMissions(town::TownParts& t);

} // namespace wiring
