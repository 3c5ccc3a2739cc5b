// Which layers collide with which: a 32 × 32 matrix, all on at start. Layers are GameObject::layer().
// Set it up before the scene is built: keeping two layers apart takes effect at the next step,
// but letting them meet again only affects objects that come together after the change.
#pragma once

#include <cstdint>

namespace physics
{

class Layers
{
public:
    static constexpr int kCount = 32;
    static constexpr int kIgnoreRaycast = 2;                             // skipped by default casts
    static constexpr uint32_t kAll = 0xffffffffu;                        // a mask of every layer
    static constexpr uint32_t kDefaultRaycast = ~(1u << kIgnoreRaycast); // what casts see by default

    static void setCollision(int a, int b, bool collide); // both ways
    static bool collides(int a, int b);                   // false for layers outside 0..31
    static uint32_t collisionMask(int layer);             // the layers this one collides with
    static void Reset();                                  // everything collides again
};

// Which layers a query sees.
inline constexpr uint32_t LayerBit(int layer)
{
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

// Whether a query reports trigger colliders.
enum class QueryTriggers
{
    Collide, // triggers are hit like any collider (the usual default)
    Ignore,  // triggers are passed through
};

} // namespace physics
