/*
 * Paints the town into an RGB byte picture on the CPU, back to front, so a later layer covers what
 * lies under it. DrawMap sizes a Canvas from MapBounds, colours its pixels by terrain height, then
 * lays streets, areas, the railway, buildings, markers and labels on top in world coordinates.
 * Canvas turns those into pixels through px and py, and its shapes all end in set, which clips and
 * blends. With secrets off the build markers and the legend are left out; WriteMap saves the full
 * drawing as a PNG.
 */
#include "scenes/town/TownMap.h"

#include "scenes/town/TownGround.h"

#include "platform/render/Png.h"

#include <algorithm>
#include <cmath>

namespace town
{
namespace
{
struct Rgb
{
    uint8_t r, g, b;
};
// The clamp comes before the cast because converting an out-of-range float to a byte is undefined.
// The cast truncates, so 0.5 becomes 127.
Rgb Of(const engine::Color& c)
{
    return {static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255),
            static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255),
            static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255)};
}
// Blends from a at t = 0 to b at t = 1, with t clamped so callers can pass raw ratios. The bytes
// are promoted to int, so a falling channel works too: 200 towards 100 at 0.25 gives 175.
Rgb Mix(Rgb a, Rgb b, float t)
{
    auto m = [t](uint8_t x, uint8_t y)
    { return static_cast<uint8_t>(x + (y - x) * std::clamp(t, 0.0f, 1.0f)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

class Canvas
{
public:
    Canvas(const Rect& world, float ppm) : world_(world), ppm_(ppm)
    {
        // The size is truncated, so a last fraction of a pixel at the east and south edges is
        // dropped: 500.6 units at 1 pixel per unit give 500 columns.
        img.width = static_cast<int>(world.width() * ppm);
        img.height = static_cast<int>(world.depth() * ppm);
        img.rgb.assign(static_cast<size_t>(img.width) * img.height * 3, 0);
    }
    MapImage img;

    // world to pixel: x to the right, z (north) up
    float px(float x) const { return (x - world_.x0) * ppm_; }
    // Rows count down from the north edge: z1 lands on row 0 and smaller z further down. A
    // rectangle's top row therefore comes from its z1, as fill and outline do.
    float py(float z) const { return (world_.z1 - z) * ppm_; }
    // The way back from a pixel takes its centre, hence the half: at 2 pixels per unit, column 0
    // stands for x0 + 0.25.
    float wx(int p) const { return world_.x0 + (p + 0.5f) / ppm_; }
    float wz(int p) const { return world_.z1 - (p + 0.5f) / ppm_; }

    void set(int x, int y, Rgb c, float a = 1.0f)
    {
        // The one bounds check for all the shapes, which lets them run past the picture's edge
        // without clipping themselves.
        if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
        uint8_t* p = &img.rgb[(static_cast<size_t>(y) * img.width + x) * 3];
        const Rgb old{p[0], p[1], p[2]};
        const Rgb n = Mix(old, c, a);
        p[0] = n.r, p[1] = n.g, p[2] = n.b;
    }
    // Covers whole pixels, with no soft edge: 2.3 to 4.1 paints columns 2, 3 and 4. If x0 is above
    // x1, or y0 above y1 by a pixel or more, nothing is drawn, so callers must pass the smaller
    // value first.
    void fillPx(float x0, float y0, float x1, float y1, Rgb c, float a = 1.0f)
    {
        for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y)
            for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x)
                set(x, y, c, a);
    }
    void fill(const Rect& r, Rgb c, float a = 1.0f) { fillPx(px(r.x0), py(r.z1), px(r.x1), py(r.z0), c, a); }
    void outline(const Rect& r, Rgb c)
    {
        const float x0 = px(r.x0), x1 = px(r.x1), y0 = py(r.z1), y1 = py(r.z0);
        fillPx(x0, y0, x1, y0 + 1, c);
        fillPx(x0, y1 - 1, x1, y1, c);
        fillPx(x0, y0, x0 + 1, y1, c);
        fillPx(x1 - 1, y0, x1, y1, c);
    }
    // The centre is in world units but the radius in pixels, so callers scale it by ppm themselves
    // or keep it fixed.
    void disc(float x, float z, float radiusPx, Rgb c, float a = 1.0f)
    {
        const float cx = px(x), cy = py(z);
        for (int y = static_cast<int>(cy - radiusPx - 1); y <= static_cast<int>(cy + radiusPx + 1); ++y)
            for (int xx = static_cast<int>(cx - radiusPx - 1); xx <= static_cast<int>(cx + radiusPx + 1);
                 ++xx)
            {
                const float d = std::hypot(xx + 0.5f - cx, y + 0.5f - cy);
                // Softens the rim: full strength up to half a pixel inside the radius, half
                // strength on the radius itself, nothing beyond it.
                if (d <= radiusPx) set(xx, y, c, a * std::clamp(radiusPx - d + 0.5f, 0.0f, 1.0f));
            }
    }
    void ring(float x, float z, float radiusPx, Rgb c)
    {
        const float cx = px(x), cy = py(z);
        for (int y = static_cast<int>(cy - radiusPx - 2); y <= static_cast<int>(cy + radiusPx + 2); ++y)
            for (int xx = static_cast<int>(cx - radiusPx - 2); xx <= static_cast<int>(cx + radiusPx + 2);
                 ++xx)
            {
                const float d = std::fabs(std::hypot(xx + 0.5f - cx, y + 0.5f - cy) - radiusPx);
                // The circle is a band reaching 1.2 pixels to either side of the radius, fading
                // outwards; strengths above 1 near its middle are clamped in Mix.
                if (d < 1.2f) set(xx, y, c, 1.2f - d);
            }
    }
    void diamond(float x, float z, float r, Rgb c)
    {
        const float cx = px(x), cy = py(z);
        for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
            for (int xx = static_cast<int>(cx - r); xx <= static_cast<int>(cx + r); ++xx)
                if (std::fabs(xx + 0.5f - cx) + std::fabs(y + 0.5f - cy) <= r) set(xx, y, c);
    }
    // Stamps small squares along the line, about two per pixel of length, so no gaps open at a
    // slant. Stamps overlap, so an a below 1 would build up to a stronger tone than asked; the
    // calls in DrawMap leave it at 1. At least one step is taken, which keeps the division by n
    // valid for a zero-length line.
    void line(float xa, float za, float xb, float zb, Rgb c, float widthPx = 1.0f, float a = 1.0f)
    {
        const float x0 = px(xa), y0 = py(za), x1 = px(xb), y1 = py(zb);
        const float len = std::hypot(x1 - x0, y1 - y0);
        const int n = std::max(1, static_cast<int>(len * 2));
        for (int i = 0; i <= n; ++i)
        {
            const float f = static_cast<float>(i) / n;
            const float x = x0 + (x1 - x0) * f, y = y0 + (y1 - y0) * f;
            fillPx(x - widthPx * 0.5f, y - widthPx * 0.5f, x + widthPx * 0.5f, y + widthPx * 0.5f, c, a);
        }
    }
    // the bitmap font's rectangles, scaled to `scale` pixels per font unit, with a dark halo
    void text(float xPx, float yPx, const std::string& s, Rgb c, float scale = 1.0f)
    {
        const auto rects = render::TextRects(s);
        // All the halos go down before any letter; in a single pass, the halo of one rectangle
        // would darken the neighbour already drawn.
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& p : rects)
            {
                const float qx0 = xPx + p[0] * scale, qy0 = yPx + p[1] * scale;
                const float qx1 = xPx + p[2] * scale, qy1 = yPx + p[3] * scale;
                if (pass == 0)
                    fillPx(qx0 - 1, qy0 - 1, qx1 + 1, qy1 + 1, {20, 24, 30}, 0.6f);
                else
                    fillPx(qx0, qy0, qx1, qy1, c);
            }
    }
    float ppm() const { return ppm_; }

private:
    Rect world_;
    float ppm_;
};

// The legend uses these same constants, so recolouring a marker here keeps both in step. The
// terminals' green is the exception: it is written out both where they are drawn and in the
// legend.
const Rgb kRoad{88, 92, 100}, kPavement{196, 190, 178}, kLine{245, 245, 235}, kSea{70, 140, 205},
    kShallow{110, 180, 220}, kSand{236, 220, 170}, kGrass{128, 186, 96}, kHill{104, 150, 84},
    kRail{70, 60, 55}, kWood{172, 128, 82}, kTree{58, 120, 58}, kCoin{255, 214, 40}, kPack{230, 60, 210},
    kDrop{255, 120, 20}, kPlace{230, 40, 40}, kTeleport{40, 200, 230}, kText{255, 255, 255};
} // namespace

// Column and row 0 of the picture lie on this rectangle's west and north edges, so anything placed
// over the picture must be measured from the same bounds.
Rect MapBounds(const TownData& t)
{
    return t.square.grown(60.0f);
}

MapImage DrawMap(const TownData& t, float ppm, bool secrets)
{
    const Rect world = MapBounds(t);
    Canvas c(world, ppm);
    // Planned once and used twice: for the pavements and carriageways, and again for the
    // car-finder points.
    const StreetPlan plan = PlanStreets(t);

    // land and sea, shaded by height
    for (int y = 0; y < c.img.height; ++y)
        for (int x = 0; x < c.img.width; ++x)
        {
            const float wx = c.wx(x), wz = c.wz(y);
            // Height is sampled five times for each pixel, here and four times for the slope, so
            // the cost grows with the square of ppm.
            const float h = TerrainHeight(t, wx, wz);
            Rgb col;
            // Water darkens with depth and reaches the full sea colour 4 units down; 1 unit down
            // is a quarter of the way. Sand needs both low ground and a place south of the shore
            // line plus 8; the rest goes from grass to hill over 12 units of height.
            if (h < t.terrain.seaLevel)
                col = Mix(kShallow, kSea, (t.terrain.seaLevel - h) / 4.0f);
            else if (h < t.groundHeight + 0.3f && wz < t.terrain.shoreFlatZ + 8.0f)
                col = kSand;
            else
                col = Mix(kGrass, kHill, (h - t.groundHeight) / 12.0f);
            // light from the north-west on slopes
            const float e = 1.0f;
            const float dx = TerrainHeight(t, wx + e, wz) - TerrainHeight(t, wx - e, wz);
            const float dz = TerrainHeight(t, wx, wz + e) - TerrainHeight(t, wx, wz - e);
            const float shade = std::clamp(1.0f + (dz - dx) * 0.35f, 0.6f, 1.25f);
            // The shade can exceed 1, so each channel is capped before the cast: sand's red, 236
            // at 1.25, would be 295 and not fit a byte.
            col = {static_cast<uint8_t>(std::min(255.0f, col.r * shade)),
                   static_cast<uint8_t>(std::min(255.0f, col.g * shade)),
                   static_cast<uint8_t>(std::min(255.0f, col.b * shade))};
            c.set(x, y, col);
        }
    // the playable square
    c.outline(t.square, {255, 255, 255});

    // Trees come before the streets, so paving and roads cut off any crown that overhangs them.
    // Their position is two-dimensional, with y holding the world's z.
    for (const Tree& tr : t.trees)
        c.disc(tr.position.x, tr.position.y, 2.2f * tr.size * ppm, kTree, 0.85f);
    for (const Strip& s : plan.pavements)
        c.fill(s.rect, kPavement);
    // Drawn after the pavements, so the road surface wins wherever the two overlap.
    for (const Strip& s : plan.carriageways)
        c.fill(s.rect, kRoad);
    // centre lines, dashed
    for (const Road& r : t.roads)
        for (float s = r.from + 2; s < r.to - 2; s += 6)
        {
            // Dashes are 3 long with gaps of 3, starting 2 in from the road's start: a road from 0
            // to 20 gets 2 to 5, 8 to 11 and 14 to 17.
            const Vector2 a = r.alongX ? Vector2(s, r.at) : Vector2(r.at, s);
            const Vector2 b = r.alongX ? Vector2(s + 3, r.at) : Vector2(r.at, s + 3);
            c.line(a.x, a.y, b.x, b.y, kLine, std::max(1.0f, 0.3f * ppm));
        }
    for (const Area& a : t.areas)
    {
        Rgb col = a.surface == "Street"  ? Rgb{110, 114, 122}
                  : a.surface == "Floor" ? kWood
                                         : Rgb{214, 204, 186};
        // The kind overrides the colour chosen by surface, so this has to follow that choice.
        if (a.kind == "platform") col = {200, 190, 170};
        c.fill(a.rect, col);
        c.outline(a.rect, Mix(col, {0, 0, 0}, 0.3f));
    }
    // railway: bridge over the sea, tracks all along
    const Railway& rw = t.railway;
    // tracks[1] supplies the west edge and tracks[0] the east one; fill needs them in that order.
    c.fill({rw.tracks[1] - 3.5f, rw.fromZ, rw.tracks[0] + 2.5f, rw.bridgeToZ}, {150, 140, 130}, 0.8f);
    for (float x : rw.tracks)
        for (float off : {-0.75f, 0.75f})
            c.line(x + off, rw.fromZ, x + off, rw.toZ, kRail, std::max(1.0f, 0.35f * ppm));
    c.fill(rw.ramp, kWood);
    c.outline(rw.canopy, {120, 70, 50});

    for (const Building& b : t.buildings)
    {
        c.fill(b.rect, Of(b.wall));
        // roofs drawn as a ridge line or a darker core
        const Rgb roof = Of(b.roofColor);
        // The roof is inset, leaving a rim of wall colour, and the ridge runs along the longer
        // side. The commas make fill and ridge one statement of an unbraced branch; to split them,
        // add braces.
        if (b.roof == "flat")
            c.fill(b.rect.grown(-1.2f), Mix(Of(b.wall), {90, 90, 90}, 0.35f));
        else if (b.rect.width() >= b.rect.depth())
            c.fill({b.rect.x0 + 0.5f, b.rect.z0 + 0.5f, b.rect.x1 - 0.5f, b.rect.z1 - 0.5f}, roof),
                c.line(b.rect.x0 + 1, b.rect.center().y, b.rect.x1 - 1, b.rect.center().y,
                       Mix(roof, {0, 0, 0}, 0.4f));
        else
            c.fill({b.rect.x0 + 0.5f, b.rect.z0 + 0.5f, b.rect.x1 - 0.5f, b.rect.z1 - 0.5f}, roof),
                c.line(b.rect.center().x, b.rect.z0 + 1, b.rect.center().x, b.rect.z1 - 1,
                       Mix(roof, {0, 0, 0}, 0.4f));
        c.outline(b.rect, {60, 50, 45});
    }
    c.disc(t.fountain.x, t.fountain.z, t.fountainRadius * ppm, {120, 190, 240});
    c.ring(t.fountain.x, t.fountain.z, t.fountainRadius * ppm, {230, 230, 230});

    // what the game places: car-finder points, coins, drops, packs, terminals
    if (secrets)
    {
        for (const Pose& p : TeleportPoints(t, plan))
            c.disc(p.position.x, p.position.z, std::max(1.0f, 0.5f * ppm), kTeleport, 0.8f);
        // The pixel minimums keep coins visible at small scales: at 1 pixel per unit the disc is
        // 2.4 rather than 1.8.
        for (const Vector3& p : t.coins)
            c.disc(p.x, p.z, std::max(2.4f, 1.8f * ppm), kCoin),
                c.ring(p.x, p.z, std::max(3.0f, 2.3f * ppm), {90, 60, 0});
        for (const Pose& p : t.terminals)
            c.fillPx(c.px(p.position.x) - 3, c.py(p.position.z) - 3, c.px(p.position.x) + 3,
                     c.py(p.position.z) + 3, {60, 200, 90});
        for (const Drop& d : t.drops)
        {
            c.fillPx(c.px(d.position.x) - 4, c.py(d.position.z) - 4, c.px(d.position.x) + 4,
                     c.py(d.position.z) + 4, kDrop);
            // The label drops the name's first five characters; substr throws on a name shorter
            // than that.
            c.text(c.px(d.position.x) + 6, c.py(d.position.z) - 4, d.name.substr(5), kDrop);
        }
        for (const Pack& p : t.packs)
        {
            c.diamond(p.position.x, p.position.z, 5, kPack);
            c.text(c.px(p.position.x) + 6, c.py(p.position.z) - 3, std::to_string(p.number), kPack);
        }
    }
    struct Label
    {
        const char* place;
        const char* text;
    };
    const Label labels[] = {{"player_start", "start"},  {"car_start", "car"},        {"bus_stop", "bus stop"},
                            {"rebirth_car", "clinic"},  {"centre_player", "centre"}, {"yard", "yard"},
                            {"hill_view", "view point"}};
    for (const Label& l : labels)
    {
        // Compared as string_view because == on the char pointers would compare addresses, not
        // text.
        if (!secrets && (std::string_view(l.text) == "start" || std::string_view(l.text) == "car")) continue;
        const Pose& p = t.place(l.place);
        c.ring(p.position.x, p.position.z, 6, kPlace);
        c.disc(p.position.x, p.position.z, 2.5f, kPlace);
        c.text(c.px(p.position.x) + 8, c.py(p.position.z) + 2, l.text, kText, 1.3f);
    }
    for (const House& h : t.houses)
    {
        const Building* b = t.building(h.building);
        if (!b) continue;
        c.outline(b->rect.grown(1.5f), h.id == "home" ? Rgb{40, 220, 80} : Rgb{255, 255, 255});
        // Ids other than "home" lose their first five characters, so they must have at least five.
        c.text(c.px(b->rect.x0), c.py(b->rect.z1) - 11,
               h.id == "home" ? "HOME" : "for sale " + h.id.substr(5), kText, 1.2f);
    }
    for (const Road& r : t.roads)
    {
        // Names are written horizontally for both directions: 30 units from the west end of an x
        // road, 40 units short of the north end of a z road.
        const Vector2 p = r.alongX ? Vector2(r.from + 30, r.at + 1.5f) : Vector2(r.at + 1.5f, r.to - 40);
        c.text(c.px(p.x), c.py(p.y) - 8, r.name, {235, 235, 235});
    }
    c.text(c.px(rw.tracks[0]) + 4, c.py(rw.platform.z0) + 4, "station", kText, 1.3f);
    c.text(c.px(t.seaZone.x0 + 420), c.py(t.seaZone.z0 + 10), "sea", kText, 1.5f);

    if (!secrets) return c.img;
    // legend
    const float lx = 8, ly = 8;
    // The box is sized by hand for eight rows of 12 pixels and ends at y = 112. A ninth swatch
    // would reach 113, so a new key needs a taller box.
    c.fillPx(lx - 4, ly - 4, lx + 190, ly + 104, {20, 24, 30}, 0.7f);
    struct Key
    {
        Rgb col;
        const char* text;
    };
    const Key keys[] = {{kCoin, "coin spawn point"},
                        {kPack, "secret pack (number)"},
                        {kDrop, "part drop"},
                        {{60, 200, 90}, "rating terminal"},
                        {kTeleport, "car-finder point"},
                        {kPlace, "fixed place"},
                        {kRoad, "road"},
                        {kPavement, "pavement / plaza"}};
    for (size_t i = 0; i < std::size(keys); ++i)
    {
        c.fillPx(lx, ly + i * 12 + 1, lx + 8, ly + i * 12 + 9, keys[i].col);
        c.text(lx + 14, ly + i * 12, keys[i].text, kText);
    }
    return c.img;
}

bool WriteMap(const TownData& t, const std::string& path, std::string& error)
{
    // Leaves secrets at its default, so the file shows everything, at one pixel per unit.
    const MapImage img = DrawMap(t, 1.0f);
    return render::WritePng(path, img.width, img.height, 3, img.rgb.data(), error);
}

} // namespace town
