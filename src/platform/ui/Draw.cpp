/*
 * Lays out the scene's canvases, walks their nodes back to front and has each enabled graphic
 * paint itself into a single ImGui draw list. A graphic paints in its own y-up space through the
 * Painter it is handed; that painter adds the shape with ImGui and then moves the new vertices to
 * framebuffer pixels. The list and its draw data live in one static Frame that every build reuses,
 * so what LastDrawData points to is overwritten by the next BuildDrawData.
 */
#include "platform/ui/Draw.h"

#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Screen.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace ui
{
namespace
{
// Rounds each channel to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128. The clamp matters
// because the bytes are packed by shifting, so a channel of 1.2 would come to 306 and spill into
// its neighbour.
ImU32 ToU32(Color c)
{
    auto ch = [](float v) { return static_cast<ImU32>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

// Member order counts: the list keeps a pointer to shared, so shared is built before it and
// destroyed after it.
struct Frame
{
    ImDrawListSharedData shared;
    std::unique_ptr<ImDrawList> list;
    ImDrawList* lists[1] = {};
    ImDrawData data;

    Frame()
    {
        ImFontAtlas& atlas = fonts::Atlas();
        shared.Font = fonts::Reference(false);
        shared.FontSize = shared.Font->FontSize;
        // Solid shapes sample the atlas's white pixel, so they share one texture with text and
        // need no draw command of their own.
        shared.TexUvWhitePixel = atlas.TexUvWhitePixel;
        shared.TexUvLines = atlas.TexUvLines;
        shared.CurveTessellationTol = 1.25f;
        shared.SetCircleTessellationMaxError(0.30f);
        shared.InitialFlags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill |
                              ImDrawListFlags_AllowVtxOffset;
        // Primitives are added in local coordinates and moved afterwards, while ImGui drops glyphs
        // outside the clip rect as it adds them. A rect of real screen size would lose text that
        // ends up visible.
        shared.ClipRectFullscreen = ImVec4(-1e7f, -1e7f, 1e7f, 1e7f);
        list = std::make_unique<ImDrawList>(&shared);
        lists[0] = list.get();
    }
};

// Built on first use, which waits for the font atlas if it is not baked yet.
Frame& F()
{
    static Frame f;
    return f;
}

// Draws in a rect's own space (y up); each primitive's vertices are carried to pixels after it
// is added, so scaled, squashed and turned rects draw exactly as they are hit.
class ImGuiPainter final : public Painter
{
public:
    explicit ImGuiPainter(ImDrawList& dl) : dl_(dl) {}
    // Call before painting each node. P negates y on the way into ImGui and the flip here undoes
    // it, so a vertex lands where localToPixels puts the original point.
    void setSpace(const Affine& localToPixels)
    {
        m_ = localToPixels * Affine::Scale({1.0f, -1.0f});
        // how many pixels one local unit spans, for picking the font size
        unit_ = std::sqrt(std::fabs(localToPixels.determinant()));
    }

    void rect(const Rect& r, Color c, float radius) override
    {
        if (c.a <= 0.0f) return;
        // Marks where this primitive's vertices begin, so that carry moves these and leaves
        // earlier ones alone.
        const int start = dl_.VtxBuffer.Size;
        dl_.AddRectFilled(P(r.min.x, r.max.y), P(r.max.x, r.min.y), ToU32(c), radius,
                          radius > 0.0f ? ImDrawFlags_RoundCornersAll : ImDrawFlags_RoundCornersNone);
        carry(start);
    }
    void rectOutline(const Rect& r, Color c, float radius, float thickness) override
    {
        if (c.a <= 0.0f) return;
        const int start = dl_.VtxBuffer.Size;
        // ImGui centres a stroke on its path, so the path is pulled in by half the thickness to
        // keep the outline within the rect; the radius shrinks by as much to keep the corners
        // parallel.
        const float h = thickness * 0.5f;
        dl_.AddRect(P(r.min.x + h, r.max.y - h), P(r.max.x - h, r.min.y + h), ToU32(c),
                    std::max(0.0f, radius - h), ImDrawFlags_RoundCornersAll, thickness);
        carry(start);
    }
    void circle(Vector2 center, float radius, Color c) override
    {
        if (c.a <= 0.0f || radius <= 0.0f) return;
        const int start = dl_.VtxBuffer.Size;
        // The segment count follows the radius in pixels, as a small local radius may be magnified
        // a lot.
        dl_.AddCircleFilled(P(center.x, center.y), radius, ToU32(c), Segments(radius * unit_));
        carry(start);
    }
    void ring(Vector2 center, float radius, Color c, float thickness) override
    {
        if (c.a <= 0.0f || radius <= 0.0f) return;
        const int start = dl_.VtxBuffer.Size;
        dl_.AddCircle(P(center.x, center.y), radius, ToU32(c), Segments(radius * unit_), thickness);
        carry(start);
    }
    void line(Vector2 a, Vector2 b, Color c, float thickness) override
    {
        if (c.a <= 0.0f) return;
        const int start = dl_.VtxBuffer.Size;
        // round caps keep icon strokes soft at the joints
        dl_.AddLine(P(a.x, a.y), P(b.x, b.y), ToU32(c), thickness);
        dl_.AddCircleFilled(P(a.x, a.y), thickness * 0.5f, ToU32(c), 12);
        dl_.AddCircleFilled(P(b.x, b.y), thickness * 0.5f, ToU32(c), 12);
        carry(start);
    }
    void polygon(const Vector2* pts, int n, Color c) override
    {
        if (c.a <= 0.0f || n < 3) return;
        std::vector<ImVec2> v;
        v.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            v.push_back(P(pts[i].x, pts[i].y));
        // ImGui wants clockwise on screen for its anti-aliased fringe to face outwards
        float area = 0.0f;
        // Twice the signed area, with y already pointing down: (0,0), (1,0), (1,1) gives +1 and is
        // clockwise on screen, so a negative sum means the order must be reversed. The outline has
        // to be convex for the fill below.
        for (int i = 0; i < n; ++i)
            area += v[i].x * v[(i + 1) % n].y - v[(i + 1) % n].x * v[i].y;
        if (area < 0.0f) std::reverse(v.begin(), v.end());
        const int start = dl_.VtxBuffer.Size;
        dl_.AddConvexPolyFilled(v.data(), n, ToU32(c));
        carry(start);
    }
    void text(std::string_view s, Vector2 topLeft, float size, bool bold, Color c) override
    {
        if (c.a <= 0.0f || s.empty() || size <= 0.0f) return;
        // The font is chosen by final pixel size but the text is laid out in local units: size 40
        // at 0.5 pixels per unit picks the font for 20 pixels, is added at 40, and carry shrinks
        // it.
        ImFont* font = fonts::Pick(bold, size * unit_);
        const int start = dl_.VtxBuffer.Size;
        dl_.AddText(font, size, P(topLeft.x, topLeft.y), ToU32(c), s.data(), s.data() + s.size());
        carry(start);
    }
    void image(unsigned tex, const Rect& r, Color c, Vector2 uv0, Vector2 uv1) override
    {
        if (c.a <= 0.0f || !tex) return;
        const int start = dl_.VtxBuffer.Size;
        // uv0 belongs to the top left corner and uv1 to the bottom right. Another texture than the
        // atlas starts a new draw command.
        dl_.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)), P(r.min.x, r.max.y),
                     P(r.max.x, r.min.y), ImVec2(uv0.x, uv0.y), ImVec2(uv1.x, uv1.y), ToU32(c));
        carry(start);
    }

private:
    static ImVec2 P(float x, float y) { return {x, -y}; }
    // A radius of 50 pixels gives 45 + 8 = 53 segments; 2 pixels gives 9, raised to 12, and 200
    // gives 188, cut to 96.
    int Segments(float pixelRadius) const
    {
        return std::clamp(static_cast<int>(pixelRadius * 0.9f) + 8, 12, 96);
    }
    // Runs to the end of the buffer, so it must be called once per primitive, before the next is
    // added; a second call would transform the same vertices twice.
    void carry(int start)
    {
        for (int i = start; i < dl_.VtxBuffer.Size; ++i)
        {
            ImDrawVert& v = dl_.VtxBuffer.Data[i];
            const Vector2 p = m_.apply({v.pos.x, v.pos.y});
            v.pos = ImVec2(p.x, p.y);
        }
    }

    ImDrawList& dl_;
    Affine m_;
    // Geometric mean of the two axes: a space stretched 2 across and squashed to 0.5 down still
    // counts as 1.
    float unit_ = 1.0f;
};
} // namespace

DrawStats BuildDrawData(const engine::Scene& scene, engine::Vector2 fb, const std::vector<std::string>* panel)
{
    Frame& f = F();
    ImDrawList& dl = *f.list;
    dl._ResetForNewFrame();
    dl.PushClipRectFullScreen();
    dl.PushTextureID(fonts::Atlas().TexID);

    DrawStats stats;
    const Vector2 screen = Screen::size();
    // game screen pixels (y up) to framebuffer pixels (y down)
    const Affine toFb{fb.x / screen.x, 0.0f, 0.0f, -fb.y / screen.y, 0.0f, fb.y};
    ImGuiPainter painter(dl);
    // Must precede the walk, since nodes() holds whatever the last layout left.
    Canvas::LayoutAll(scene);
    for (Canvas* c : Canvas::Ordered(scene))
        for (const Canvas::Node& n : c->nodes())
        {
            if (n.graphicCount == 0) continue;
            painter.setSpace(toFb * n.toScreen);
            for (int i = n.firstGraphic; i < n.firstGraphic + n.graphicCount; ++i)
            {
                c->graphics()[static_cast<size_t>(i)]->paint(painter, n.localRect);
                ++stats.widgets;
            }
        }
    // The panel is added straight in framebuffer pixels, without the painter. A height of 720
    // gives type of 17 pixels; 360 would give 9 and is raised to 12.
    if (panel && !panel->empty())
    {
        // framebuffer pixels, y down; sized to the picture so it reads the same on any window
        const float size = std::max(12.0f, std::round(fb.y / 720.0f * 17.0f));
        ImFont* font = fonts::Pick(false, size);
        const float pad = size * 0.5f, lineHeight = size * 1.25f;
        float width = 0.0f;
        for (const std::string& line : *panel)
            width = std::max(width, font->CalcTextSizeA(size, 1e7f, 0.0f, line.c_str()).x);
        const ImVec2 a(pad, pad);
        const ImVec2 b(a.x + width + 2.0f * pad, a.y + lineHeight * static_cast<float>(panel->size()) + pad);
        dl.AddRectFilled(a, b, IM_COL32(0, 0, 0, 170), size * 0.3f);
        float y = a.y + pad * 0.5f;
        for (const std::string& line : *panel)
        {
            dl.AddText(font, size, ImVec2(a.x + pad, y), IM_COL32(255, 255, 255, 255), line.c_str());
            y += lineHeight;
        }
        ++stats.widgets;
    }
    dl.PopTextureID();
    dl.PopClipRect();
    // every command may draw anywhere on the framebuffer
    for (ImDrawCmd& cmd : dl.CmdBuffer)
        cmd.ClipRect = ImVec4(0.0f, 0.0f, fb.x, fb.y);
    // ImGui can leave an empty command open at the end. Dropping it keeps the command count to
    // real draws; a callback has no elements either but must stay.
    while (!dl.CmdBuffer.empty() && dl.CmdBuffer.back().ElemCount == 0 && !dl.CmdBuffer.back().UserCallback)
        dl.CmdBuffer.pop_back();

    ImDrawData& d = f.data;
    d.Valid = true;
    d.CmdLists = f.lists;
    d.CmdListsCount = 1;
    d.TotalVtxCount = dl.VtxBuffer.Size;
    d.TotalIdxCount = dl.IdxBuffer.Size;
    // The vertices are already in framebuffer pixels, hence the zero origin and the scale of 1.
    d.DisplayPos = ImVec2(0.0f, 0.0f);
    d.DisplaySize = ImVec2(fb.x, fb.y);
    d.FramebufferScale = ImVec2(1.0f, 1.0f);

    stats.vertices = dl.VtxBuffer.Size;
    stats.indices = dl.IdxBuffer.Size;
    stats.commands = dl.CmdBuffer.Size;
    return stats;
}

// Before the first build this returns data not yet marked Valid.
ImDrawData* LastDrawData()
{
    return &F().data;
}

} // namespace ui
