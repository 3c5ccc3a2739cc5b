// The pause menu on its own canvas over the town (its settings and controls pages), the HUD's
// pause button, and the key hints on every control that keys press.
#pragma once

namespace engine
{
class GameObject;
}
namespace town
{
struct TownParts;
}
class Pause_menu;

namespace wiring
{

bool WirePauseMenu(town::TownParts& t);

// The menu's pages on a canvas of their own (the start menu's settings use the same pages).
Pause_menu* BuildPauseMenu(engine::GameObject& canvas, bool inGame);

} // namespace wiring
