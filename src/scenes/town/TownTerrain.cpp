// The land and the sea: a height field in chunks (each drawn and collided as one mesh, tagged
// "Grass" for footsteps), coloured by height and slope, and one wide sea plane.
#include "scenes/town/TownContext.h"

#include "scenes/town/TownShapes.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace town
{
namespace
{
// A chunk at the far edge takes only the cells that are left, so the field's size need not be a
// multiple of this.
constexpr int kChunkCells = 37; // 37 × 8 m ≈ 300 m per chunk side

// Keeps the fractional part of a large sine, giving a value from 0 up to 1. There is no stored
// state, so the same point gets the same value on each build.
float Hash(float x, float z)
{
    const float s = std::sin(x * 12.9898f + z * 78.233f) * 43758.5453f;
    return s - std::floor(s);
}

// The order of the tests matters: under the sea first, then beach, and only what is left gets the
// grass, hill and rock blends. Slope is 0 on flat ground and grows as it steepens.
Color LandColour(const TownData& t, float x, float z, float h, float slope)
{
    const Color sand{0.93f, 0.85f, 0.62f, 1}, wetSand{0.78f, 0.7f, 0.5f, 1}, grass{0.5f, 0.7f, 0.35f, 1},
        meadow{0.58f, 0.74f, 0.37f, 1}, hill{0.4f, 0.62f, 0.3f, 1}, rock{0.58f, 0.52f, 0.44f, 1};
    const float sea = t.terrain.seaLevel;
    if (h < sea) return wetSand;
    if (z < t.terrain.shoreFlatZ + 8.0f && h < t.groundHeight + 0.3f) return sand;
    // Flooring after the division gives one shade to a whole 6 by 6 square; the factor 0.6 then
    // keeps the blend short of full meadow.
    const float n = Hash(std::floor(x / 6.0f), std::floor(z / 6.0f));
    Color c = Mix(grass, meadow, n * 0.6f);
    // Hill colour starts 3 above ground height and is full at 21; at 12 above, (12 - 3) / 18 gives
    // an even half.
    c = Mix(c, hill, std::clamp((h - t.groundHeight - 3.0f) / 18.0f, 0.0f, 1.0f));
    // Laid over the hill colour so that steep faces show rock at any height. A slope of 0.38 gives
    // 0.6, and the cap of 0.8 lets some green through.
    c = Mix(c, rock, std::clamp((slope - 0.18f) * 3.0f, 0.0f, 0.8f));
    c.a = 1.0f;
    return c;
}
} // namespace

void BuildTerrain(TownContext& c)
{
    const TownData& t = c.data;
    const Terrain& g = t.terrain;
    engine::GameObject* group = c.group("Terrain");
    for (int z0 = 0; z0 < g.cellsZ; z0 += kChunkCells)
        for (int x0 = 0; x0 < g.cellsX; x0 += kChunkCells)
        {
            // Points, not cells, hence the + 1: neighbouring chunks sample the same border points
            // and meet without a gap. With 100 cells the chunks start at 0, 37 and 74 and have 38,
            // 38 and 27 points.
            const int nx = std::min(kChunkCells, g.cellsX - x0) + 1;
            const int nz = std::min(kChunkCells, g.cellsZ - z0) + 1;
            const float ox = g.origin.x + x0 * g.cell, oz = g.origin.y + z0 * g.cell;
            std::vector<float> heights(static_cast<size_t>(nx) * nz);
            for (int z = 0; z < nz; ++z)
                for (int x = 0; x < nx; ++x)
                    heights[static_cast<size_t>(z) * nx + x] =
                        TerrainHeight(t, ox + x * g.cell, oz + z * g.cell);
            auto mesh = render::Mesh::Terrain(heights, nx, nz, g.cell);
            // Vertex positions are local to the chunk, so ox and oz are added back to colour by
            // world place. 1 - normal.y turns the upright part of the normal into the slope.
            for (render::Vertex& v : mesh->vertices)
                v.color =
                    LandColour(t, ox + v.position.x, oz + v.position.z, v.position.y, 1.0f - v.normal.y);
            mesh->markChanged();

            auto* o = c.scene.createObject("Terrain_" + std::to_string(x0 / kChunkCells) + "_" +
                                               std::to_string(z0 / kChunkCells),
                                           &group->transform());
            // Height stays 0 because the vertices already carry the land's height.
            o->transform().setPosition({ox, 0, oz});
            o->setTag("Grass");
            auto* r = o->addComponent<render::MeshRenderer>(mesh, c.looks.get("grass"));
            r->setCastShadows(false); // the land only receives
            r->setStatic(true);
            // The collider gets its own copy of the positions with the same indices, so what is
            // walked on matches what is drawn.
            std::vector<Vector3> vs;
            vs.reserve(mesh->vertices.size());
            for (const render::Vertex& v : mesh->vertices)
                vs.push_back(v.position);
            o->addComponent<physics::MeshCollider>()->setMesh(std::move(vs), mesh->indices);
        }

    // The sea reaches to the horizon; the land rises out of it everywhere but the south.
    auto* sea = c.scene.createObject("Sea", &group->transform());
    sea->transform().setPosition({g.origin.x + g.cellsX * g.cell * 0.5f, g.seaLevel, 0.0f});
    auto* r = sea->addComponent<render::MeshRenderer>(render::Mesh::Plane(6000, 3000, 24, 12, {1, 1, 1, 1}),
                                                      c.looks.get("sea"));
    r->setCastShadows(false);
    r->setStatic(true);
}

} // namespace town
