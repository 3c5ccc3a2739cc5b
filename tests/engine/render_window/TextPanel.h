// A HUD panel for the renderer's window tests: lines of UTF-8 text rasterised on the CPU with
// stb_truetype and the DejaVu font (Latin and Cyrillic), copied onto the finished frame through
// the renderer's overlay hook. The game's HUD is the interface room's; this one only needs the
// render room, so these tests stand on their own.
#pragma once

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <GL/glew.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace render_test
{

// Decodes UTF-8 by hand: the high bits of the lead byte give the sequence length, and each
// following byte adds six bits. The input has to be well formed, as nothing here rejects bad
// bytes. An empty string gives an empty list.
inline std::vector<uint32_t> Codepoints(const std::string& utf8)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < utf8.size();)
    {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // For "Ж", bytes D0 96: D0 >> 5 is 6, so n is 2 and the mask 0xff >> 3 leaves 0x10; the
        // next byte then makes (0x10 << 6) | 0x16 = 0x416.
        const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        uint32_t cp = n == 1 ? c : c & (0xff >> (n + 1));
        // The size check stops a sequence cut off by the end of the string from reading past it.
        for (int k = 1; k < n && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// The constructor paints the whole picture into px_, top row first, and it never changes
// afterwards; the GL texture is made from it in the first overlay call. That callback holds this,
// so a registered panel has to stay at its address until the destructor removes it.
class TextPanel
{
public:
    struct Line
    {
        std::string text;
        float size;
        uint8_t r, g, b;
    };
    struct Box
    {
        int x0, y0, x1, y1; // window pixels from the top left
    };

    // A panel at (x, y) from the top left of the drawable, lines stacked from its top.
    TextPanel(int x, int y, int width, int height, std::vector<Line> lines)
        : x_(x), y_(y), w_(width), h_(height), px_(static_cast<size_t>(width) * height * 4)
    {
        // An opaque background, so blend() only has to mix the three colour bytes and leaves alpha
        // at 255.
        for (size_t i = 0; i < px_.size(); i += 4)
        {
            px_[i] = 22;
            px_[i + 1] = 27;
            px_[i + 2] = 40;
            px_[i + 3] = 255;
        }
        std::ifstream f("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
        font_.assign(std::istreambuf_iterator<char>(f), {});
        stbtt_fontinfo info;
        // Without a usable font the panel registers no overlay and lineBoxes() stays empty.
        if (font_.empty() || !stbtt_InitFont(&info, font_.data(), 0)) return;
        int pen = 24;
        for (const Line& l : lines)
        {
            const float scale = stbtt_ScaleForPixelHeight(&info, l.size);
            int ascent = 0, descent = 0, gap = 0;
            stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
            const int baseline = pen + static_cast<int>(ascent * scale);
            // Starts inside out, so the first glyph's min and max set it. A line with no visible
            // glyph keeps it that way but is still pushed, so that boxes_ matches lines index for
            // index.
            Box box{w_, h_, 0, 0};
            float cx = 28.0f;
            for (uint32_t cp : Codepoints(l.text))
            {
                int advance = 0, bearing = 0, gx0, gy0, gx1, gy1;
                stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
                stbtt_GetCodepointBitmapBox(&info, static_cast<int>(cp), scale, scale, &gx0, &gy0, &gx1,
                                            &gy1);
                const int gw = gx1 - gx0, gh = gy1 - gy0;
                // A space has an empty bitmap: it draws nothing and only moves cx by its advance.
                if (gw > 0 && gh > 0)
                {
                    std::vector<uint8_t> glyph(static_cast<size_t>(gw) * gh);
                    stbtt_MakeCodepointBitmap(&info, glyph.data(), gw, gh, gw, scale, scale,
                                              static_cast<int>(cp));
                    const int ox = static_cast<int>(cx) + gx0, oy = baseline + gy0;
                    for (int y = 0; y < gh; ++y)
                        for (int x = 0; x < gw; ++x)
                            blend(ox + x, oy + y, glyph[y * gw + x], l);
                    box = {std::min(box.x0, ox), std::min(box.y0, oy), std::max(box.x1, ox + gw),
                           std::max(box.y1, oy + gh)};
                }
                // Kept as a float so that fractions of a pixel add up along the line instead of
                // being lost at each glyph.
                cx += advance * scale;
            }
            boxes_.push_back({box.x0 + x_, box.y0 + y_, box.x1 + x_, box.y1 + y_});
            // descent is negative, so subtracting it moves down. Ascent and descent together span
            // l.size pixels: after a line of size 40 the pen is about 52 lower.
            pen = baseline - static_cast<int>(descent * scale) + 12;
        }
        overlay_ = render::Renderer::addOverlay([this](int, int fbHeight) { draw(fbHeight); });
    }
    ~TextPanel() { render::Renderer::removeOverlay(overlay_); }

    const std::vector<Box>& lineBoxes() const { return boxes_; } // where each line's glyphs are
    Box panel() const { return {x_, y_, x_ + w_, y_ + h_}; }

private:
    void blend(int x, int y, uint8_t coverage, const Line& l)
    {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        const float a = coverage / 255.0f;
        // Each mix starts from what is already there, so overlapping glyphs build up. With
        // coverage 128, a red of 255 over 22 gives 22 + 233 * 0.502, stored as 138.
        p[0] = static_cast<uint8_t>(p[0] + (l.r - p[0]) * a);
        p[1] = static_cast<uint8_t>(p[1] + (l.g - p[1]) * a);
        p[2] = static_cast<uint8_t>(p[2] + (l.b - p[2]) * a);
    }
    void draw(int fbHeight)
    {
        // Done here and not in the constructor because creating a texture needs a current GL
        // context; later frames reuse it.
        if (!target_)
        {
            target_ = render::RenderTexture::Create(w_, h_);
            // GL keeps textures bottom row first
            std::vector<uint8_t> flipped(px_.size());
            for (int y = 0; y < h_; ++y)
                std::copy_n(&px_[static_cast<size_t>(h_ - 1 - y) * w_ * 4], w_ * 4,
                            &flipped[static_cast<size_t>(y) * w_ * 4]);
            glBindTexture(GL_TEXTURE_2D, target_->glId());
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_->framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The target is measured from the bottom: with fbHeight 720, y_ 20 and h_ 100 it covers
        // rows 600 to 700, 20 below the top. Both sizes are equal, so the pixels arrive unscaled,
        // and a blit replaces what is there without blending.
        glBlitFramebuffer(0, 0, w_, h_, x_, fbHeight - y_ - h_, x_ + w_, fbHeight - y_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        render::Renderer::countDrawCall();
    }

    int x_, y_, w_, h_;
    std::vector<uint8_t> px_;
    // stbtt_fontinfo points into these bytes instead of copying them, so they must not change or
    // go away while it is in use.
    std::vector<uint8_t> font_;
    std::vector<Box> boxes_;
    std::shared_ptr<render::RenderTexture> target_;
    int overlay_ = 0;
};

} // namespace render_test
