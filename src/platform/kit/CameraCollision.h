// Keeping cameras out of walls: how far a camera may sit from its pivot along a direction
// before a static collider (buildings, walls, the ground) would come between them.
#pragma once

#include "platform/engine/Math.h"

#include <cstdint>

namespace kit
{

// The free distance from `pivot` along `direction` (unit), at most `wanted`, for a sphere of
// `radius`; triggers and moving bodies (cars, people) do not block.
float FreeDistance(const engine::Vector3& pivot, const engine::Vector3& direction, float wanted, float radius,
                   uint32_t layerMask);

} // namespace kit
