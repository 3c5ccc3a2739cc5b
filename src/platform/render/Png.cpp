/*
 * Wraps the stb libraries: pictures go to and from PNG files or memory as tightly packed bytes,
 * and text becomes rectangles. Both readers look at the header's size before decoding, then let
 * Keep copy the pixels into the caller's vector. WindowIcon sends its built-in bytes through
 * DecodePng.
 */
#include "platform/render/Png.h"

#include "WindowIcon.h"

#include <algorithm>

#include <stb/stb_easy_font.h>
#include <stb_image.h>
#include <stb_image_write.h>

namespace render
{

bool WritePng(const std::string& path, int width, int height, int channels, const uint8_t* pixels,
              std::string& error)
{
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) || !pixels)
    {
        error = "no picture to write to " + path;
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, channels, pixels, width * channels))
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

namespace
{
bool Fits(int w, int h, int maxSide)
{
    return w > 0 && h > 0 && w <= maxSide && h <= maxSide;
}

// stb's pixels copied out and let go; false for none
bool Keep(unsigned char* data, int w, int h, int channels, int& width, int& height, std::vector<uint8_t>& pixels)
{
    // The outputs are set after this check, so a failed decode leaves the caller's width, height
    // and pixels as they were.
    if (!data) return false;
    width = w;
    height = h;
    pixels.assign(data, data + static_cast<size_t>(w) * h * channels);
    stbi_image_free(data);
    return true;
}
} // namespace

bool ReadPng(const std::string& path, int channels, int& width, int& height, std::vector<uint8_t>& pixels,
             std::string& error, int maxSide)
{
    int w = 0, h = 0, n = 0;
    if (!stbi_info(path.c_str(), &w, &h, &n))
    {
        error = "cannot read the picture " + path;
        return false;
    }
    if (!Fits(w, h, maxSide))
    {
        error = path + " is larger than " + std::to_string(maxSide) + " pixels a side";
        return false;
    }
    // stbi_info has already filled w and h, so they are right whichever argument is evaluated
    // first; n gets the file's own channel count, while the data has the count asked for.
    if (Keep(stbi_load(path.c_str(), &w, &h, &n, channels), w, h, channels, width, height, pixels)) return true;
    error = "cannot read the picture " + path;
    return false;
}

bool DecodePng(const uint8_t* bytes, size_t size, int channels, int& width, int& height,
               std::vector<uint8_t>& pixels, std::string& error, int maxSide)
{
    int w = 0, h = 0, n = 0;
    // stb takes the length as an int, so a larger size is cut to 2^30.
    const int len = static_cast<int>(std::min<size_t>(size, 1u << 30));
    if (!stbi_info_from_memory(bytes, len, &w, &h, &n) || !Fits(w, h, maxSide))
    {
        error = "not a picture of at most " + std::to_string(maxSide) + " pixels a side";
        return false;
    }
    if (Keep(stbi_load_from_memory(bytes, len, &w, &h, &n, channels), w, h, channels, width, height, pixels))
        return true;
    error = "cannot read the picture";
    return false;
}

bool WindowIcon(int& width, int& height, std::vector<uint8_t>& pixels, std::string& error)
{
    return DecodePng(kWindowIconPng, sizeof kWindowIconPng, 4, width, height, pixels, error, 512);
}

std::vector<std::array<float, 4>> TextRects(const std::string& text)
{
    // A quad takes 64 bytes, so one call yields at most 937 rectangles.
    static thread_local char buffer[60000];
    const int quads =
        stb_easy_font_print(0, 0, const_cast<char*>(text.c_str()), nullptr, buffer, sizeof buffer);
    const float* v = reinterpret_cast<const float*>(buffer);
    std::vector<std::array<float, 4>> out;
    out.reserve(static_cast<size_t>(quads));
    for (int q = 0; q < quads; ++q)
    {
        const float* p = v + q * 16; // 4 vertices of x, y, z and a colour
        // Vertices 0 and 2 are opposite corners: at 4 floats a vertex, corner 2 starts at float 8.
        out.push_back({p[0], p[1], p[8], p[9]});
    }
    return out;
}

} // namespace render
