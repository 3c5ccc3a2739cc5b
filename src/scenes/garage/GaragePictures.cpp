/*
 * Paints small pictures on the CPU and hands each over as a texture. A picture function makes a
 * canvas, lays shapes on it from back to front and ends with the call that gives the pixels away.
 * The shape helpers describe themselves as a signed distance, and one shared routine turns that
 * distance into soft-edged coverage and blends it in. Wheel and spoiler pictures go through a
 * cache of weak pointers, so equal requests share one texture while somebody holds it; the other
 * pictures are painted anew on each call.
 */
#include "scenes/garage/GaragePictures.h"

#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace garage_scene
{
namespace
{
using engine::Color;
using engine::Vector2;

constexpr float kPi = 3.14159265f;

// A small RGBA painter: shapes as signed distances with a one-pixel soft edge, drawn "over".
class Canvas
{
public:
    // The buffer holds four bytes per pixel and starts at zero, so whatever no shape touches stays
    // fully clear. The width is widened before the multiplication so that the product is worked
    // out in size_t.
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0) {}

    // Fills the pixels where `sd` is negative. `sd` takes a point in canvas pixels and returns the
    // distance to the outline, below zero inside. The box only limits which pixels are visited, so
    // it must enclose the shape or the shape is cut off.
    template <class Sd> void shape(float x0, float y0, float x1, float y1, Color c, Sd sd)
    {
        // The two extra pixels leave room for the soft edge. Clamping to the canvas lets a shape
        // hang over the border, and one wholly outside gives an empty range: with x1 = -10 the
        // last column is -8, before the first column 0.
        const int ix0 = std::max(0, static_cast<int>(std::floor(x0 - 2))),
                  iy0 = std::max(0, static_cast<int>(std::floor(y0 - 2)));
        const int ix1 = std::min(w_ - 1, static_cast<int>(std::ceil(x1 + 2))),
                  iy1 = std::min(h_ - 1, static_cast<int>(std::ceil(y1 + 2)));
        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x)
            {
                // Distances are taken at the pixel's centre, hence the half-pixel offset.
                const float d = sd(Vector2(x + 0.5f, y + 0.5f));
                // Turns distance into coverage over one pixel: d = -0.5 or less gives 1, d = 0 on
                // the outline gives 0.5, and d = 0.5 or more gives 0.
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cover > 0.0f) blend(x, y, c, cover);
            }
    }
    void circle(Vector2 c, float r, Color col)
    {
        shape(c.x - r, c.y - r, c.x + r, c.y + r, col, [=](Vector2 p) { return glm::length(p - c) - r; });
    }
    void ring(Vector2 c, float r, float width, Color col)
    {
        // The band is centred on `r`, half its width to each side: r = 36 with width 10 covers
        // radii 31 to 41.
        shape(c.x - r - width, c.y - r - width, c.x + r + width, c.y + r + width, col,
              [=](Vector2 p) { return std::abs(glm::length(p - c) - r) - width * 0.5f; });
    }
    void rect(float x0, float y0, float x1, float y1, Color col, float radius = 0.0f)
    {
        // Works from the centre and half sizes, so x0 must not exceed x1, nor y0 exceed y1. A
        // radius up to half the shorter side keeps the straight edges where the caller put them.
        const Vector2 c((x0 + x1) * 0.5f, (y0 + y1) * 0.5f), half((x1 - x0) * 0.5f, (y1 - y0) * 0.5f);
        shape(x0, y0, x1, y1, col,
              [=](Vector2 p)
              {
                  // `q` is measured from an inner box shrunk by the radius, whose corners are the
                  // centres of the rounding arcs. For a 20 by 20 box with radius 4, the sharp
                  // corner has q = (4, 4) and a distance of 5.66 - 4 = 1.66, so it falls outside
                  // and the corner is rounded off.
                  const Vector2 q = glm::abs(p - c) - half + Vector2(radius);
                  return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) -
                         radius;
              });
    }
    void line(Vector2 a, Vector2 b, float width, Color col)
    {
        shape(std::min(a.x, b.x) - width, std::min(a.y, b.y) - width, std::max(a.x, b.x) + width,
              std::max(a.y, b.y) + width, col,
              [=](Vector2 p)
              {
                  const Vector2 pa = p - a, ba = b - a;
                  // `h` is where the nearest point lies along the segment, 0 at `a` and 1 at `b`.
                  // The clamp gives the line round ends, and the small floor avoids dividing by
                  // zero when both ends coincide, which then draws a dot.
                  const float h =
                      std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
                  return glm::length(pa - ba * h) - width * 0.5f;
              });
    }
    // A convex polygon, points in either winding.
    void polygon(const std::vector<Vector2>& pts, Color col)
    {
        // The bounds start inverted so that the first point replaces all four of them.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        float area = 0.0f;
        for (size_t i = 0; i < pts.size(); ++i)
        {
            x0 = std::min(x0, pts[i].x), y0 = std::min(y0, pts[i].y);
            x1 = std::max(x1, pts[i].x), y1 = std::max(y1, pts[i].y);
            const Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
            // Adds up twice the signed area; its sign tells the winding. The unit square (0,0),
            // (1,0), (1,1), (0,1) sums to 2, and its first edge then gets the normal (0, -1),
            // which points away from the square.
            area += a.x * b.y - b.x * a.y;
        }
        const float s = area > 0 ? 1.0f : -1.0f;
        shape(x0, y0, x1, y1, col,
              [&](Vector2 p)
              {
                  // The largest distance to any edge's line is negative only when the point is
                  // behind every edge. That holds for convex outlines alone; a dent in the outline
                  // would be cut away along the lines of its edges.
                  float d = -1e9f;
                  for (size_t i = 0; i < pts.size(); ++i)
                  {
                      const Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
                      const Vector2 e = glm::normalize(b - a);
                      const Vector2 n = Vector2(e.y, -e.x) * s; // outward
                      d = std::max(d, glm::dot(p - a, n));
                  }
                  return d;
              });
    }
    // Gives the pixel buffer away, so this must be the last call on a canvas: drawing afterwards
    // would index an emptied vector.
    Picture texture() { return render::Texture::FromPixels(w_, h_, std::move(px_), true, false); }

private:
    // Puts one colour over a pixel. There is no bounds check here; the clamped loops in `shape`
    // guarantee that x and y lie on the canvas.
    void blend(int x, int y, Color c, float cover)
    {
        uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        const float a = c.a * cover;
        const float da = p[3] / 255.0f;
        // Colours are stored without alpha multiplied in, which is why the mix is divided by the
        // resulting alpha below. Half-covered white over opaque black gives a = 0.5, oa = 1 and a
        // channel of 0.5, stored as 128. On a clear pixel the division restores the shape's own
        // colour, so soft edges do not darken.
        const float oa = a + da * (1.0f - a);
        for (int k = 0; k < 3; ++k)
        {
            const float dc = p[k] / 255.0f;
            const float oc = oa > 0 ? (c[k] * a + dc * da * (1.0f - a)) / oa : 0.0f;
            p[k] = static_cast<uint8_t>(std::clamp(oc, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
        p[3] = static_cast<uint8_t>(std::clamp(oa, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    int w_, h_;
    std::vector<uint8_t> px_;
};

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kTyre{0.09f, 0.09f, 0.1f, 1};
constexpr Color kTyreSide{0.2f, 0.2f, 0.22f, 1};

// Paints from the tyre inward, each layer covering part of the one before. All sizes derive from
// `r`, so the wheel scales as a whole.
void DrawWheel(Canvas& c, Vector2 at, float r, int set)
{
    struct Style
    {
        Color rim;
        int spokes;
        // The radius meant here is the rim's, not the tyre's. With r = 74 the rim is 53.3 pixels,
        // and 0.16 makes a spoke about 8.5 pixels wide.
        float spokeWidth; // of the radius
        bool split;       // twin spokes
        bool mesh;        // a cross-laced mesh rim
    };
    static const Style styles[6] = {
        {{0.72f, 0.74f, 0.77f, 1}, 5, 0.16f, false, false},  // plain steel-look five spoke
        {{0.85f, 0.86f, 0.9f, 1}, 6, 0.1f, true, false},     // bright twin six
        {{0.12f, 0.12f, 0.13f, 1}, 10, 0.07f, false, false}, // black ten spoke
        {{0.95f, 0.75f, 0.2f, 1}, 5, 0.12f, true, false},    // gold twin five
        {{0.85f, 0.2f, 0.15f, 1}, 3, 0.2f, false, false},    // red three blade
        {{0.8f, 0.82f, 0.86f, 1}, 12, 0.035f, false, true}}; // silver mesh
    // Numbers outside 1 to 6 take the nearest style, so the table is never read out of range.
    const Style& s = styles[std::clamp(set, 1, 6) - 1];
    c.circle(at, r, kTyre);
    c.ring(at, r * 0.86f, r * 0.05f, kTyreSide);
    const float rimR = r * 0.72f;
    // The disc behind the spokes is the rim's colour at 55 percent, so the spokes stand out
    // against it.
    c.circle(at, rimR, {s.rim.r * 0.55f, s.rim.g * 0.55f, s.rim.b * 0.55f, 1});
    c.ring(at, rimR * 0.94f, r * 0.07f, s.rim);
    for (int i = 0; i < s.spokes; ++i)
    {
        // Starting at minus a quarter turn points the first spoke up, because y grows downward.
        // Five spokes then follow every 72 degrees.
        const float a = 2 * kPi * i / s.spokes - kPi / 2;
        auto spoke = [&](float offset)
        {
            const Vector2 d(std::cos(a + offset), std::sin(a + offset));
            // The inner end at 0.2 disappears under the hub of 0.24 drawn later, and the outer end
            // at 0.9 runs into the rim's band, so neither end shows a gap.
            c.line(at + d * (rimR * 0.2f), at + d * (rimR * 0.9f), rimR * s.spokeWidth, s.rim);
        };
        if (s.split)
        {
            // A twin is two spokes turned 0.09 radians to each side, about 10 degrees apart.
            spoke(0.09f);
            spoke(-0.09f);
        }
        else
            spoke(0.0f);
        if (s.mesh)
        {
            // Laces this spoke to the next with two thin crossing lines. For the last spoke the
            // angle passes a full turn and comes back to the first.
            const Vector2 d1(std::cos(a), std::sin(a)),
                d2(std::cos(a + 2 * kPi / s.spokes), std::sin(a + 2 * kPi / s.spokes));
            c.line(at + d1 * (rimR * 0.9f), at + d2 * (rimR * 0.45f), rimR * 0.03f, s.rim);
            c.line(at + d2 * (rimR * 0.9f), at + d1 * (rimR * 0.45f), rimR * 0.03f, s.rim);
        }
    }
    c.circle(at, rimR * 0.24f, s.rim);
    c.circle(at, rimR * 0.1f, {0.25f, 0.25f, 0.27f, 1});
    // a soft highlight across the top of the tyre
    c.ring(at, r * 0.95f, r * 0.03f, {1, 1, 1, 0.12f});
}

// The car's tail from the side, facing right: y grows downward in the canvas.
void DrawTail(Canvas& c, float w, float h)
{
    const Color paint{0.78f, 0.12f, 0.1f, 1}, dark{0.45f, 0.06f, 0.05f, 1}, glass{0.2f, 0.28f, 0.36f, 1};
    // Every coordinate is a fraction of the canvas. `PaintSpoiler` places its parts with the same
    // fractions, so moving the body here means moving the spoilers too.
    c.polygon({{w * 0.04f, h * 0.52f}, {w * 0.96f, h * 0.56f}, {w * 0.98f, h * 0.8f}, {w * 0.04f, h * 0.8f}},
              paint);
    c.polygon({{w * 0.04f, h * 0.52f}, {w * 0.22f, h * 0.3f}, {w * 0.5f, h * 0.3f}, {w * 0.68f, h * 0.54f}},
              paint);
    c.polygon({{w * 0.12f, h * 0.5f}, {w * 0.25f, h * 0.34f}, {w * 0.48f, h * 0.34f}, {w * 0.6f, h * 0.52f}},
              glass);
    c.rect(w * 0.9f, h * 0.6f, w * 0.97f, h * 0.66f, {1.0f, 0.35f, 0.2f, 1}, 2); // tail lamp
    c.circle({w * 0.3f, h * 0.8f}, h * 0.14f, kTyre);
    c.circle({w * 0.3f, h * 0.8f}, h * 0.07f, {0.7f, 0.72f, 0.75f, 1});
    c.line({w * 0.04f, h * 0.8f}, {w * 0.98f, h * 0.8f}, 2.0f, dark);
}
// A picture shown in several places (a wheel set on its tuning card and on the part-found panel)
// is painted once and shared while anything shows it.
template <typename Paint> Picture Kept(int kind, int n, Paint paint)
{
    // This static belongs to one instance of the template, and the wheel and spoiler callers pass
    // different lambda types, so each has a map of its own. The weak pointers do not keep a
    // texture alive.
    static std::map<std::pair<int, int>, std::weak_ptr<render::Texture>> kept;
    // A first request creates an empty slot, whose lock fails and leads on to painting. The
    // reference stays good while `paint` runs, since a std::map does not move its entries.
    std::weak_ptr<render::Texture>& slot = kept[{kind, n}];
    if (Picture p = slot.lock()) return p;
    Picture p = paint();
    slot = p;
    return p;
}
} // namespace

Picture WheelPicture(int set)
{
    // The key is the number as given, before `DrawWheel` clamps it: 6 and 7 look alike but are
    // kept as two textures.
    return Kept(0, set,
                [set]
                {
                    Canvas c(160, 160);
                    DrawWheel(c, {80, 80}, 74, set);
                    return c.texture();
                });
}

// Uses the canvas size of the spoiler pictures, so the car does not shift when one is swapped for
// the other.
Picture NoSpoilerPicture()
{
    Canvas c(192, 128);
    DrawTail(c, 192, 128);
    return c.texture();
}

namespace
{
Picture PaintSpoiler(int spoiler)
{
    const float w = 192, h = 128;
    Canvas c(192, 128);
    DrawTail(c, w, h);
    const Color wing{0.1f, 0.1f, 0.11f, 1}, edge{0.35f, 0.36f, 0.4f, 1};
    // After the clamp the default branch can only mean 3, which also serves larger numbers. In the
    // two winged cases the wing comes after its stands and hides their upper ends.
    switch (std::clamp(spoiler, 1, 3))
    {
    case 1: // a low lip along the boot's edge
        c.polygon(
            {{w * 0.7f, h * 0.55f}, {w * 0.97f, h * 0.53f}, {w * 0.99f, h * 0.47f}, {w * 0.82f, h * 0.52f}},
            wing);
        break;
    case 2: // a wing on two short stands
        c.line({w * 0.78f, h * 0.55f}, {w * 0.8f, h * 0.4f}, 4, edge);
        c.line({w * 0.9f, h * 0.56f}, {w * 0.92f, h * 0.4f}, 4, edge);
        c.rect(w * 0.7f, h * 0.34f, w * 0.99f, h * 0.41f, wing, 3);
        break;
    default: // a tall race wing with end plates
        c.line({w * 0.78f, h * 0.55f}, {w * 0.8f, h * 0.2f}, 5, edge);
        c.line({w * 0.9f, h * 0.56f}, {w * 0.92f, h * 0.2f}, 5, edge);
        c.rect(w * 0.66f, h * 0.13f, w * 0.99f, h * 0.21f, wing, 3);
        c.rect(w * 0.95f, h * 0.06f, w * 0.99f, h * 0.28f, {0.9f, 0.75f, 0.15f, 1}, 2);
        break;
    }
    return c.texture();
}
} // namespace

Picture SpoilerPicture(int spoiler)
{
    return Kept(1, spoiler, [spoiler] { return PaintSpoiler(spoiler); });
}

Picture HousePicture()
{
    Canvas c(160, 160);
    const Color wall{0.95f, 0.88f, 0.72f, 1}, roof{0.72f, 0.22f, 0.16f, 1}, wood{0.45f, 0.28f, 0.15f, 1},
        glass{0.55f, 0.78f, 0.95f, 1}, grass{0.35f, 0.68f, 0.3f, 1};
    c.rect(8, 132, 152, 150, grass, 6);
    // Drawn before the roof, which then covers its foot along the slope: the chimney stays visible
    // down to about y = 41 on its left side and y = 55 on its right.
    c.rect(104, 30, 120, 70, {0.5f, 0.3f, 0.25f, 1}); // chimney
    c.rect(30, 70, 130, 136, wall);
    c.polygon({{18, 74}, {80, 20}, {142, 74}}, roof);
    c.rect(70, 98, 92, 136, wood, 3);
    c.circle({87, 118}, 2, {0.95f, 0.8f, 0.3f, 1});
    // Two windows, 20 wide, each 10 pixels away from the door that spans 70 to 92.
    for (float x : {40.0f, 102.0f})
    {
        c.rect(x, 88, x + 20, 110, {1, 1, 1, 1}, 2);
        c.rect(x + 2, 90, x + 18, 108, glass, 1);
        c.line({x + 10, 90}, {x + 10, 108}, 2, {1, 1, 1, 1});
    }
    return c.texture();
}

Picture RidePicture(int suspension)
{
    Canvas c(192, 128);
    // Moves the body and the springs' upper ends while the wheels stay put. The springs' height to
    // y = 96 becomes 20 when lowered, 30 when neutral and 42 when raised; any number other than 2
    // or 3 counts as neutral.
    const float lift = suspension == 2 ? 10.0f : suspension == 3 ? -12.0f : 0.0f; // canvas y grows down
    const Color paint{0.2f, 0.5f, 0.9f, 1}, glass{0.2f, 0.28f, 0.36f, 1}, spring{0.9f, 0.75f, 0.2f, 1};
    for (float x : {46.0f, 146.0f})
    {
        // the spring between body and wheel
        const float top = 66 + lift, bottom = 96;
        for (int k = 0; k < 5; ++k)
        {
            // Five strokes share the height equally, 6 pixels each at neutral, and all slant the
            // same way to suggest coils.
            const float y0 = top + (bottom - top) * k / 5, y1 = top + (bottom - top) * (k + 1) / 5;
            c.line({x - 8, y0}, {x + 8, y1}, 3, spring);
        }
        c.circle({x, 100}, 20, kTyre);
        c.circle({x, 100}, 10, {0.72f, 0.74f, 0.77f, 1});
    }
    // The body goes over springs and wheels. Its lower edge is at 84 when neutral and the wheels
    // reach up to 80, so the springs show just in the raised picture, where that edge rises to 72.
    c.polygon({{12, 62 + lift}, {180, 62 + lift}, {184, 84 + lift}, {8, 84 + lift}}, paint);
    c.polygon({{48, 62 + lift}, {70, 36 + lift}, {130, 36 + lift}, {150, 62 + lift}}, paint);
    c.polygon({{58, 60 + lift}, {74, 41 + lift}, {126, 41 + lift}, {140, 60 + lift}}, glass);
    c.line({4, 121}, {188, 121}, 3, {0.6f, 0.62f, 0.66f, 1});
    return c.texture();
}

Picture TintPicture(int tint)
{
    Canvas c(160, 120);
    const float alpha[3] = {0.3f, 0.61f, 0.85f};
    const Color frame{0.78f, 0.12f, 0.1f, 1};
    c.polygon({{10, 108}, {44, 14}, {128, 14}, {152, 108}}, frame);
    // what lies behind the glass: sky and a head, seen through the tint
    c.polygon({{22, 100}, {50, 24}, {122, 24}, {140, 100}}, {0.62f, 0.82f, 0.98f, 1});
    c.circle({84, 66}, 16, {0.85f, 0.65f, 0.5f, 1});
    c.rect(62, 84, 106, 100, {0.3f, 0.35f, 0.6f, 1}, 6);
    // A black film with the pane's own outline. It must follow the sky and the figure so that it
    // darkens both: at 0.85 the sky's blue drops from 0.98 to about 0.15. Numbers outside 1 to 3
    // take the nearest strength.
    c.polygon({{22, 100}, {50, 24}, {122, 24}, {140, 100}}, {0, 0, 0, alpha[std::clamp(tint, 1, 3) - 1]});
    // Comes after the film so that the glare keeps its strength at each tint.
    c.line({54, 30}, {40, 70}, 4, {1, 1, 1, 0.35f}); // glare
    return c.texture();
}

Picture LockPicture()
{
    Canvas c(96, 96);
    c.ring({48, 38}, 20, 9, kWhite);
    // Covers the ring's lower half from y = 40 down, which leaves the upper arc as the shackle.
    c.rect(18, 40, 78, 88, kWhite, 8);
    c.rect(44, 60, 52, 76, {0.1f, 0.1f, 0.12f, 1}, 3);
    c.circle({48, 60}, 7, {0.1f, 0.1f, 0.12f, 1});
    return c.texture();
}

// Uses white at different opacities, so a tint colours the whole icon and the shading survives. A
// value outside the enum would yield a clear texture.
Picture TabPicture(TabIcon icon)
{
    Canvas c(96, 96);
    switch (icon)
    {
    case TabIcon::Wheels:
        c.ring({48, 48}, 36, 10, kWhite);
        c.ring({48, 48}, 22, 4, kWhite);
        for (int i = 0; i < 5; ++i)
        {
            const float a = 2 * kPi * i / 5 - kPi / 2;
            c.line({48 + std::cos(a) * 8, 48 + std::sin(a) * 8},
                   {48 + std::cos(a) * 22, 48 + std::sin(a) * 22}, 5, kWhite);
        }
        c.circle({48, 48}, 7, kWhite);
        break;
    case TabIcon::Colour: // a paint drop over a brush stroke
        c.circle({48, 56}, 24, kWhite);
        // The base at y = 46 is about as wide as the circle is at that height (27 to 69 against 26
        // to 70), so the two merge into one drop without a step.
        c.polygon({{27, 46}, {48, 8}, {69, 46}}, kWhite);
        c.rect(14, 84, 82, 92, kWhite, 4);
        break;
    case TabIcon::Tint: // a side window, its rear half darkened
        c.polygon({{48, 80}, {48, 18}, {72, 18}, {84, 80}}, kWhite);
        // The faint half goes down before the four outline strokes, which then cover its outer
        // edges.
        c.polygon({{12, 80}, {32, 18}, {48, 18}, {48, 80}}, {1, 1, 1, 0.35f});
        c.line({12, 80}, {32, 18}, 6, kWhite);
        c.line({32, 18}, {72, 18}, 6, kWhite);
        c.line({72, 18}, {84, 80}, 6, kWhite);
        c.line({12, 80}, {84, 80}, 6, kWhite);
        break;
    case TabIcon::Suspension: // a coil spring between two plates
        c.rect(14, 8, 82, 18, kWhite, 4);
        c.rect(14, 78, 82, 88, kWhite, 4);
        for (int k = 0; k < 6; ++k)
        {
            // Six strokes fill the 58 pixels from y = 20 to the lower plate at 78, each a little
            // under 10 high.
            const float y0 = 20 + 58.0f * k / 6, y1 = 20 + 58.0f * (k + 1) / 6;
            c.line({24, y0}, {72, y1}, 6, kWhite);
        }
        break;
    case TabIcon::Spoiler:
        c.line({34, 80}, {38, 42}, 8, kWhite);
        c.line({62, 80}, {66, 42}, 8, kWhite);
        c.rect(8, 28, 88, 44, kWhite, 6);
        c.rect(6, 18, 16, 52, kWhite, 3);
        c.rect(80, 18, 90, 52, kWhite, 3);
        break;
    }
    return c.texture();
}

} // namespace garage_scene
