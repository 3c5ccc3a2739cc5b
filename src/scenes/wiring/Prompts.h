// The prompt display and its two walk-in zones: the "UIGame_promt" holder with the bell on its
// own audio source and the texts from content/prompts/prompts.json, the prompt window on the HUD
// (bell, title, body), and a Prompts_trigger_controller on each zone of "promt_triggers".
#pragma once

#include <string>

class UIGame_promt;

namespace town
{
struct TownParts;
}

namespace wiring
{

// The 44 prompt texts, each under the name of its field ("prompt_startgame_ru_name", …). False
// (and `error` says which file and why) when the file is unreadable, is not JSON, or lacks a text;
// the display's texts are then left as they were.
bool LoadPromptTexts(const std::string& path, UIGame_promt& display, std::string& error);

bool WirePrompts(town::TownParts& t);

} // namespace wiring
