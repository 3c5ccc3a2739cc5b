// The garage hall's door in the town: the door controller on the zone in front of it, the car
// sensor on its main leaf, its button on the HUD and the motor's sound.
#pragma once

namespace town
{
struct TownParts;
}

namespace garage_scene
{

inline constexpr float kDoorRise = 2.4f; // the hall's door rises this far: a car passes under it

bool WireGarageDoors(town::TownParts& t);

} // namespace garage_scene
