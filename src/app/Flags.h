// The command line of kelmirad.
#pragma once

#include "platform/engine/Application.h"

#include <string>
#include <vector>

namespace app
{

struct Flags
{
    engine::AppConfig config;
    bool help = false;
    bool version = false;
    std::string drawMap; // --draw-map FILE: draw the town's map as a PNG and quit
    std::string netProbe;      // --net-probe HOST:PORT: where the connection checker knocks
    bool netProbeGiven = false; // otherwise a well-known address with a window, none headless
    bool printStats = false;   // --stats: the frame figures on stdout once a second
    std::string error; // set when the command line cannot be used
};

Flags ParseFlags(const std::vector<std::string>& args);
const char* Usage();

} // namespace app
