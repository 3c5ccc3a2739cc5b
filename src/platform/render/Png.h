// Pictures as PNG files, and a small bitmap font for text drawn into generated pictures (the
// town's map), so that game code needs no image library of its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace render
{

// rows from the top, channels 3 (RGB) or 4 (RGBA) bytes a pixel; false with error on failure
bool WritePng(const std::string& path, int width, int height, int channels, const uint8_t* pixels,
              std::string& error);
// at most maxSide pixels each way; pixels come back with the channels asked for
bool ReadPng(const std::string& path, int channels, int& width, int& height, std::vector<uint8_t>& pixels,
             std::string& error, int maxSide = 16384);

// the same from a PNG file's bytes held in memory
bool DecodePng(const uint8_t* bytes, size_t size, int channels, int& width, int& height,
               std::vector<uint8_t>& pixels, std::string& error, int maxSide = 16384);

// The game's window icon: a square RGBA picture, rows from the top (built into the program).
bool WindowIcon(int& width, int& height, std::vector<uint8_t>& pixels, std::string& error);

// The text's letters as filled rectangles {x0, y0, x1, y1} in font units (a letter is about 6
// wide and 7 high, y down).
std::vector<std::array<float, 4>> TextRects(const std::string& text);

} // namespace render
