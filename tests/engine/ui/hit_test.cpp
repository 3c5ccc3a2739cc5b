// Hit testing through scaled, rotated, stretched and nested rects, on two screen sizes.
#include "UiFixture.h"

#include "platform/ui/EventSystem.h"

using engine::Vector2;

namespace
{
// A on the centre, twice as wide by its local scale; B in A's top-right corner; S fills A
// inside a 20-unit margin under B; R turned a quarter.
void BuildHud(engine::Scene& s)
{
    engine::GameObject* canvas = ui::CreateCanvas(s, "Hud");
    ui::Image* a = ui::CreatePanel(*canvas, "A", {0.5f, 0.5f}, {0, 0}, {400, 200});
    // On the reference screen A now spans x 560 to 1360 and y 440 to 640, with y going up. Its
    // children inherit the doubling, so their local x distances count twice as well.
    a->transform().setLocalScale({2.0f, 1.0f, 1.0f});
    ui::Image* st = ui::CreatePanel(a->gameObject(), "S", {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The margin is in A's local units: 40 pixels at the sides but 20 above and below, which puts
    // S at x 600 to 1320 and y 460 to 620.
    st->rectTransform()->stretch(20.0f);
    // Ten local units in from A's corner, B covers x 1140 to 1340 and y 580 to 630. It overlaps S
    // and is created after it, so it wins there.
    engine::GameObject* b = ui::CreateRect(a->gameObject(), "B", {1.0f, 1.0f}, {-10, -10}, {100, 50});
    b->addComponent<ui::Image>();
    b->addComponent<ui::Button>();
    ui::Image* r = ui::CreatePanel(*canvas, "R", {0.5f, 0.5f}, {-600, 0}, {200, 50});
    // Turned about its centre (360, 540), R covers x 335 to 385 and y 440 to 640; unturned it
    // would be x 260 to 460.
    r->transform().setLocalEulerAngles({0, 0, 90});
    ui::CreateText(*canvas, "Label", "not a target", {0.5f, 0.5f}, {0, -400}, {400, 100});
}

// Names the topmost graphic under p, or "-" for a miss, so that misses fit in the same table as
// hits. The graphic is only read after the hit has been checked.
std::string HitName(Vector2 p)
{
    const ui::Hit h = ui::EventSystem::Raycast(*engine::Application::activeScene(), p);
    return h ? h.graphic->gameObject().name() : "-";
}

struct Case
{
    const char* what;
    Vector2 point; // on the 1920x1080 reference screen
    const char* hit;
};

// The points sit close to the edges on purpose. (1000, 630) is above S's top at 620 but below A's
// at 640, and (1341, 600) is past both B's edge at 1340 and S's at 1320, which leaves only A.
const Case kCases[] = {
    {"inside B, topmost over S and A", {1200, 600}, "B"},
    {"inside S beside B", {1100, 600}, "S"},
    {"in A's margin above S", {1000, 630}, "A"},
    {"in A only because of its x scale", {580, 540}, "A"},
    {"left of the scaled A", {550, 540}, "-"},
    {"on the quarter-turned R", {360, 620}, "R"},
    {"where R would lie unturned", {300, 540}, "-"},
    {"on a label, which lets touches through", {960, 140}, "-"},
    {"B's right edge, inclusive", {1340, 600}, "B"},
    {"just past B's right edge, in A's margin", {1341, 600}, "A"},
};
} // namespace

struct UiHitTest : UiTest
{
};

TEST_F(UiHitTest, ScaledNestedAndTurnedRects)
{
    start(BuildHud);
    for (const Vector2 screen : {Vector2(1920, 1080), Vector2(1280, 720)})
    {
        ui::Screen::SetDrawableSource([screen] { return screen; });
        // The layout has to run after the screen size changes and before any raycast, or the rects
        // would still be those of the previous size.
        ui::Canvas::LayoutAll(app->scene());
        // Both screens are 16:9, so one factor serves x and y: on 1280x720 the point (1200, 600)
        // becomes (800, 400).
        const float k = screen.x / 1920.0f;
        for (const Case& c : kCases)
            EXPECT_EQ(HitName(c.point * k), c.hit) << c.what << " on " << screen.x << "x" << screen.y;
        const ui::Rect r = engine::Find("Hud/R")->getComponent<ui::RectTransform>()->screenBounds();
        EXPECT_NEAR(r.size().x, 50.0f * k, 0.01f) << "the turned rect's box is tall and narrow";
        EXPECT_NEAR(r.size().y, 200.0f * k, 0.01f);
    }
}

TEST_F(UiHitTest, HiddenDisabledAndOverlaidCanvases)
{
    start(BuildHud);
    ui::Canvas::LayoutAll(app->scene());
    EXPECT_EQ(HitName({1200, 600}), "B");

    engine::Find("Hud/A/B")->setActive(false);
    ui::Canvas::LayoutAll(app->scene());
    EXPECT_EQ(HitName({1200, 600}), "S") << "an inactive button takes no touch";

    engine::GameObject* top = ui::CreateCanvas(app->scene(), "Dialog", 5);
    ui::CreatePanel(*top, "Blocker", {0.5f, 0.5f}, {0, 0}, {1920, 1080}, {0, 0, 0, 0.0f});
    ui::Canvas::LayoutAll(app->scene());
    EXPECT_EQ(HitName({1200, 600}), "Blocker") << "a higher sorting order lies on top, even transparent";

    top->getComponent<ui::Canvas>()->setEnabled(false);
    ui::Canvas::LayoutAll(app->scene());
    EXPECT_EQ(HitName({1200, 600}), "S") << "a disabled canvas neither draws nor blocks";

    // The Dialog canvas is still disabled from the step before, so now no canvas is left to hit.
    engine::Find("Hud")->getComponent<ui::Canvas>()->setEnabled(false);
    ui::Canvas::LayoutAll(app->scene());
    EXPECT_EQ(HitName({1200, 600}), "-");
}

TEST_F(UiHitTest, ScalerMatchesWidthOrHeight)
{
    start({});
    ui::CanvasScaler s;
    // match 0 takes the width ratio and 1 the height ratio. Between them the blend is geometric:
    // 960x1080 has ratios 0.5 and 1, and halfway gives 0.5^0.5 = 0.7071, not 0.75. At 1280x720
    // both ratios are 0.6667, so match makes no difference.
    const struct
    {
        Vector2 screen;
        float match, scale;
    } cases[] = {
        {{1920, 1080}, 0.5f, 1.0f},  {{3840, 2160}, 0.0f, 2.0f},   {{2400, 1080}, 1.0f, 1.0f},
        {{2400, 1080}, 0.0f, 1.25f}, {{960, 1080}, 0.5f, 0.7071f}, {{1280, 720}, 0.3f, 0.6667f},
    };
    for (const auto& c : cases)
    {
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.scaleFor(c.screen), c.scale, 1e-3f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

// Expand fits the whole reference on any shape, and never lets an enlarged scale (a smaller
// reference) shrink the canvas below the room its layout needs.
TEST_F(UiHitTest, ExpandingScalerKeepsTheWholeLayout)
{
    start({});
    ui::CanvasScaler s;
    s.mode = ui::CanvasScaler::Mode::Expand;
    // The smaller of the two screen-to-reference ratios wins, so 2048x1536 gives min(1.0667,
    // 1.4222). A non-zero room caps it in the same way: 2560x1080 against 1280x720 would be 1.5,
    // but a room of 1920x1080 lowers it to 1. A room of {0, 0} sets no cap.
    const struct
    {
        Vector2 screen, reference, room;
        float scale;
    } cases[] = {
        {{2400, 1080}, {1920, 1080}, {0, 0}, 1.0f},        {{2048, 1536}, {1920, 1080}, {0, 0}, 1.0667f},
        {{720, 1280}, {1920, 1080}, {0, 0}, 0.375f},       {{800, 600}, {1920, 1080}, {0, 0}, 0.4167f},
        {{1280, 720}, {1280, 720}, {1920, 1080}, 0.6667f}, {{1280, 720}, {1280, 720}, {1600, 900}, 0.8f},
        {{2560, 1080}, {1280, 720}, {1920, 1080}, 1.0f},   {{1280, 720}, {2560, 1440}, {1920, 1080}, 0.5f},
    };
    for (const auto& c : cases)
    {
        // The scaler is shared by all the cases, so both fields are set each time and nothing
        // carries over from the case before.
        s.referenceResolution = c.reference;
        s.minCanvasSize = c.room;
        EXPECT_NEAR(s.scaleFor(c.screen), c.scale, 1e-3f)
            << c.screen.x << "x" << c.screen.y << " for " << c.reference.x << "x" << c.reference.y;
    }
}
