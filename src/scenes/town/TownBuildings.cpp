// The town's houses, shops and halls as low-poly blocks: plastered walls with a window pattern,
// gable, hip or flat roofs, a front door toward the nearest street, and one box collider each.
// The two garages are hollow and belong to the houses part.
#include "scenes/town/TownContext.h"

#include "scenes/town/TownShapes.h"

#include "platform/render/Texture.h"

#include <cmath>

namespace town
{
namespace
{
constexpr float kFloor = 3.2f; // one storey, and one repeat of the window pattern

// White plaster with one window per storey and bay: the wall colour tints it.
std::shared_ptr<render::Texture> FacadeTexture()
{
    const int n = 64;
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            // rows from the top; the window sits in the upper middle of each storey
            const bool frame = x >= 18 && x < 46 && y >= 12 && y < 44;
            const bool glass = x >= 21 && x < 43 && y >= 15 && y < 41;
            const bool sill = x >= 16 && x < 48 && y >= 44 && y < 47;
            if (glass)
            {
                const bool bar = x == 31 || x == 32 || y == 27;
                p[0] = bar ? 235 : static_cast<uint8_t>(70 + y),
                p[1] = bar ? 235 : static_cast<uint8_t>(105 + y), p[2] = bar ? 235 : 150;
            }
            else if (frame || sill)
                p[0] = p[1] = p[2] = 250;
            else
            {
                const uint8_t v = static_cast<uint8_t>(226 + ((x * 7 + y * 13) % 9));
                p[0] = p[1] = p[2] = v;
            }
        }
    return render::Texture::FromPixels(n, n, std::move(px));
}

// Which side faces the nearest road: 0 south (-z), 1 north, 2 west (-x), 3 east.
int FrontSide(const TownData& t, const Rect& r)
{
    float best = 1e9f;
    int side = 0;
    for (const Road& road : t.roads)
    {
        if (road.alongX)
        {
            if (r.center().x < road.from || r.center().x > road.to) continue;
            const float dS = r.z0 - road.at, dN = road.at - r.z1;
            if (dS > 0 && dS < best) best = dS, side = 0;
            if (dN > 0 && dN < best) best = dN, side = 1;
        }
        else
        {
            if (r.center().y < road.from || r.center().y > road.to) continue;
            const float dW = r.x0 - road.at, dE = road.at - r.x1;
            if (dW > 0 && dW < best) best = dW, side = 2;
            if (dE > 0 && dE < best) best = dE, side = 3;
        }
    }
    return side;
}
} // namespace

void BuildBuildings(TownContext& c)
{
    auto facade = render::Material::Create("town_facade", {1, 1, 1, 1});
    facade->setTexture(FacadeTexture());
    facade->setTextureScale({1.0f / kFloor, 1.0f / kFloor});
    facade->setSmoothness(0.12f);
    c.looks.byName["facade"] = facade;

    const TownData& t = c.data;
    const Color door{0.45f, 0.28f, 0.18f, 1}, step{0.75f, 0.74f, 0.72f, 1}, chimney{0.62f, 0.36f, 0.3f, 1};
    int index = 0;
    for (const Building& b : t.buildings)
    {
        ++index;
        if (b.name == "Garage_building" || b.name == "First_garage") continue;
        const Rect& r = b.rect;
        const float base = t.groundHeight - 0.4f, top = t.groundHeight + b.height;
        const Vector3 centre(r.center().x, (base + top) * 0.5f, r.center().y);
        const Vector3 size(r.width(), top - base, r.depth());
        c.meshes.box("facade", centre, size, b.wall);
        c.solid(centre, size, "Stone");

        const float w = r.width(), d = r.depth();
        if (b.roof == "flat")
        {
            c.meshes.box("roof", {centre.x, top + 0.15f, centre.z}, {w + 0.3f, 0.3f, d + 0.3f}, b.roofColor);
            c.meshes.box("roof", {centre.x, top + 0.1f, centre.z}, {w - 1.6f, 0.25f, d - 1.6f},
                         Shade(b.roofColor, 0.8f), 0, false);
        }
        else
        {
            const float rise = std::min(w, d) * (b.roof == "hip" ? 0.32f : 0.42f);
            const render::Mesh roof = b.roof == "hip" ? HipRoof(w, d, rise, 0.45f, b.roofColor)
                                                      : GableRoof(w, d, rise, 0.45f, b.roofColor, b.wall);
            c.meshes.add("roof", roof, Place({centre.x, top, centre.z}));
            if (index % 3 == 0)
                c.meshes.box("plain", {r.x0 + w * 0.72f, top + rise * 0.75f, r.z0 + d * 0.3f},
                             {0.8f, rise * 1.1f, 0.8f}, chimney);
        }
        if (b.name.rfind("House_", 0) == 0) continue; // the houses part gives these their doors
        // the front door and its step
        const int side = FrontSide(t, r);
        const float g = t.groundHeight;
        const float along = (index % 5) * 0.12f - 0.24f; // not every door dead centre
        Vector3 dp, ds;
        if (side <= 1)
        {
            const float z = side == 0 ? r.z0 - 0.05f : r.z1 + 0.05f;
            dp = {r.x0 + w * (0.5f + along), g + 1.1f, z};
            ds = {1.3f, 2.3f, 0.12f};
            c.meshes.box("plain", {dp.x, g + 0.08f, side == 0 ? r.z0 - 0.6f : r.z1 + 0.6f},
                         {2.0f, 0.3f, 1.1f}, step);
        }
        else
        {
            const float x = side == 2 ? r.x0 - 0.05f : r.x1 + 0.05f;
            dp = {x, g + 1.1f, r.z0 + d * (0.5f + along)};
            ds = {0.12f, 2.3f, 1.3f};
            c.meshes.box("plain", {side == 2 ? r.x0 - 0.6f : r.x1 + 0.6f, g + 0.08f, dp.z},
                         {1.1f, 0.3f, 2.0f}, step);
        }
        c.meshes.box("plain", dp, ds, door);
    }
}

} // namespace town
