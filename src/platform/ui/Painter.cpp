/*
 * Draws each pictogram from the painter's own virtual shape calls, so a backend that supplies
 * lines, polygons, circles, rings and rectangles needs no icon code. Shapes are given in icon
 * units around the middle of the target rect, with y up, and small local helpers scale them to the
 * rect before calling a primitive. Bodies go down first in the given colour and details follow on
 * top in a darker one, so the order of calls within a case matters. Nothing is kept between calls.
 */
#include "platform/ui/Painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui
{

void Painter::icon(Icon icon, const Rect& r, Color c)
{
    const Vector2 mid = r.center();
    // One icon unit is half the shorter side, so a 200 by 80 rect gives u = 40 and t = 8.8. The
    // icon stays centred and undistorted in a rect that is not square.
    const float u = std::min(r.size().x, r.size().y) * 0.5f;
    const float t = u * 0.22f; // stroke width
    auto P = [&](float x, float y) { return mid + Vector2(x * u, y * u); };
    auto L = [&](float x0, float y0, float x1, float y1) { line(P(x0, y0), P(x1, y1), c, t); };
    // The points become a single convex polygon, so a shape with a notch has to be split into
    // several calls.
    auto Poly = [&](std::initializer_list<Vector2> pts)
    {
        std::vector<Vector2> v;
        for (const Vector2& q : pts)
            v.push_back(P(q.x, q.y));
        polygon(v.data(), static_cast<int>(v.size()), c);
    };
    // Takes the lower-left corner, then the upper-right one. The corner radius is in icon units
    // too and is scaled here.
    auto Box = [&](float x0, float y0, float x1, float y1, float radius = 0.0f) {
        rect({P(x0, y0), P(x1, y1)}, c, radius * u);
    };
    // Approximates an arc with ten straight chords, angles in radians from the x axis towards y.
    // From -0.9 to 0.9 each chord covers 0.18 radians.
    auto Arc = [&](float cx, float cy, float radius, float from, float to)
    {
        const int n = 10;
        for (int i = 0; i < n; ++i)
        {
            const float a0 = from + (to - from) * static_cast<float>(i) / n;
            const float a1 = from + (to - from) * static_cast<float>(i + 1) / n;
            line(P(cx + radius * std::cos(a0), cy + radius * std::sin(a0)),
                 P(cx + radius * std::cos(a1), cy + radius * std::sin(a1)), c, t * 0.8f);
        }
    };
    // Keeps the alpha and takes the colour channels to 72%, so wheels and inner marks stand out
    // from a body drawn in c.
    const Color dim{c.r * 0.72f, c.g * 0.72f, c.b * 0.72f, c.a};

    switch (icon)
    {
    case Icon::None:
        break;
    case Icon::Close:
        L(-0.6f, -0.6f, 0.6f, 0.6f);
        L(-0.6f, 0.6f, 0.6f, -0.6f);
        break;
    case Icon::Check:
        L(-0.65f, 0.0f, -0.2f, -0.45f);
        L(-0.2f, -0.45f, 0.65f, 0.5f);
        break;
    case Icon::Plus:
        L(-0.65f, 0.0f, 0.65f, 0.0f);
        L(0.0f, -0.65f, 0.0f, 0.65f);
        break;
    case Icon::Minus:
        L(-0.65f, 0.0f, 0.65f, 0.0f);
        break;
    case Icon::ArrowLeft:
        // The head's base lies at 0.05 while the shaft starts at 0, so the two overlap slightly
        // and leave no seam. The other arrows are built the same way.
        Poly({{-0.75f, 0.0f}, {0.05f, -0.7f}, {0.05f, 0.7f}});
        Box(0.0f, -0.22f, 0.75f, 0.22f);
        break;
    case Icon::ArrowRight:
        Poly({{0.75f, 0.0f}, {-0.05f, 0.7f}, {-0.05f, -0.7f}});
        Box(-0.75f, -0.22f, 0.0f, 0.22f);
        break;
    case Icon::ArrowUp:
        Poly({{0.0f, 0.75f}, {-0.7f, -0.05f}, {0.7f, -0.05f}});
        Box(-0.22f, -0.75f, 0.22f, 0.0f);
        break;
    case Icon::ArrowDown:
        Poly({{0.0f, -0.75f}, {0.7f, 0.05f}, {-0.7f, 0.05f}});
        Box(-0.22f, 0.0f, 0.22f, 0.75f);
        break;
    case Icon::Play:
        Poly({{-0.45f, 0.7f}, {-0.45f, -0.7f}, {0.7f, 0.0f}});
        break;
    case Icon::Pause:
        Box(-0.55f, -0.65f, -0.15f, 0.65f, 0.08f);
        Box(0.15f, -0.65f, 0.55f, 0.65f, 0.08f);
        break;
    case Icon::Gear:
        for (int i = 0; i < 8; ++i)
        {
            // Eight teeth, an eighth of a turn apart. d points outwards and n across it, so each
            // tooth narrows from a half width of 0.16 at radius 0.5 to 0.13 at 0.88.
            const float a = static_cast<float>(i) * 0.785398f;
            const Vector2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
            const Vector2 q[4] = {mid + (d * 0.5f - n * 0.16f) * u, mid + (d * 0.88f - n * 0.13f) * u,
                                  mid + (d * 0.88f + n * 0.13f) * u, mid + (d * 0.5f + n * 0.16f) * u};
            polygon(q, 4, c);
        }
        ring(mid, u * 0.47f, c, u * 0.3f);
        break;
    case Icon::Home:
        Poly({{-0.85f, 0.05f}, {0.0f, 0.82f}, {0.85f, 0.05f}});
        // The walls leave the doorway open between -0.15 and 0.15, and the third box closes it
        // above y = -0.1.
        Box(-0.58f, -0.78f, -0.15f, 0.1f);
        Box(0.15f, -0.78f, 0.58f, 0.1f);
        Box(-0.58f, -0.1f, 0.58f, 0.1f);
        break;
    case Icon::Garage:
        Poly({{-0.92f, 0.2f}, {0.0f, 0.82f}, {0.92f, 0.2f}});
        Box(-0.78f, -0.8f, -0.6f, 0.2f);
        Box(0.6f, -0.8f, 0.78f, 0.2f);
        // Slats 0.18 high at a pitch of 0.27 leave gaps of 0.09 between them.
        for (float y : {0.0f, -0.27f, -0.54f})
            Box(-0.5f, y - 0.09f, 0.5f, y + 0.09f);
        break;
    case Icon::Car:
        Poly({{-0.52f, 0.1f}, {-0.3f, 0.55f}, {0.32f, 0.55f}, {0.58f, 0.1f}});
        Box(-0.92f, -0.35f, 0.92f, 0.15f, 0.15f);
        circle(P(-0.5f, -0.38f), u * 0.24f, dim);
        circle(P(0.5f, -0.38f), u * 0.24f, dim);
        break;
    case Icon::Coin:
        circle(mid, u * 0.88f, c);
        ring(mid, u * 0.62f, dim, u * 0.12f);
        rect({P(-0.1f, -0.38f), P(0.1f, 0.38f)}, dim, u * 0.05f);
        break;
    case Icon::Star:
    {
        Vector2 outer[5], inner[5];
        for (int i = 0; i < 5; ++i)
        {
            // Starting a quarter turn round puts the first tip at the top. Tips are 72 degrees
            // apart, and each inner point sits 36 degrees after its tip.
            const float a = 1.5708f + static_cast<float>(i) * 1.256637f;
            outer[i] = P(0.9f * std::cos(a), 0.9f * std::sin(a));
            inner[i] = P(0.38f * std::cos(a + 0.628319f), 0.38f * std::sin(a + 0.628319f));
        }
        // A star is not convex, so it is drawn as the inner pentagon plus one triangle for each
        // tip.
        polygon(inner, 5, c);
        for (int i = 0; i < 5; ++i)
        {
            // Tip i stands between the inner points before and after it. For i = 0 these are 4 and
            // 0, which is why the index wraps.
            const Vector2 tri[3] = {outer[i], inner[(i + 4) % 5], inner[i]};
            polygon(tri, 3, c);
        }
        break;
    }
    case Icon::Horn:
        Box(-0.85f, -0.22f, -0.45f, 0.22f);
        Poly({{-0.45f, -0.22f}, {0.25f, -0.65f}, {0.25f, 0.65f}, {-0.45f, 0.22f}});
        Arc(0.25f, 0.0f, 0.35f, -0.9f, 0.9f);
        Arc(0.25f, 0.0f, 0.62f, -0.9f, 0.9f);
        break;
    case Icon::Sound:
        Box(-0.75f, -0.25f, -0.35f, 0.25f);
        Poly({{-0.35f, -0.25f}, {0.1f, -0.65f}, {0.1f, 0.65f}, {-0.35f, 0.25f}});
        Arc(0.1f, 0.0f, 0.38f, -0.8f, 0.8f);
        Arc(0.1f, 0.0f, 0.65f, -0.8f, 0.8f);
        break;
    case Icon::Pedal:
        rectOutline({P(-0.45f, -0.85f), P(0.45f, 0.85f)}, c, u * 0.2f, t * 0.8f);
        for (float y : {-0.45f, 0.0f, 0.45f})
            L(-0.22f, y, 0.22f, y);
        break;
    case Icon::Brake:
        rectOutline({P(-0.8f, -0.5f), P(0.8f, 0.5f)}, c, u * 0.2f, t * 0.8f);
        for (float x : {-0.4f, 0.0f, 0.4f})
            L(x, -0.22f, x, 0.22f);
        break;
    case Icon::Menu:
        for (float y : {-0.5f, 0.0f, 0.5f})
            L(-0.7f, y, 0.7f, y);
        break;
    case Icon::Pin:
        circle(P(0.0f, 0.28f), u * 0.52f, c);
        // The upper corners lie about 0.505 from the circle's centre, just within its 0.52 radius,
        // so they do not stick out of the round head.
        Poly({{-0.45f, 0.05f}, {0.0f, -0.88f}, {0.45f, 0.05f}});
        circle(P(0.0f, 0.28f), u * 0.2f, dim);
        break;
    case Icon::Bell:
        circle(P(0.0f, 0.3f), u * 0.42f, c); // the crown
        // The top edge is as wide as the crown at its middle, so the dome runs into the flared
        // sides without a step.
        Poly({{-0.42f, 0.3f}, {0.42f, 0.3f}, {0.62f, -0.45f}, {-0.62f, -0.45f}});
        Box(-0.78f, -0.6f, 0.78f, -0.42f, 0.08f); // the rim
        circle(P(0.0f, -0.72f), u * 0.16f, c);    // the clapper
        circle(P(0.0f, 0.8f), u * 0.1f, c);       // the loop on top
        break;
    }
}

} // namespace ui
