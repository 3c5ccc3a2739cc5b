/*
 * Breaks a string into lines, places them in a rect, measures them and paints them. One pass cuts
 * the string into spans at newlines and, when wrapping, at word breaks; a second measures each
 * span and positions it by alignment. Best fit repeats the whole layout at smaller sizes and
 * remembers the size it settled on. The resulting lines are views into the source string, which
 * must stay alive and unchanged while a layout is in use.
 */
#include "platform/ui/Text.h"

#include "platform/ui/Fonts.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

namespace ui
{
namespace
{
float LineWidth(ImFont* font, float size, const char* b, const char* e)
{
    // An empty view may hold null pointers, and ImGui reads a null end as a request to run to the
    // terminator, so empty spans are answered here.
    return b == e ? 0.0f : font->CalcTextSizeA(size, FLT_MAX, 0.0f, b, e).x;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Reads the length of a UTF-8 character from its lead byte: 0xE2 falls below 0xF0 and gives 3.
size_t CharLength(unsigned char c)
{
    return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
}
} // namespace

TextLayout LayoutText(std::string_view utf8, const Rect& rect, float size, bool bold, Align align, bool wrap,
                      float lineSpacing)
{
    TextLayout out;
    out.size = size;
    if (size <= 0.0f) return out;
    ImFont* font = fonts::Reference(bold);
    const float scale = size / font->FontSize;
    const float width = rect.size().x;
    const char* begin = utf8.data();
    const char* end = begin + utf8.size();

    struct Span
    {
        const char* b;
        const char* e;
    };
    std::vector<Span> spans;
    // Running up to and including the end gives empty text one empty line, and "a\n" a second,
    // empty one.
    for (const char* p = begin; p <= end;)
    {
        const char* nl = std::find(p, end, '\n');
        // Blank lines take the other branch, because the wrapping loop would add no span for them
        // and the line would vanish.
        if (wrap && width > 0.0f && p != nl)
        {
            const char* q = p;
            while (q < nl)
            {
                const char* brk = font->CalcWordWrapPositionA(scale, q, nl, width);
                if (brk <= q) // one glyph wider than the rect: still make progress
                    brk = std::min(nl, q + CharLength(static_cast<unsigned char>(*q)));
                const char* e = brk;
                // Spaces at a break are left out of the width, so they do not push centred or
                // right-aligned lines aside. Those that would open the next line are skipped
                // below.
                while (e > q && IsSpace(e[-1]))
                    --e;
                spans.push_back({q, e});
                q = brk;
                while (q < nl && IsSpace(*q))
                    ++q;
            }
        }
        else
            spans.push_back({p, nl});
        if (nl == end) break;
        p = nl + 1;
    }

    const float advance = size * lineSpacing;
    // The last line counts its size without extra spacing: three lines at size 20 with spacing 1.5
    // take 2 * 30 + 20 = 80.
    const float height = spans.empty() ? 0.0f : advance * static_cast<float>(spans.size() - 1) + size;
    // Relies on the enum being listed row by row, three to a row: MiddleRight is 5, so column 2
    // and row 1.
    const int col = static_cast<int>(align) % 3;
    const int row = static_cast<int>(align) / 3;
    float top = row == 0 ? rect.max.y : row == 1 ? rect.center().y + height * 0.5f : rect.min.y + height;
    out.extent.y = height;
    for (const Span& s : spans)
    {
        const float w = LineWidth(font, size, s.b, s.e);
        const float x = col == 0 ? rect.min.x : col == 1 ? rect.center().x - w * 0.5f : rect.max.x - w;
        out.lines.push_back({std::string_view(s.b, static_cast<size_t>(s.e - s.b)), {x, top}, w});
        out.extent.x = std::max(out.extent.x, w);
        top -= advance;
    }
    return out;
}

Vector2 MeasureText(std::string_view utf8, float size, bool bold, float wrapWidth)
{
    // The extent does not depend on the rect's position or height, so a flat rect is enough to
    // measure with.
    const Rect r{{0.0f, 0.0f}, {wrapWidth, 0.0f}};
    return LayoutText(utf8, r, size, bold, Align::UpperLeft, wrapWidth > 0.0f).extent;
}

TextLayout Text::layoutIn(const Rect& rect) const
{
    if (!bestFit) return LayoutText(text, rect, fontSize, bold, alignment, wrap, lineSpacing);
    // Half a unit of slack keeps rounding from shrinking text that only just fits.
    const Vector2 room = rect.size() + Vector2(0.5f);
    // Only the size is reused. The lines are laid out again, as they depend on where the rect lies
    // and must point into the present text.
    if (fitText_ == text && fitRoom_ == room && fitFrom_ == fontSize && fitMin_ == minSize &&
        fitBold_ == bold && fitWrap_ == wrap)
        return LayoutText(text, rect, fitSize_, bold, alignment, wrap, lineSpacing);
    auto fits = [&](const TextLayout& l) { return l.extent.x <= room.x && l.extent.y <= room.y; };
    TextLayout best = LayoutText(text, rect, fontSize, bold, alignment, wrap, lineSpacing);
    if (!fits(best))
    {
        float lo = std::min(minSize, fontSize), hi = fontSize;
        best = LayoutText(text, rect, lo, bold, alignment, wrap, lineSpacing); // the floor, fitting or not
        // Halves the gap between lo, the best size so far, and hi, which is too big. From 12 to 36
        // the gap of 24 drops to 0.19 after seven steps and the search ends; ten is the cap for
        // larger ranges.
        for (int i = 0; i < 10 && hi - lo > 0.25f; ++i)
        {
            const float mid = (lo + hi) * 0.5f;
            TextLayout l = LayoutText(text, rect, mid, bold, alignment, wrap, lineSpacing);
            if (fits(l))
            {
                lo = mid;
                best = std::move(l);
            }
            else
                hi = mid;
        }
    }
    fitText_ = text;
    fitRoom_ = room;
    fitFrom_ = fontSize;
    fitMin_ = minSize;
    fitBold_ = bold;
    fitWrap_ = wrap;
    fitSize_ = best.size;
    return best;
}

Vector2 Text::preferredSize(float maxWidth) const
{
    return MeasureText(text, fontSize, bold, maxWidth);
}

void Text::paint(Painter& p, const Rect& rect) const
{
    if (text.empty()) return;
    const TextLayout l = layoutIn(rect);
    const Color c = drawColor();
    if (shadow)
    {
        // With y up, the negative offset moves the shadow down. It scales with the fitted size,
        // and its alpha follows the label's so both fade together.
        const Vector2 off{l.size * 0.05f, -l.size * 0.05f};
        Color sc = shadowColor;
        sc.a *= c.a;
        // Shadows of all lines go down before any text, so none darkens a neighbouring line.
        for (const TextLine& line : l.lines)
            p.text(line.text, line.topLeft + off, l.size, bold, sc);
    }
    for (const TextLine& line : l.lines)
        p.text(line.text, line.topLeft, l.size, bold, c);
}

} // namespace ui
