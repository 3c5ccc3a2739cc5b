// The walkable surface of a scene: Recast builds it in tiles from triangles marked walkable or
// blocked, Detour answers queries on it, and a built mesh is cached on disk under a hash of its
// input so that the next load of the same scene skips the build.
#pragma once

#include "platform/engine/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace nav
{

using engine::Vector3;

inline constexpr uint8_t kNotWalkable = 0; // input area of obstacles (walls, roofs, water)
inline constexpr uint8_t kWalkable = 1;    // input area of ground, roads and floors
inline constexpr int kAllAreas = -1;       // area mask of every area

// How the mesh is cut out of the geometry; sized for people (0.3 m wide, 1.8 m tall).
struct NavMeshSettings
{
    float cellSize = 0.25f;      // metres per voxel across
    float cellHeight = 0.1f;     // metres per voxel up: the mesh lies up to this far above the ground
    float agentHeight = 1.8f;    // headroom a person needs
    float agentRadius = 0.3f;    // walls are kept this far away
    float agentMaxClimb = 0.45f; // kerbs and steps
    float agentMaxSlope = 45.0f; // degrees
    int tileSize = 96;           // voxels per tile side (24 m)
    float regionMinSize = 8.0f;  // voxels; smaller islands are dropped
    float regionMergeSize = 20.0f;
    float edgeMaxLen = 12.0f;          // metres
    float edgeMaxError = 1.3f;         // voxels
    float detailSampleDist = 6.0f;     // voxels
    float detailSampleMaxError = 1.0f; // voxels
};

// World-space triangles, each with an input area (kWalkable or kNotWalkable).
struct NavMeshGeometry
{
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices; // 3 per triangle
    std::vector<uint8_t> areas;    // 1 per triangle

    void addTriangles(const std::vector<Vector3>& worldVertices, const std::vector<uint32_t>& triIndices,
                      uint8_t area); // appends, shifting indices
    void addBox(const engine::Matrix4& toWorld, const Vector3& center, const Vector3& size,
                uint8_t area); // 12 triangles
    void addQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                 uint8_t area); // a b c d in order
    size_t triangleCount() const { return indices.size() / 3; }
    void clear();
};

// A result of nearest-point sampling.
struct NavMeshHit
{
    Vector3 position{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f; // from the sampled point
    int mask = 0;          // area mask of the polygon found
    bool hit = false;
};

// The mesh's triangles for game code (bounds, random points): world vertices, 3 indices per triangle.
struct NavMeshTriangulation
{
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    std::vector<int> areas; // per triangle, 0 is the walkable area
};

enum class NavBuildSource
{
    None,  // nothing built yet
    Built, // built from the geometry
    Cache  // read from the disk cache
};

class NavMesh
{
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds from geometry, or reads the cache file under cacheDir when its key matches;
    // an empty cacheDir builds without caching. False (with a log line) if nothing walkable came out.
    bool build(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
               const std::string& cacheDir = {});
    void clear();

    bool valid() const { return mesh_ != nullptr; }
    NavBuildSource source() const { return source_; }
    int tileCount() const;
    int polygonCount() const;
    const NavMeshSettings& settings() const { return settings_; }
    dtNavMesh* detourMesh() const { return mesh_; }
    dtNavMeshQuery* query() const { return query_; }

    bool samplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit) const;
    NavMeshTriangulation triangulation() const;

    static uint64_t CacheKey(const NavMeshGeometry& geometry, const NavMeshSettings& settings);
    static std::string CachePath(const std::string& cacheDir, uint64_t key);

    // The cache file's bytes as read: checked whole (checksum, then every count and index of
    // every tile) before Detour sees them. False for a file that is not a sound cache of key.
    bool loadCacheBytes(const std::vector<unsigned char>& bytes, uint64_t key);
    static uint64_t CacheChecksum(const unsigned char* data, size_t size);
    // A cache file around a payload (mesh parameters, tile count, tiles), as saving writes it.
    static std::vector<unsigned char> WrapCache(const std::vector<unsigned char>& payload, uint64_t key);
    static constexpr size_t kMaxCacheBytes = size_t(256) << 20;

private:
    bool buildTiles(const NavMeshGeometry& geometry);
    bool loadCache(const std::string& path, uint64_t key);
    void saveCache(const std::string& path, uint64_t key) const;
    std::vector<unsigned char> cacheBytes(uint64_t key) const;
    struct CacheHeader
    {
        uint32_t magic;
        uint32_t version;
        uint64_t key;
        uint64_t payloadSize;
        uint64_t checksum;
    };
    bool initMesh(const float* origin, int tilesX, int tilesZ);

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    NavMeshSettings settings_;
    NavBuildSource source_ = NavBuildSource::None;
    std::vector<std::vector<unsigned char>> tiles_; // each tile's data as Detour made it
};

} // namespace nav
