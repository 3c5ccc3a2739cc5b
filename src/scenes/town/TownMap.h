// A top-down picture of the town drawn from its content alone (no window, no GL): land, sea,
// roads, buildings, the fixed places, coin points, secret packs and drops, with a legend.
// `kelmirad --draw-map FILE.png` writes it; the README shows one.
#pragma once

#include "scenes/town/TownData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace town
{

struct MapImage
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // rows from the top (north), 3 bytes a pixel
};

MapImage DrawMap(const TownData& t, float pixelsPerMetre = 1.0f);
bool WriteMap(const TownData& t, const std::string& path, std::string& error); // PNG

} // namespace town
