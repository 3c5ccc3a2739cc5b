/*
 * Keeps texture pixels in memory and creates the GL objects only when they are first asked for,
 * both for textures and for off-screen render targets. The pattern builders fill a pixel vector
 * and pass it to FromPixels; glId then creates the GL texture and uploads whatever is dirty. Both
 * classes store the context generation their GL names belong to. After a context change old names
 * are dropped without deletion and made anew: a texture refills from its kept pixels, while a
 * render target has to be drawn again.
 */
#include "platform/render/Texture.h"

#include "platform/render/GlResources.h"
#include "platform/render/Window.h"

#include <algorithm>
#include <cmath>

namespace render
{

namespace
{
uint8_t Byte(float v)
{
    // Adding 0.5 rounds to nearest instead of down: 0.5 gives 127.5 and is stored as 128.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
void Put(std::vector<uint8_t>& px, size_t i, const Color& c)
{
    px[i * 4 + 0] = Byte(c.r);
    px[i * 4 + 1] = Byte(c.g);
    px[i * 4 + 2] = Byte(c.b);
    px[i * 4 + 3] = Byte(c.a);
}
// Cheap integer hash noise, so the same seed always paints the same surface.
float Hash(uint32_t x, uint32_t y, uint32_t seed)
{
    // Unsigned arithmetic wraps by definition, so the overflow here is harmless and gives the same
    // value on every platform.
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits are scaled to 0 through 1, both ends included.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}
} // namespace

// Generation 0 marks an object that holds no GL names, so it never matches a live context.
bool ContextAlive(int generation)
{
    return generation != 0 && Window::current() && generation == Window::contextGeneration();
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, bool smooth, bool repeat)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), pixels_(std::move(rgba)), smooth_(smooth),
      repeat_(repeat)
{
    // A short vector is padded with opaque white and a long one cut, so the upload always has
    // exactly the bytes that width and height call for.
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4, 255);
}

Texture::~Texture()
{
    // Names from a lost context must not be deleted, since the new context may have given the same
    // numbers to other textures.
    if (id_ && ContextAlive(context_)) glDeleteTextures(1, &id_);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba, bool smooth,
                                             bool repeat)
{
    return std::make_shared<Texture>(width, height, std::move(rgba), smooth, repeat);
}

std::shared_ptr<Texture> Texture::Checker(int size, int cells, const Color& a, const Color& b)
{
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    // Size 64 with 8 cells gives 8-pixel squares. Both lower limits keep the divisions here and in
    // the loop away from zero.
    const int cell = std::max(size / std::max(cells, 1), 1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            Put(px, static_cast<size_t>(y) * size + x, ((x / cell + y / cell) & 1) ? b : a);
    return FromPixels(size, size, std::move(px));
}

std::shared_ptr<Texture> Texture::Noise(int size, const Color& a, const Color& b, uint32_t seed)
{
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    // Three octaves of wrapped value noise: grass, asphalt and sand without visible tiling seams.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            float v = 0.0f, weight = 0.5f;
            // The octaves use grids of 4, 16 and 64 cells with weights 0.5, 0.25 and 0.125, so
            // finer detail counts for less.
            for (int octave = 0, cells = 4; octave < 3; ++octave, cells *= 4, weight *= 0.5f)
            {
                // Position in grid cells: with size 64 and 4 cells, x 40 gives 2.5, halfway
                // between grid columns 2 and 3.
                const float fx = static_cast<float>(x) * cells / size,
                            fy = static_cast<float>(y) * cells / size;
                const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
                const float tx = fx - x0, ty = fy - y0;
                // The modulo makes the column after the last one column 0 again, which lets the
                // right edge run on into the left when the texture repeats; rows do the same.
                auto h = [&](int i, int j) { return Hash((i % cells), (j % cells), seed + octave); };
                const float top = h(x0, y0) + (h(x0 + 1, y0) - h(x0, y0)) * tx;
                const float bottom = h(x0, y0 + 1) + (h(x0 + 1, y0 + 1) - h(x0, y0 + 1)) * tx;
                v += (top + (bottom - top) * ty) * weight;
            }
            // Dividing by the sum of the three weights, 0.875, brings the noise back to the full
            // range from a to b.
            Put(px, static_cast<size_t>(y) * size + x, a + (b - a) * (v / 0.875f));
        }
    return FromPixels(size, size, std::move(px));
}

std::shared_ptr<Texture> Texture::Bricks(int size, const Color& brick, const Color& mortar, int rows)
{
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    // Rows are at least 2 pixels high, so a one-pixel joint still leaves some brick.
    const int rowH = std::max(size / std::max(rows, 1), 2);
    const int brickW = rowH * 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const int row = y / rowH;
            // Odd rows shift by half a brick: with size 64 and 8 rows, bricks are 16 by 8 pixels
            // and the shift is 8.
            const int xs = x + ((row & 1) ? brickW / 2 : 0);
            const bool joint = (y % rowH) < 1 || (xs % brickW) < 1;
            // The hash takes the brick's column and row, not the pixel, so each brick has one even
            // shade between 0.9 and 1.1; Byte cuts off anything above full brightness.
            const float shade = 0.9f + 0.2f * Hash(xs / brickW, row, 7);
            Color c = joint ? mortar : brick * Color(shade, shade, shade, 1.0f);
            Put(px, static_cast<size_t>(y) * size + x, c);
        }
    return FromPixels(size, size, std::move(px));
}

std::shared_ptr<Texture> Texture::Stripes(int size, const Color& a, const Color& b, int stripes)
{
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    // Each stripe counts as a pair of bands: size 64 with 4 stripes gives bands 8 pixels wide.
    // Only x matters, so they run along y.
    const int w = std::max(size / std::max(stripes * 2, 1), 1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            Put(px, static_cast<size_t>(y) * size + x, ((x / w) & 1) ? b : a);
    return FromPixels(size, size, std::move(px));
}

std::shared_ptr<Texture> Texture::White()
{
    // Every caller shares this one texture, so setPixels on it would recolour it for all of them.
    static std::shared_ptr<Texture> white = FromPixels(1, 1, {255, 255, 255, 255}, false, true);
    return white;
}

void Texture::setPixels(std::vector<uint8_t> rgba)
{
    // Width and height stay as they were created; the new data is cut or padded to fit, and
    // reaches GL at the next glId call.
    pixels_ = std::move(rgba);
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4, 255);
    dirty_ = true;
}

Color Texture::pixel(int x, int y) const
{
    // Coordinates outside the picture read the nearest edge pixel, even when the texture repeats.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

unsigned Texture::glId()
{
    if (!Window::current()) return 0;
    if (!ContextAlive(context_))
    {
        id_ = 0; // the old context took its textures with it
        context_ = Window::contextGeneration();
        glGenTextures(1, &id_);
        dirty_ = true;
    }
    if (dirty_)
    {
        // An upload leaves this texture bound to the active unit, replacing whatever was bound
        // there.
        glBindTexture(GL_TEXTURE_2D, id_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels_.data());
        // The filter has to follow this choice: GL treats a texture with a mipmap filter but no
        // mipmaps as incomplete.
        const bool mips = smooth_ && width_ > 1 && height_ > 1;
        if (mips) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        mips ? GL_LINEAR_MIPMAP_LINEAR : (smooth_ ? GL_LINEAR : GL_NEAREST));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth_ ? GL_LINEAR : GL_NEAREST);
        // Ground and road textures seen at a glancing angle blur into moiré without this. Not on a
        // software rasterizer: llvmpipe's anisotropic sampling of a far slope seen edge-on (the
        // station ramp from the car park) spends minutes on one draw, and the picture freezes.
        if (mips && GLEW_EXT_texture_filter_anisotropic && !Window::current()->softwareRasterizer())
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 8.0f);
        const GLint wrap = repeat_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        dirty_ = false;
    }
    return id_;
}

RenderTexture::RenderTexture(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1))
{
}

RenderTexture::~RenderTexture()
{
    release();
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height)
{
    return std::make_shared<RenderTexture>(width, height);
}

void RenderTexture::release()
{
    if (ContextAlive(context_))
    {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (color_) glDeleteTextures(1, &color_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
    }
    // Clearing the names and the generation makes the next ensure build everything again.
    fbo_ = color_ = depth_ = 0;
    context_ = 0;
}

void RenderTexture::resize(int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    // An unchanged size returns early and keeps the picture; a real change frees the GL objects,
    // and new ones wait for the next use.
    if (width == width_ && height == height_) return;
    release();
    width_ = width;
    height_ = height;
}

bool RenderTexture::ensure()
{
    if (!Window::current()) return false;
    if (ContextAlive(context_)) return true;
    // These names died with the old context or were never made, so they are forgotten, not
    // deleted.
    fbo_ = color_ = depth_ = 0;
    context_ = Window::contextGeneration();
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    // Null data only reserves storage; the contents are undefined until something is drawn or
    // cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // Building the target leaves the default framebuffer bound, so a first glId call in the middle
    // of a pass would redirect later draws; bind therefore binds fbo_ again after ensure.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

unsigned RenderTexture::glId()
{
    return ensure() ? color_ : 0;
}

unsigned RenderTexture::framebuffer()
{
    return ensure() ? fbo_ : 0;
}

// The viewport is set to the whole target and the earlier framebuffer and viewport are not saved,
// so the caller restores them.
bool RenderTexture::bind()
{
    if (!ensure()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
    return true;
}

} // namespace render
