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

// The part of the town the drawing covers: the playable square and a margin round it.
Rect MapBounds(const TownData& t);
// Everything, for the people who build the town; with secrets off, the player's map: no coin
// points, drops, secret packs, terminals, finder points, start places or legend.
MapImage DrawMap(const TownData& t, float pixelsPerMetre = 1.0f, bool secrets = true);
bool WriteMap(const TownData& t, const std::string& path, std::string& error); // PNG

} // namespace town
