// The town's content reader on any three files: layout.json, places.json and placements.json
// (the input split at the first two 0xff bytes). It answers with a town or one clear error.
#include "scenes/town/TownData.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string dir = []
    {
        const char* shm = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string d = std::string(shm) + "/kelmirad-fuzz-town-" + std::to_string(getpid());
        std::filesystem::create_directories(d);
        return d;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* files[] = {"layout.json", "places.json", "placements.json"};
    size_t from = 0;
    for (int i = 0; i < 3; ++i)
    {
        size_t to = i < 2 ? text.find('\xff', from) : std::string::npos;
        if (to == std::string::npos) to = text.size();
        std::ofstream(dir + "/" + files[i], std::ios::binary | std::ios::trunc)
            << text.substr(from, to - from);
        from = std::min(text.size(), to + 1);
    }
    std::string error;
    const auto town = town::LoadTown(dir, error);
    if (!town && error.empty()) __builtin_trap();
    return 0;
}
