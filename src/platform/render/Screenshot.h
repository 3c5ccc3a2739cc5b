// The picture the player sees, read back after a frame and saved as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace render
{

class Screenshot
{
public:
    static bool save(const std::string& path); // false with a log line headless or on a write error
    // The last finished frame as RGBA rows from the top; false headless.
    static bool capture(int& width, int& height, std::vector<uint8_t>& rgba);
};

} // namespace render
