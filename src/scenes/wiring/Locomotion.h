// The two player characters' locomotion with footsteps by surface, and "Lights_controller", the
// glide between street and interior light and volume.
#pragma once

namespace town
{
struct TownParts;
}

namespace wiring
{

bool WireLocomotion(town::TownParts& t);

} // namespace wiring
