// The cutscenes and their subtitles: the cutscene player on "CutsceneManager", the monologue typer on
// "MonologManager", and every cutscene of content/cutscenes/cutscenes.json built as a switched-off
// object under "Cutscenes" (its camera, its actors and its CutsceneTimeline); the lines in both
// languages come from content/cutscenes/monologs.json. The subtitle panel, the skip hint and the
// black of the fades fill the HUD's cutscene slots.
#pragma once

#include <string>
#include <vector>

class MonologManager;

namespace town
{
struct TownParts;
}

namespace wiring
{

// The lines of monologs.json into the manager's two lists. False, with `error` naming the file and
// the key, when it cannot be used; the lists are then left empty.
bool LoadMonologLines(const std::string& path, MonologManager& manager, std::string& error);

// The keys of the cutscenes in the file, in its order (for checks of the content).
std::vector<std::string> CutsceneKeys(const std::string& path, std::string& error);

bool WireCutscenes(town::TownParts& t);

} // namespace wiring
