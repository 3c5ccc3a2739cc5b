// The trains: the town's Train_controller on "Train_controller" by the station, with the train
// template (which gets its deadly trigger and its sliding sound here), the three places trains are
// made at and the timetable from the town's content. The intro run starts when the player steps
// onto the platform, which a new game's player does on arrival.
#pragma once

#include "platform/engine/Scene.h"

namespace town
{
struct TownParts;
}

namespace wiring
{

// The railway's train with the game on it: Train_death_collider on the train, whose trigger runs
// its whole length, and Train_movesound_to_player on "Sounds", which carries both its sources.
engine::Template GameTrainTemplate();

bool WireTrain(town::TownParts& t);

} // namespace wiring
