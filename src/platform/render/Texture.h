// Textures from RGBA pixels (top row first), procedural patterns for the town's surfaces, and
// render textures that cameras draw into (the minimap). The GL object is made on first use of
// glId() while a window is open; headless, glId() is 0 and the pixels are still there.
#pragma once

#include "platform/engine/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace render
{

using engine::Color;

class Texture
{
public:
    Texture(int width, int height, std::vector<uint8_t> rgba, bool smooth = true, bool repeat = true);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba,
                                               bool smooth = true, bool repeat = true);
    static std::shared_ptr<Texture> Checker(int size, int cells, const Color& a, const Color& b);
    static std::shared_ptr<Texture> Noise(int size, const Color& a, const Color& b, uint32_t seed = 1);
    static std::shared_ptr<Texture> Bricks(int size, const Color& brick, const Color& mortar, int rows = 8);
    static std::shared_ptr<Texture> Stripes(int size, const Color& a, const Color& b, int stripes = 8);
    static std::shared_ptr<Texture> White(); // one shared 1×1 white pixel

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    void setPixels(std::vector<uint8_t> rgba); // same size; uploaded again on next use
    Color pixel(int x, int y) const;
    unsigned glId(); // the GL texture name, 0 without a GL context

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
    bool smooth_, repeat_;
    unsigned id_ = 0;
    int context_ = 0;
    bool dirty_ = true;
};

// A colour target with depth for a camera; sample it through glId() (its bottom row is first).
class RenderTexture
{
public:
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    static std::shared_ptr<RenderTexture> Create(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    void resize(int width, int height);
    unsigned glId();        // the colour texture, 0 without a GL context
    unsigned framebuffer(); // the GL framebuffer, 0 without a GL context
    bool bind();            // makes it the draw target with its viewport; false headless

private:
    void release();
    bool ensure();
    int width_, height_;
    unsigned color_ = 0, depth_ = 0, fbo_ = 0;
    int context_ = 0;
};

} // namespace render
