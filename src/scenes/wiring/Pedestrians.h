// The town's people: the pedestrian templates with their behaviour, the kit's spawner keeping
// about forty of them around the player on the pavements, crossings and squares, the four
// pre-placed groups (one of which stays) and the talking pairs; the player on foot is one they
// walk around.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

#include <vector>

namespace town
{
struct TownData;
struct TownParts;
} // namespace town

namespace wiring
{

inline constexpr int kTownPedestrians = 40; // kept around the player by the kit's spawner
// How far from the player's centre the walkers keep their own: with their 0.3 m they pass about a
// metre apart, clear of the two bodies' touch at about 0.6 m.
inline constexpr float kPlayerBerth = 0.7f;

engine::Template WalkingPedestrianTemplate(int look);       // a pedestrian look with its behaviour
std::vector<engine::Template> WalkingPedestrianTemplates(); // every look
// Where the spawner may put a pedestrian: along the pavements, beside the crossings and on the
// squares (the spawner snaps each to the walkable mesh).
std::vector<engine::Vector3> PedestrianSpawnPoints(const town::TownData& data);
bool WirePedestrians(town::TownParts& t);

} // namespace wiring
