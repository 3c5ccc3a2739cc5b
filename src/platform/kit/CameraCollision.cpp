#include "platform/kit/CameraCollision.h"

#include "platform/physics/Queries.h"

#include <algorithm>

namespace kit
{

float FreeDistance(const engine::Vector3& pivot, const engine::Vector3& direction, float wanted, float radius,
                   uint32_t layerMask)
{
    if (wanted <= 0.0f) return 0.0f;
    engine::Vector3 from = pivot;
    float travelled = 0.0f;
    // a moving body in the way is stepped over and the cast goes on, a few times at most
    for (int i = 0; i < 4 && travelled < wanted; ++i)
    {
        physics::RaycastHit hit;
        if (!physics::SphereCast(from, radius, direction, wanted - travelled, hit, layerMask,
                                 physics::QueryTriggers::Ignore))
            return wanted;
        if (!hit.rigidbody) return std::max(0.0f, travelled + hit.distance - 0.05f);
        const float step = hit.distance + radius * 2.0f + 0.05f;
        travelled += step;
        from += direction * step;
    }
    return std::min(travelled, wanted);
}

} // namespace kit
