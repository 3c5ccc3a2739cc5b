// Text measured and laid out headless, and the draw lists that carry scaled rects to pixels.
#include "UiFixture.h"

#include "platform/ui/Draw.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Fonts.h"

#include <imgui/imgui.h>

using engine::Vector2;

TEST(UiText, MeasuresLatinAndCyrillicHeadless)
{
    ASSERT_TRUE(ui::fonts::HaveDejaVu());
    ImFont* f = ui::fonts::Reference(false);
    // The plain FindGlyph would return the fallback glyph for a missing character and hide the
    // gap; this lookup returns null instead.
    for (ImWchar c :
         {ImWchar('K'), ImWchar(0x0416) /* Ж */, ImWchar(0x0451) /* ё */, ImWchar(0x20BD) /* ₽ */})
        EXPECT_NE(f->FindGlyphNoFallback(c), nullptr) << "U+" << std::hex << c;

    const Vector2 one = ui::MeasureText("Гараж", 40.0f);
    EXPECT_GT(one.x, 40.0f);
    EXPECT_NEAR(ui::MeasureText("Гараж", 80.0f).x, one.x * 2.0f, 1.0f) << "width follows the size";
    EXPECT_GT(ui::MeasureText("Гараж", 40.0f, true).x, one.x) << "bold is wider";

    // wrapping at word boundaries; lines keep their words whole
    const ui::TextLayout l = ui::LayoutText("Начав новую игру, будут удалены все сохранения. Вы уверены?",
                                            {{0, 0}, {500, 400}}, 40.0f, false, ui::Align::UpperCenter, true);
    // Fatal on failure, because lines[0] is read further down.
    ASSERT_GE(l.lines.size(), 3u);
    for (const ui::TextLine& line : l.lines)
    {
        EXPECT_LE(line.width, 500.0f) << line.text;
        // The rect runs from x 0 to 500, so every line's middle belongs at 250 whatever its width.
        EXPECT_NEAR(line.topLeft.x + line.width * 0.5f, 250.0f, 0.5f) << "centred";
        // The space where a line was broken must not stay at its end, where it would count towards
        // the width and push the line off centre.
        EXPECT_NE(line.text.back(), ' ');
    }
    // y goes up in these rects, so the top of a box 400 high is at y 400.
    EXPECT_FLOAT_EQ(l.lines[0].topLeft.y, 400.0f) << "upper alignment starts at the top";

    ui::Text t;
    t.text = "Политика конфиденциальности";
    t.fontSize = 60.0f;
    // With wrapping off, a smaller size is the only way left to fit the 300 units of width.
    t.wrap = false;
    t.bestFit = true;
    const ui::TextLayout fit = t.layoutIn({{0, 0}, {300, 80}});
    EXPECT_LT(fit.size, 60.0f);
    EXPECT_LE(fit.extent.x, 300.5f) << "best fit shrinks until the line fits";
}

struct UiDraw : UiTest
{
};

TEST_F(UiDraw, PixelsFollowTheRectsScaleAndTheScreen)
{
    start(
        [](engine::Scene& s)
        {
            engine::GameObject* c = ui::CreateCanvas(s, "Hud");
            ui::Image* bar = ui::CreatePanel(*c, "Bar", {0.5f, 0.5f}, {0, 0}, {400, 100}, {1, 1, 1, 1}, 0.0f);
            // A shadow would add vertices of its own around the bar and widen the bounds measured
            // below.
            bar->shadow = false;
            bar->transform().setLocalScale({2.0f, 1.0f, 1.0f}); // squashed only horizontally
            ui::CreateText(*c, "Money", "1 250 ₽", {0.0f, 1.0f}, {40, -40}, {500, 100}, 60.0f,
                           ui::Align::UpperLeft);
        });
    ui::Screen::SetDrawableSource([] { return Vector2(1280, 720); });
    const ui::DrawStats st = ui::BuildDrawData(app->scene(), {1280, 720});
    EXPECT_EQ(st.widgets, 2);
    EXPECT_LE(st.commands, 2) << "one atlas, one draw call or so";

    ImDrawList* dl = ui::LastDrawData()->CmdLists[0];
    // Starts inside out, so the first vertex of the bar sets both corners.
    Vector2 lo(1e9f), hi(-1e9f);
    // the bar's vertices come first; the text's follow
    const float k = 1280.0f / 1920.0f;
    int textStart = -1;
    for (int i = 0; i < dl->VtxBuffer.Size; ++i)
    {
        const ImDrawVert& v = dl->VtxBuffer[i];
        // In the draw list y goes down. The bar is centred at 360 and about 67 high, so it stays
        // between roughly 327 and 393, while the text ends above 80; 200 separates the two
        // clearly.
        if (v.pos.y < 200.0f) // the money text lies in the top-left
        {
            textStart = textStart < 0 ? i : textStart;
            continue;
        }
        lo = glm::min(lo, Vector2(v.pos.x, v.pos.y));
        hi = glm::max(hi, Vector2(v.pos.x, v.pos.y));
    }
    // 800 * 0.6667 is 533.3 pixels; the tolerance of 2 leaves room for the antialiased fringe
    // around the edges.
    EXPECT_NEAR(hi.x - lo.x, 800.0f * k, 2.0f) << "twice the 400 width, scaled to the screen";
    EXPECT_NEAR(hi.y - lo.y, 100.0f * k, 2.0f);
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 640.0f, 1.0f);
    // Has to be fatal: textStart is the first index of the next loop, and -1 would read before the
    // buffer.
    ASSERT_GE(textStart, 0);
    // Every vertex from here on is checked as text, so one of the bar's coming after it would fail
    // the bounds and show that the order had changed.
    for (int i = textStart; i < dl->VtxBuffer.Size; ++i)
    {
        const ImDrawVert& v = dl->VtxBuffer[i];
        EXPECT_GE(v.pos.x, 40.0f * k - 1.0f);
        // The right end of the text's own rect: 540 * 0.6667 is 360 pixels.
        EXPECT_LE(v.pos.x, (40.0f + 500.0f) * k);
        EXPECT_GE(v.pos.y, 40.0f * k - 1.0f) << "text starts below the top margin";
        EXPECT_LE(v.pos.y, (40.0f + 80.0f) * k);
    }
}

TEST_F(UiDraw, LaterSiblingsDrawOnTop)
{
    start(
        [](engine::Scene& s)
        {
            engine::GameObject* c = ui::CreateCanvas(s, "Hud");
            ui::CreatePanel(*c, "Red", {0.5f, 0.5f}, {0, 0}, {300, 300}, {1, 0, 0, 1})->shadow = false;
            ui::CreatePanel(*c, "Blue", {0.5f, 0.5f}, {50, 50}, {300, 300}, {0, 0, 1, 1})->shadow = false;
        });
    // Rebuilds the draw data and names the panels from bottom to top. Vertices are stored in
    // drawing order, so the colour found first lies underneath.
    auto order = [&]
    {
        ui::BuildDrawData(app->scene(), {1920, 1080});
        const ImDrawList* dl = ui::LastDrawData()->CmdLists[0];
        int firstRed = -1, firstBlue = -1;
        for (int i = 0; i < dl->VtxBuffer.Size; ++i)
        {
            const ImU32 col = dl->VtxBuffer[i].col & 0x00FFFFFF; // without alpha (fringes fade out)
            if (col == IM_COL32(255, 0, 0, 0) && firstRed < 0) firstRed = i;
            if (col == IM_COL32(0, 0, 255, 0) && firstBlue < 0) firstBlue = i;
        }
        return std::string(firstRed < firstBlue ? "red, blue" : "blue, red");
    };
    EXPECT_EQ(order(), "red, blue");
    // Red moves from index 0 to 1, after Blue, which makes it the last one drawn.
    engine::Find("Hud/Red")->transform().setSiblingIndex(1);
    EXPECT_EQ(order(), "blue, red");
    ui::Canvas::LayoutAll(app->scene());
    // The point lies in both panels: Red covers x 810 to 1110 and y 390 to 690, Blue the same
    // shifted by 50 each way. Only the sibling order can decide between them.
    EXPECT_EQ(ui::EventSystem::Raycast(app->scene(), {1000, 580}).graphic->gameObject().name(), "Red")
        << "what draws on top takes the touch";
}

TEST(UiText, BestFitFollowsTheText)
{
    // One Text is used for all three strings, so a size kept from an earlier fit would show up in
    // a later one.
    ui::Text t;
    t.fontSize = 48.0f;
    t.wrap = false;
    t.bestFit = true;
    const ui::Rect room{{0, 0}, {260, 60}};
    t.text = "Back";
    // Best fit only shrinks: a word with room to spare stays at fontSize and is not enlarged to
    // fill the box.
    EXPECT_FLOAT_EQ(t.layoutIn(room).size, 48.0f);
    t.text = "Политика конфиденциальности";
    const float shrunk = t.layoutIn(room).size;
    EXPECT_LT(shrunk, 30.0f);
    t.text = "Назад";
    // Each fit has to start again from fontSize; starting from the shrunk size would leave this
    // word below 30.
    EXPECT_FLOAT_EQ(t.layoutIn(room).size, 48.0f) << "a shorter text grows back";
}
