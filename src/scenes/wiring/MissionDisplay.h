// The mission display on the town's HUD: the mission panel under the minimap, its folding tab and
// the completion panel, built into the HUD's "MissionsUI" slot, which carries mission_ui_controller
// and the display's own audio source (bell, click, completion jingle).
#pragma once

namespace town
{
struct TownParts;
}

namespace wiring
{

// Seconds the task panel stays open before it folds to a tab by itself: long enough to read a
// mission name and a two-line task between glances at the road.
inline constexpr float kMissionPanelHideTime = 8.0f;

bool WireMissionDisplay(town::TownParts& t);

} // namespace wiring
