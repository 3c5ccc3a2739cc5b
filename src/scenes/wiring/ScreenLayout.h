// The town's screen-ratio layout: "UI_ratio_size" under the controllers, holding the garage's
// panels and buttons that a long screen shrinks. The prompt window it finds itself, by name.
#pragma once

namespace town
{
struct TownParts;
}

namespace wiring
{

bool WireScreenLayout(town::TownParts& t);

} // namespace wiring
