// The game's scenes by build index: 0 logo, 1 start menu, 2 town, 3 story reset.
#pragma once

#include <string>

namespace scenes
{

void RegisterAll(); // hands every scene builder to the application

// Reads every content file once, at start: false with a message naming the file and the key
// when one cannot be used.
bool CheckContent(std::string& error);

} // namespace scenes
