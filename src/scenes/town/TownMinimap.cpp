// The flat map the minimap camera draws: the land in coarse coloured cells, the sea, the roads,
// paved areas and buildings, all lying at kMinimapGroundY on their own layer so that no other
// camera draws them and no 3D geometry hides them.
#include "scenes/town/TownContext.h"

#include "scenes/town/TownShapes.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"

#include <cmath>

namespace town
{

// Fills the minimap batch in two passes: a grid of cells coloured by terrain height, then one flat
// rectangle per pavement, area, carriageway, building and the railway. Each kind has its own small
// lift above the grid. The camera looks straight down, so the higher quad hides the lower where
// they overlap, whatever the order of the calls.
void BuildMinimapGround(TownContext& c)
{
    const TownData& t = c.data;
    auto look = render::Material::Create("minimap", {1, 1, 1, 1});
    look->setUnlit(true);
    // The add calls below pass only this name, and an unknown name would give the plain look
    // instead.
    c.looks.byName["minimap"] = look;
    const float y = kMinimapGroundY;
    const Color sea{0.36f, 0.6f, 0.84f, 1}, sand{0.93f, 0.86f, 0.64f, 1}, land{0.56f, 0.76f, 0.42f, 1},
        hill{0.45f, 0.63f, 0.36f, 1}, road{0.3f, 0.31f, 0.34f, 1}, paving{0.86f, 0.83f, 0.76f, 1},
        platform{0.78f, 0.7f, 0.6f, 1};
    const float cell = 16.0f;
    const Rect world = t.square.grown(240.0f);
    // The last cell overruns the edge rather than leaving a gap: a side of 1000 takes 63 cells and
    // covers 1008.
    for (float z = world.z0; z < world.z1; z += cell)
    {
        render::Mesh row;
        for (float x = world.x0; x < world.x1; x += cell)
        {
            const float h = TerrainHeight(t, x + cell * 0.5f, z + cell * 0.5f);
            // Height comes from the cell's middle, the shore test from its lower z edge. Ground
            // 7.5 above groundHeight is blended at 0.5; anything lower than groundHeight clamps to
            // plain land.
            Color col = h < t.terrain.seaLevel ? sea
                        : (z < t.terrain.shoreFlatZ && h < t.terrain.seaLevel + 1.8f)
                            ? sand
                            : Mix(land, hill, std::clamp((h - t.groundHeight) / 15.0f, 0.0f, 1.0f));
            col.a = 1.0f;
            AddQuad(row, {x, y, z}, {x + cell, y, z}, {x + cell, y, z + cell}, {x, y, z + cell}, col,
                    {x, y - 1, z});
        }
        row.markChanged();
        c.minimap.add("minimap", row, Matrix4(1.0f), false);
    }
    auto flat = [&](const Rect& r, float lift, const Color& col)
    {
        render::Mesh m;
        const float yy = y + lift;
        AddQuad(m, {r.x0, yy, r.z0}, {r.x1, yy, r.z0}, {r.x1, yy, r.z1}, {r.x0, yy, r.z1}, col,
                {r.x0, yy - 1, r.z0});
        m.markChanged();
        c.minimap.add("minimap", m, Matrix4(1.0f), false);
    };
    for (const Strip& s : c.plan.pavements)
        flat(s.rect, 0.1f, paving);
    // The platform test comes first, so a platform keeps its colour even with a "Street" surface.
    for (const Area& a : t.areas)
        flat(a.rect, 0.15f, a.kind == "platform" ? platform : a.surface == "Street" ? road : paving);
    for (const Strip& s : c.plan.carriageways)
        flat(s.rect, 0.2f, road);
    const Railway& rw = t.railway;
    // tracks[1] must be the smaller x: tracks at 10 and 6 give a bed from 4 to 12.
    flat({rw.tracks[1] - 2.0f, rw.fromZ, rw.tracks[0] + 2.0f, rw.toZ}, 0.25f, {0.45f, 0.38f, 0.34f, 1});
    for (const Building& b : t.buildings)
        flat(b.rect, 0.3f, Mix(b.roofColor, Color(1, 1, 1, 1), 0.35f));
}

} // namespace town
