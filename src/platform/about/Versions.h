// The versions of the libraries the game runs on, for `kelmirad --version` and bug reports.
#pragma once

#include <string>
#include <vector>

namespace about
{

struct LibraryVersion
{
    std::string name; // "SDL2", "Bullet", …
    // what the library reports while running, with what it was built against where that differs
    std::string version;
};

// Asks each library without opening a window or a sound device of the player's.
std::vector<LibraryVersion> LibraryVersions();

} // namespace about
