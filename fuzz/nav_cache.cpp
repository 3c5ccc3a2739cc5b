// The walkable-mesh cache reader on any payload behind a valid checksum (as a file made to pass
// it would be): what it accepts must be safe to query.
#include "platform/nav/NavMesh.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint64_t key = 0x6b656c6d69726164ull;
    static nav::NavMesh mesh;
    const std::vector<unsigned char> payload(data, data + size);
    if (mesh.loadCacheBytes(nav::NavMesh::WrapCache(payload, key), key))
    {
        nav::NavMeshHit hit;
        mesh.samplePosition(engine::Vector3(0.0f), 1000.0f, -1, hit);
        mesh.triangulation();
    }
    std::vector<unsigned char> raw(data, data + size); // and as a whole file, checksum and all
    mesh.loadCacheBytes(raw, key);
    return 0;
}
