// The game's scenes by build index: 0 logo, 1 start menu, 2 town, 3 story reset.
#pragma once

namespace scenes
{

void RegisterAll(); // hands every scene builder to the application

} // namespace scenes
