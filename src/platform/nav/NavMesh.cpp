/*
 * Turns triangles into a tiled Detour navigation mesh and answers nearest-point queries on it. A
 * build hashes geometry and settings into a key; a cache file under that key is used if it passes
 * its checks, otherwise Recast builds the tiles on several threads and the result is saved. Either
 * way the mesh, its query and the tile bytes end up as members. Detour works directly in those
 * bytes, so they must outlive the mesh and keep their addresses. Builds and loads start by
 * clearing, and a failure leaves no mesh behind.
 */
#include "platform/nav/NavMesh.h"

#include "platform/engine/Debug.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace nav
{

namespace
{

constexpr uint32_t kCacheMagic = 0x4b4e4156; // "KNAV"
// The version goes into the key as well as the header. Raising it changes the file names looked
// for, and a file with the old version in its header is refused.
constexpr uint32_t kCacheVersion = 2;        // 2: a checksum over the payload
constexpr int kMaxVertsPerPoly = 6;

// Input area n >= 1 becomes navigation area n - 1 with flag bit n - 1, so area mask 1 is the
// walkable ground.
unsigned char RecastArea(uint8_t inputArea)
{
    return inputArea == kNotWalkable ? RC_NULL_AREA : static_cast<unsigned char>(inputArea);
}

// Xors in each byte and then multiplies, so the order of the bytes matters. Cache file names and
// checksums both come from it: changing either constant makes existing cache files useless.
struct FnvHash
{
    uint64_t h = 1469598103934665603ull;
    void add(const void* data, size_t n)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i)
        {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    // Hashes the raw bytes of the value, so it suits flat types only. A type holding pointers
    // would give a different hash on each run.
    template <class T> void add(const T& v) { add(&v, sizeof(v)); }
};

// Working data of one build, shared by the workers, which only read it. Tile (x, z) has the index
// z * tilesX + x.
struct TileGrid
{
    float bmin[3];
    float bmax[3];
    int tilesX = 0;
    int tilesZ = 0;
    float tileWorld = 0.0f;
    std::vector<std::vector<int>> triangles; // per tile, the triangles touching it (with its border)
};

} // namespace

// The indices count from the start of worldVertices and are shifted by the vertices already
// stored. Leftover indices are ignored: seven of them make two triangles. Each kept triangle adds
// three indices and one area, and those two lists must stay in step.
void NavMeshGeometry::addTriangles(const std::vector<Vector3>& worldVertices,
                                   const std::vector<uint32_t>& triIndices, uint8_t area)
{
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), worldVertices.begin(), worldVertices.end());
    for (size_t i = 0; i + 2 < triIndices.size(); i += 3)
    {
        if (triIndices[i] >= worldVertices.size() || triIndices[i + 1] >= worldVertices.size() ||
            triIndices[i + 2] >= worldVertices.size())
            continue; // a broken index would read outside the vertex list
        indices.push_back(base + triIndices[i]);
        indices.push_back(base + triIndices[i + 1]);
        indices.push_back(base + triIndices[i + 2]);
        areas.push_back(area);
    }
}

// center and size are in local space; the corners are transformed one by one, so a rotated or
// scaled box keeps its true shape.
void NavMeshGeometry::addBox(const engine::Matrix4& toWorld, const Vector3& center, const Vector3& size,
                             uint8_t area)
{
    const Vector3 h = size * 0.5f;
    std::vector<Vector3> v;
    // Each bit of i picks a side: bit 0 for x, bit 1 for y, bit 2 for z. Corner 6 is binary 110,
    // thus -x, +y, +z. The face table below depends on this numbering.
    for (int i = 0; i < 8; ++i)
    {
        const Vector3 local =
            center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        v.push_back(Vector3(toWorld * engine::Vector4(local, 1.0f)));
    }
    // Faces wound so that their normals point out (counter-clockwise seen from outside, y up).
    static const uint32_t faces[] = {2, 6, 7, 2, 7, 3,  // top
                                     0, 1, 5, 0, 5, 4,  // bottom
                                     0, 2, 3, 0, 3, 1,  // -z
                                     4, 5, 7, 4, 7, 6,  // +z
                                     0, 4, 6, 0, 6, 2,  // -x
                                     1, 3, 7, 1, 7, 5}; // +x
    addTriangles(v, std::vector<uint32_t>(std::begin(faces), std::end(faces)), area);
}

// The corners must run around the outline, since the quad is split along the line from a to c.
void NavMeshGeometry::addQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                              uint8_t area)
{
    addTriangles({a, b, c, d}, {0, 1, 2, 0, 2, 3}, area);
}

void NavMeshGeometry::clear()
{
    vertices.clear();
    indices.clear();
    areas.clear();
}

NavMesh::NavMesh() = default;

NavMesh::~NavMesh()
{
    clear();
}

// The query points into the mesh and the mesh into the tile bytes, so they are released in that
// order. Calling it again does no harm, as the pointers are reset.
void NavMesh::clear()
{
    if (query_) dtFreeNavMeshQuery(query_);
    if (mesh_) dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;
    tiles_.clear();
    source_ = NavBuildSource::None;
}

int NavMesh::tileCount() const
{
    if (!mesh_) return 0;
    int n = 0;
    // Detour's public getTile is the const overload, hence the const pointer. Slots that hold no
    // tile have a null header and are skipped.
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) ++n;
    return n;
}

int NavMesh::polygonCount() const
{
    if (!mesh_) return 0;
    int n = 0;
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

// A change in any vertex, index, area or setting gives another key, so a stale cache file is never
// looked up. The settings are hashed as raw bytes, which means they must not hold pointers.
uint64_t NavMesh::CacheKey(const NavMeshGeometry& g, const NavMeshSettings& s)
{
    FnvHash h;
    h.add(kCacheVersion);
    h.add(s);
    h.add(g.vertices.size());
    h.add(g.vertices.data(), g.vertices.size() * sizeof(Vector3));
    h.add(g.indices.data(), g.indices.size() * sizeof(uint32_t));
    h.add(g.areas.data(), g.areas.size());
    return h.h;
}

// The key becomes sixteen hex digits, padded with zeros: key 0x1f gives "000000000000001f.nav".
std::string NavMesh::CachePath(const std::string& cacheDir, uint64_t key)
{
    char name[32];
    std::snprintf(name, sizeof(name), "%016llx.nav", static_cast<unsigned long long>(key));
    return (std::filesystem::path(cacheDir) / name).string();
}

// Returns true only when a mesh is ready to query. An empty cacheDir turns the cache off for both
// reading and writing. An unreadable cache file is not fatal: the tiles are built again and the
// file is replaced.
bool NavMesh::build(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                    const std::string& cacheDir)
{
    clear();
    settings_ = settings;
    if (geometry.triangleCount() == 0)
    {
        engine::Debug::LogWarning("Navigation: no walkable geometry, the mesh is empty");
        return false;
    }
    const uint64_t key = CacheKey(geometry, settings);
    const std::string path = cacheDir.empty() ? std::string() : CachePath(cacheDir, key);
    if (!path.empty() && std::filesystem::exists(path))
    {
        if (loadCache(path, key))
        {
            source_ = NavBuildSource::Cache;
            return true;
        }
        engine::Debug::LogWarning("Navigation: cache file " + path + " is unreadable, building again");
        clear();
        settings_ = settings;
    }
    if (!buildTiles(geometry))
    {
        clear();
        return false;
    }
    source_ = NavBuildSource::Built;
    if (!path.empty()) saveCache(path, key);
    return true;
}

// Allocates an empty mesh and its query; the tiles are added later. A false return can leave
// either one allocated, and build then clears them.
bool NavMesh::initMesh(const float* origin, int tilesX, int tilesZ)
{
    const float tileWorld = settings_.tileSize * settings_.cellSize;
    const int tiles = std::max(1, tilesX * tilesZ);
    // Finds the smallest power of two that holds all tiles, with at least one bit. For 100 tiles
    // that is 7 bits, or 128 slots.
    int tileBits = 1;
    while ((1 << tileBits) < tiles)
        ++tileBits;
    if (tileBits > 20)
    {
        engine::Debug::LogError("Navigation: the area needs too many tiles; raise the tile size");
        return false;
    }
    // Detour packs salt, tile and polygon numbers into one 32-bit reference and wants at least 10
    // bits for the salt, which leaves 22 to share. With 7 tile bits the polygons get 15, or 32768
    // per tile; few tiles would leave more, so it is capped at 16.
    const int polyBits = std::min(22 - tileBits, 16);
    dtNavMeshParams p{};
    dtVcopy(p.orig, origin);
    p.tileWidth = tileWorld;
    p.tileHeight = tileWorld;
    p.maxTiles = 1 << tileBits;
    p.maxPolys = 1 << polyBits;
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(&p))) return false;
    query_ = dtAllocNavMeshQuery();
    return query_ && !dtStatusFailed(query_->init(mesh_, 4096));
}

// Works in three steps: sort the triangles into tiles, build each tile on its own, then add the
// results to the mesh on the calling thread. It needs at least one triangle, which build has
// checked. A tile that yields nothing is left out, and only a build with no tiles at all fails.
bool NavMesh::buildTiles(const NavMeshGeometry& g)
{
    const NavMeshSettings& s = settings_;
    TileGrid grid;
    rcCalcBounds(&g.vertices[0].x, static_cast<int>(g.vertices.size()), grid.bmin, grid.bmax);
    grid.tileWorld = s.tileSize * s.cellSize;
    // A flat or very narrow extent would round to zero tiles, so there is at least one. Tiles
    // count from the minimum corner, and the last one may reach past the geometry.
    grid.tilesX = std::max(1, static_cast<int>(std::ceil((grid.bmax[0] - grid.bmin[0]) / grid.tileWorld)));
    grid.tilesZ = std::max(1, static_cast<int>(std::ceil((grid.bmax[2] - grid.bmin[2]) / grid.tileWorld)));
    if (!initMesh(grid.bmin, grid.tilesX, grid.tilesZ)) return false;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // World units become whole cells, rounded towards caution: height and radius up, climb down.
    // With cells 0.25 high, a climb of 0.4 is floor(1.6) = 1 cell.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLen / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.tileSize = s.tileSize;
    // Each tile is built with a margin so that erosion and regions at its edge see the
    // neighbouring geometry. A radius of 0.6 with 0.25 cells is 3 cells, the border 6, and a tile
    // of 64 cells is then built 76 wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = s.detailSampleDist < 0.9f ? 0 : cfg.cs * s.detailSampleDist;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    const float border = cfg.borderSize * cfg.cs;

    // Bucket each triangle into the tiles its box (with the border) touches.
    const int tileCount = grid.tilesX * grid.tilesZ;
    grid.triangles.resize(tileCount);
    for (size_t t = 0; t < g.triangleCount(); ++t)
    {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k)
        {
            const Vector3& v = g.vertices[g.indices[t * 3 + k]];
            lo[0] = std::min(lo[0], v.x);
            hi[0] = std::max(hi[0], v.x);
            lo[1] = std::min(lo[1], v.z);
            hi[1] = std::max(hi[1], v.z);
        }
        // The box is widened by the border, so a triangle near an edge lands in both tiles. With
        // 16-unit tiles, a border of 1.5 and x from 15 to 15.5, the range is 13.5 to 17, thus
        // tiles 0 and 1. The clamp handles geometry on the outer rim.
        const int x0 = std::clamp(static_cast<int>((lo[0] - border - grid.bmin[0]) / grid.tileWorld), 0,
                                  grid.tilesX - 1);
        const int x1 = std::clamp(static_cast<int>((hi[0] + border - grid.bmin[0]) / grid.tileWorld), 0,
                                  grid.tilesX - 1);
        const int z0 = std::clamp(static_cast<int>((lo[1] - border - grid.bmin[2]) / grid.tileWorld), 0,
                                  grid.tilesZ - 1);
        const int z1 = std::clamp(static_cast<int>((hi[1] + border - grid.bmin[2]) / grid.tileWorld), 0,
                                  grid.tilesZ - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                grid.triangles[z * grid.tilesX + x].push_back(static_cast<int>(t));
    }

    // One slot per tile, sized before any thread starts. A worker writes only the slots whose
    // numbers it drew from the counter, so no lock is needed.
    std::vector<std::vector<unsigned char>> built(tileCount);
    std::atomic<int> next{0};
    auto worker = [&]
    {
        // Each worker has its own context, with logging and timers off.
        rcContext ctx(false);
        std::vector<float> verts;
        std::vector<unsigned char> areas;
        for (int i = next++; i < tileCount; i = next++)
        {
            const auto& tris = grid.triangles[i];
            if (tris.empty()) continue;
            const int tx = i % grid.tilesX, tz = i / grid.tilesX;
            rcConfig c = cfg;
            c.bmin[0] = grid.bmin[0] + tx * grid.tileWorld - border;
            // All tiles use the full height range of the geometry, so heights are rounded from the
            // same base and the edges of neighbouring tiles can meet.
            c.bmin[1] = grid.bmin[1];
            c.bmin[2] = grid.bmin[2] + tz * grid.tileWorld - border;
            c.bmax[0] = grid.bmin[0] + (tx + 1) * grid.tileWorld + border;
            c.bmax[1] = grid.bmax[1];
            c.bmax[2] = grid.bmin[2] + (tz + 1) * grid.tileWorld + border;

            // Triangles are flattened per tile; walkable ones are checked against the slope limit.
            verts.resize(tris.size() * 9);
            areas.resize(tris.size());
            for (size_t k = 0; k < tris.size(); ++k)
            {
                for (int j = 0; j < 3; ++j)
                {
                    const Vector3& v = g.vertices[g.indices[tris[k] * 3 + j]];
                    verts[k * 9 + j * 3 + 0] = v.x;
                    verts[k * 9 + j * 3 + 1] = v.y;
                    verts[k * 9 + j * 3 + 2] = v.z;
                }
                // Unwalkable triangles are marked but still rasterised below, so walls and steep
                // faces block the ground instead of vanishing.
                areas[k] = RecastArea(g.areas[tris[k]]);
                // A zero-area triangle has no normal and is marked unwalkable before the division.
                // For a limit of 45 degrees, |n.y| / len must reach about 0.707.
                if (areas[k] != RC_NULL_AREA)
                {
                    const float* a = &verts[k * 9];
                    float e0[3], e1[3], n[3];
                    rcVsub(e0, a + 3, a);
                    rcVsub(e1, a + 6, a);
                    rcVcross(n, e0, e1);
                    const float len = std::sqrt(rcVdot(n, n));
                    // Rasterising ignores winding, so the slope is judged by |n.y| either way round.
                    if (len <= 0.0f || std::fabs(n[1]) / len < std::cos(s.agentMaxSlope * engine::kDeg2Rad))
                        areas[k] = RC_NULL_AREA;
                }
            }
            const int nt = static_cast<int>(tris.size());

            rcHeightfield* solid = rcAllocHeightfield();
            rcCompactHeightfield* chf = rcAllocCompactHeightfield();
            rcContourSet* cset = rcAllocContourSet();
            rcPolyMesh* pmesh = rcAllocPolyMesh();
            rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
            // Each step runs only if the ones before it succeeded. Whatever happens, control
            // reaches the frees at the end of the loop body, so do not return or continue from in
            // between.
            bool ok = solid && chf && cset && pmesh && dmesh &&
                      rcCreateHeightfield(&ctx, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch);
            if (ok)
            {
                // Flattened triangles are indexed 0..3nt-1.
                std::vector<int> idx(static_cast<size_t>(nt) * 3);
                for (int k = 0; k < nt * 3; ++k)
                    idx[k] = k;
                ok = rcRasterizeTriangles(&ctx, verts.data(), nt * 3, idx.data(), areas.data(), nt, *solid,
                                          c.walkableClimb);
            }
            if (ok)
            {
                // The order matters: the first filter makes low obstacles walkable again, which
                // could undo the ledge filter if it ran later. The last one drops spots without
                // headroom.
                rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *solid);
                rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *solid);
                rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *solid);
                // Erosion comes before the regions, so the mesh stays an agent radius away from
                // walls and the query can treat the agent as a point. The distance field has to
                // exist before the regions are grown from it. A tile without contours stops here
                // and stays empty.
                ok = rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *solid, *chf) &&
                     rcErodeWalkableArea(&ctx, c.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
                     rcBuildRegions(&ctx, *chf, c.borderSize, c.minRegionArea, c.mergeRegionArea) &&
                     rcBuildContours(&ctx, *chf, c.maxSimplificationError, c.maxEdgeLen, *cset) &&
                     cset->nconts > 0 && rcBuildPolyMesh(&ctx, *cset, c.maxVertsPerPoly, *pmesh) &&
                     rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, c.detailSampleDist, c.detailSampleMaxError,
                                           *dmesh);
            }
            if (ok && pmesh->npolys > 0)
            {
                for (int p = 0; p < pmesh->npolys; ++p)
                {
                    // Input area 3 becomes navigation area 2 with flag 1 << 2 = 4. Recast's own
                    // walkable value counts as input area 1. The null area does not occur here
                    // because Recast makes no polygons from it, so a - 1 cannot go below zero.
                    const unsigned char a = pmesh->areas[p] == RC_WALKABLE_AREA ? 1 : pmesh->areas[p];
                    pmesh->areas[p] = static_cast<unsigned char>(a - 1); // navigation area 0 is walkable
                    pmesh->flags[p] = static_cast<unsigned short>(1u << (a - 1));
                }
                dtNavMeshCreateParams p{};
                p.verts = pmesh->verts;
                p.vertCount = pmesh->nverts;
                p.polys = pmesh->polys;
                p.polyAreas = pmesh->areas;
                p.polyFlags = pmesh->flags;
                p.polyCount = pmesh->npolys;
                p.nvp = pmesh->nvp;
                p.detailMeshes = dmesh->meshes;
                p.detailVerts = dmesh->verts;
                p.detailVertsCount = dmesh->nverts;
                p.detailTris = dmesh->tris;
                p.detailTriCount = dmesh->ntris;
                // Detour wants these three in world units, not in the cells used by the Recast
                // config above.
                p.walkableHeight = s.agentHeight;
                p.walkableRadius = s.agentRadius;
                p.walkableClimb = s.agentMaxClimb;
                p.tileX = tx;
                // Detour calls its second tile axis y; here it runs along world z.
                p.tileY = tz;
                p.tileLayer = 0;
                rcVcopy(p.bmin, pmesh->bmin);
                rcVcopy(p.bmax, pmesh->bmax);
                p.cs = c.cs;
                p.ch = c.ch;
                p.buildBvTree = true;
                unsigned char* data = nullptr;
                int size = 0;
                // Vertex numbers are 16 bits wide in Detour, so a larger tile is left out. The
                // data comes from Detour's allocator: it is copied into our vector and must be
                // released with dtFree.
                if (pmesh->nverts < 0xffff && dtCreateNavMeshData(&p, &data, &size))
                {
                    built[i].assign(data, data + size);
                    dtFree(data);
                }
            }
            rcFreeHeightField(solid);
            rcFreeCompactHeightfield(chf);
            rcFreeContourSet(cset);
            rcFreePolyMesh(pmesh);
            rcFreePolyMeshDetail(dmesh);
        }
    };
    // The core count may be reported as 0, which becomes 1. The calling thread works too, so with
    // 8 cores and 3 tiles only 2 extra threads start.
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    std::vector<std::thread> pool;
    for (int t = 1; t < std::min(threads, tileCount); ++t)
        pool.emplace_back(worker);
    worker();
    for (auto& t : pool)
        t.join();

    // Runs after the joins, on one thread, because adding a tile changes the mesh and links it to
    // its neighbours. Going by index also keeps the tile order independent of thread timing.
    for (auto& tile : built)
    {
        if (tile.empty()) continue;
        // The bytes move into the member first, because Detour keeps the pointer; flag 0 means it
        // will not free them. When the outer vector grows, the inner vectors are moved and their
        // buffers stay where they are.
        tiles_.push_back(std::move(tile));
        auto& d = tiles_.back();
        if (dtStatusFailed(mesh_->addTile(d.data(), static_cast<int>(d.size()), 0, 0, nullptr)))
        {
            engine::Debug::LogError("Navigation: a built tile was refused");
            tiles_.pop_back();
        }
    }
    if (tiles_.empty())
    {
        engine::Debug::LogWarning("Navigation: the geometry holds no walkable surface");
        return false;
    }
    return true;
}

// Cache file: magic, version, key, the payload's size and checksum, then the payload: Detour's
// mesh parameters, the tile count, and each tile as size + Detour bytes.
uint64_t NavMesh::CacheChecksum(const unsigned char* data, size_t size)
{
    FnvHash h;
    h.add(data, size);
    return h.h;
}

// Needs a mesh, as the parameters are read from it. Numbers and structs are written as they lie in
// memory, and loadCacheBytes must take them back in the same order and sizes.
std::vector<unsigned char> NavMesh::cacheBytes(uint64_t key) const
{
    std::vector<unsigned char> payload;
    auto put = [&payload](const void* data, size_t n)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        payload.insert(payload.end(), p, p + n);
    };
    put(mesh_->getParams(), sizeof(dtNavMeshParams));
    const uint32_t n = static_cast<uint32_t>(tiles_.size());
    put(&n, sizeof(n));
    for (const auto& t : tiles_)
    {
        const uint32_t size = static_cast<uint32_t>(t.size());
        put(&size, sizeof(size));
        put(t.data(), size);
    }
    return WrapCache(payload, key);
}

// The size and checksum cover the payload only; the header fields are compared one by one when
// loading.
std::vector<unsigned char> NavMesh::WrapCache(const std::vector<unsigned char>& payload, uint64_t key)
{
    CacheHeader head{kCacheMagic, kCacheVersion, key, payload.size(),
                     CacheChecksum(payload.data(), payload.size())};
    std::vector<unsigned char> out(sizeof head + payload.size());
    std::memcpy(out.data(), &head, sizeof head);
    if (!payload.empty()) std::memcpy(out.data() + sizeof head, payload.data(), payload.size());
    return out;
}

// Failures are only logged: the mesh in memory is good without its file, and the next run builds
// again.
void NavMesh::saveCache(const std::string& path, uint64_t key) const
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename, since some systems refuse to rename
        // an open file.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
        {
            engine::Debug::LogWarning("Navigation: cannot write the cache file " + tmp);
            return;
        }
        const std::vector<unsigned char> bytes = cacheBytes(key);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.good())
        {
            engine::Debug::LogWarning("Navigation: writing the cache file failed");
            out.close();
            std::filesystem::remove(tmp, ec);
            return;
        }
    }
    std::filesystem::rename(tmp, path, ec); // whole files only: a crash mid-write leaves the old one
    if (ec) engine::Debug::LogWarning("Navigation: cannot place the cache file " + path);
}

namespace
{
bool Finite(const float* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// Rounds up to a multiple of four, as Detour does between the sections of a tile: 5 gives 8, and 8
// stays 8.
size_t Align4(size_t n)
{
    return (n + 3) & ~size_t(3);
}

// Everything Detour trusts in a tile: its sections fill exactly its size, and every index in
// it points inside its own arrays. A tile that passes cannot make Detour read out of bounds.
bool TileIsSound(const unsigned char* data, size_t size, const dtNavMeshParams& params)
{
    if (size < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // The cap of about a million keeps the size sums below from overflowing, besides refusing
    // negative counts.
    for (int c : counts)
        if (c < 0 || c > (1 << 20)) return false;
    // Off-mesh connections are polygons too and sit at the end of the list, from offMeshBase on.
    // Every ground polygon before them needs a detail mesh.
    if (h.polyCount > params.maxPolys || h.offMeshConCount > h.polyCount || h.offMeshBase < 0 ||
        h.offMeshBase + h.offMeshConCount > h.polyCount || h.detailMeshCount < h.offMeshBase)
        return false;
    if (!Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !std::isfinite(h.bvQuantFactor) ||
        !std::isfinite(h.walkableHeight) || !std::isfinite(h.walkableRadius) ||
        !std::isfinite(h.walkableClimb))
        return false;
    // Uses the same sections in the same order as Detour's own layout. The pointers below step
    // through them in that order, so the two lists must be changed together.
    const size_t need = Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * h.vertCount) +
                        Align4(sizeof(dtPoly) * h.polyCount) + Align4(sizeof(dtLink) * h.maxLinkCount) +
                        Align4(sizeof(dtPolyDetail) * h.detailMeshCount) +
                        Align4(sizeof(float) * 3 * h.detailVertCount) + Align4(4 * h.detailTriCount) +
                        Align4(sizeof(dtBVNode) * h.bvNodeCount) +
                        Align4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
    if (need != size) return false;

    const unsigned char* at = data + Align4(sizeof(dtMeshHeader));
    const auto* verts = reinterpret_cast<const float*>(at);
    at += Align4(sizeof(float) * 3 * h.vertCount);
    const auto* polys = reinterpret_cast<const dtPoly*>(at);
    // The links are stepped over unread, because addTile sets them up afresh.
    at += Align4(sizeof(dtPoly) * h.polyCount) + Align4(sizeof(dtLink) * h.maxLinkCount);
    const auto* details = reinterpret_cast<const dtPolyDetail*>(at);
    at += Align4(sizeof(dtPolyDetail) * h.detailMeshCount);
    const auto* detailVerts = reinterpret_cast<const float*>(at);
    at += Align4(sizeof(float) * 3 * h.detailVertCount);
    const unsigned char* detailTris = at;
    at += Align4(4 * h.detailTriCount);
    const auto* nodes = reinterpret_cast<const dtBVNode*>(at);
    at += Align4(sizeof(dtBVNode) * h.bvNodeCount);
    const auto* cons = reinterpret_cast<const dtOffMeshConnection*>(at);

    if (!Finite(verts, 3 * h.vertCount) || !Finite(detailVerts, 3 * h.detailVertCount)) return false;
    for (int i = 0; i < h.polyCount; ++i)
    {
        const dtPoly& p = polys[i];
        const bool offMesh = p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
        if (p.vertCount < (offMesh ? 2 : 3) || p.vertCount > DT_VERTS_PER_POLYGON) return false;
        if (offMesh != (i >= h.offMeshBase)) return false;
        for (int j = 0; j < p.vertCount; ++j)
        {
            if (p.verts[j] >= h.vertCount) return false;
            // An edge value of 0 means no neighbour, and the external bit marks a border with
            // another tile. Otherwise it is the neighbour's index plus one: 5 means polygon 4,
            // which needs at least 5 polygons.
            const unsigned short nei = p.neis[j];
            if (nei != 0 && !(nei & DT_EXT_LINK) && nei - 1 >= h.polyCount) return false;
        }
        if (offMesh) continue;
        const dtPolyDetail& d = details[i];
        // The sums are made in 64 bits, so a huge base cannot wrap round and look small.
        if (static_cast<long long>(d.vertBase) + d.vertCount > h.detailVertCount ||
            static_cast<long long>(d.triBase) + d.triCount > h.detailTriCount)
            return false;
        // Detour finds the nearest point on a polygon along its detail triangles' outer edges
        // and assumes there is one
        bool outerEdge = false;
        for (int t = 0; t < d.triCount; ++t)
        {
            // Four bytes per triangle: three corners and the edge flags. Corners count the
            // polygon's own vertices first, then its detail vertices; with 4 and 2 of them the
            // valid numbers are 0 to 5.
            const unsigned char* tri = detailTris + (d.triBase + t) * 4;
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= p.vertCount + d.vertCount) return false;
            for (int k = 0; k < 3; ++k)
                outerEdge |= (dtGetDetailTriEdgeFlags(tri[3], k) & DT_DETAIL_EDGE_BOUNDARY) != 0;
        }
        if (!outerEdge) return false;
    }
    for (int i = 0; i < h.bvNodeCount; ++i)
    {
        // a leaf names its polygon; an inner node the number of nodes to skip, which stays inside
        const long long index = nodes[i].i;
        // An inner node stores the skip as a negative number. At node 2 the value -3 jumps to node
        // 5, which is allowed with 5 nodes or more; landing exactly on the count ends the walk.
        if (index >= 0 ? index >= h.polyCount : i - index > h.bvNodeCount) return false;
    }
    // Connections must be in the same order as their polygons. The six floats are the two end
    // points.
    for (int i = 0; i < h.offMeshConCount; ++i)
        if (cons[i].poly != h.offMeshBase + i || !Finite(cons[i].pos, 6) || !std::isfinite(cons[i].rad))
            return false;
    return true;
}
} // namespace

// The size is checked before the buffer is allocated, so a huge file is turned down without being
// read. A file that cannot be opened or is cut short fails at the read.
bool NavMesh::loadCache(const std::string& path, uint64_t key)
{
    std::error_code ec;
    const auto fileSize = std::filesystem::file_size(path, ec);
    if (ec || fileSize < sizeof(CacheHeader) || fileSize > kMaxCacheBytes) return false;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes(fileSize);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return false;
    return loadCacheBytes(bytes, key);
}

// Clears the mesh first, so it is empty after any false return. The header, parameters and tiles
// are checked before Detour allocates anything. It does not set the build source; build does that.
bool NavMesh::loadCacheBytes(const std::vector<unsigned char>& bytes, uint64_t key)
{
    clear();
    CacheHeader head{};
    if (bytes.size() < sizeof head) return false;
    std::memcpy(&head, bytes.data(), sizeof head);
    const unsigned char* payload = bytes.data() + sizeof head;
    const size_t size = bytes.size() - sizeof head;
    if (head.magic != kCacheMagic || head.version != kCacheVersion || head.key != key ||
        head.payloadSize != size || head.checksum != CacheChecksum(payload, size))
        return false;

    size_t at = 0;
    // Copies the next n bytes and moves on, or fails without moving. at never passes size, so the
    // subtraction cannot wrap.
    auto take = [&](void* out, size_t n)
    {
        if (size - at < n) return false;
        std::memcpy(out, payload + at, n);
        at += n;
        return true;
    };
    dtNavMeshParams p{};
    uint32_t n = 0;
    if (!take(&p, sizeof p) || !take(&n, sizeof n)) return false;
    // The negated comparisons also refuse NaN, which a plain "<= 0" test would let through.
    if (n == 0 || static_cast<int>(n) > p.maxTiles || p.maxTiles > (1 << 16) || p.maxPolys <= 0 ||
        p.maxPolys > (1 << 16) || !Finite(p.orig, 3) || !(p.tileWidth > 0.0f) || !(p.tileHeight > 0.0f) ||
        !std::isfinite(p.tileWidth) || !std::isfinite(p.tileHeight))
        return false;
    // every tile is checked before Detour sees any of them
    std::vector<std::vector<unsigned char>> tiles;
    for (uint32_t i = 0; i < n; ++i)
    {
        uint32_t tileSize = 0;
        if (!take(&tileSize, sizeof tileSize) || tileSize > size - at) return false;
        std::vector<unsigned char> data(payload + at, payload + at + tileSize);
        at += tileSize;
        if (!TileIsSound(data.data(), data.size(), p)) return false;
        tiles.push_back(std::move(data));
    }
    // Bytes left over after the last tile mean the payload is not what cacheBytes writes.
    if (at != size) return false;
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(&p)))
    {
        clear();
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, 4096)))
    {
        clear();
        return false;
    }
    // The tiles must be in their final place before they are added, because Detour keeps pointers
    // into them. Unlike a fresh build, which drops a refused tile, one refusal here rejects the
    // whole cache.
    tiles_ = std::move(tiles);
    for (auto& d : tiles_)
        if (dtStatusFailed(mesh_->addTile(d.data(), static_cast<int>(d.size()), 0, 0, nullptr)))
        {
            clear();
            return false;
        }
    return true;
}

// On failure the hit holds the query point and an infinite distance. A zero, negative or NaN
// distance finds nothing, as does a missing mesh.
bool NavMesh::samplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit) const
{
    hit = NavMeshHit{};
    hit.position = point;
    hit.distance = INFINITY;
    if (!query_ || !(maxDistance > 0.0f)) return false;
    dtQueryFilter filter;
    // Each bit of the mask allows one area, matching the flags set while building: mask 5 accepts
    // navigation areas 0 and 2. Bits above the sixteenth are dropped.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // The search can succeed and still find nothing, in which case the reference is 0.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, ext, &filter, &ref, nearest)) || !ref) return false;
    const Vector3 p(nearest[0], nearest[1], nearest[2]);
    const float d = engine::Distance(p, point);
    // With a distance of 2 the corner of the box is about 3.46 away, so a point found there is
    // refused.
    if (d > maxDistance) return false; // the box search reaches its corners; the radius does not
    hit.position = p;
    hit.distance = d;
    unsigned short flags = 0;
    mesh_->getPolyFlags(ref, &flags);
    hit.mask = flags;
    hit.hit = true;
    return true;
}

// Every triangle gets three vertices of its own, so triangle t uses indices 3t to 3t + 2 and
// areas[t]. Off-mesh connections have no surface and are skipped.
NavMeshTriangulation NavMesh::triangulation() const
{
    NavMeshTriangulation out;
    if (!mesh_) return out;
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i)
    {
        const dtMeshTile* t = m->getTile(i);
        if (!t || !t->header) continue;
        for (int p = 0; p < t->header->polyCount; ++p)
        {
            const dtPoly& poly = t->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& pd = t->detailMeshes[p];
            for (int k = 0; k < pd.triCount; ++k)
            {
                const unsigned char* tri = &t->detailTris[(pd.triBase + k) * 4];
                for (int j = 0; j < 3; ++j)
                {
                    // Low corner numbers mean the polygon's own vertices, the rest its extra
                    // detail vertices. With 5 polygon vertices and a vertBase of 10, corner 6 is
                    // detail vertex 10 + 6 - 5 = 11.
                    const float* v = tri[j] < poly.vertCount
                                         ? &t->verts[poly.verts[tri[j]] * 3]
                                         : &t->detailVerts[(pd.vertBase + tri[j] - poly.vertCount) * 3];
                    out.indices.push_back(static_cast<int>(out.vertices.size()));
                    out.vertices.emplace_back(v[0], v[1], v[2]);
                }
                out.areas.push_back(poly.getArea());
            }
        }
    }
    return out;
}

} // namespace nav
