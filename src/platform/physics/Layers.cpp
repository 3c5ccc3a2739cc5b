/*
 * Holds one 32-bit row per layer, shared by the whole program, where bit b of row a is set when
 * the two collide. setCollision writes both rows, which keeps the matrix symmetric.
 */
#include "platform/physics/Layers.h"

#include <array>

namespace physics
{
namespace
{
std::array<uint32_t, Layers::kCount>& Matrix()
{
    static std::array<uint32_t, Layers::kCount> m = []
    {
        std::array<uint32_t, Layers::kCount> all{};
        all.fill(Layers::kAll);
        return all;
    }();
    return m;
}
} // namespace

void Layers::setCollision(int a, int b, bool collide)
{
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return;
    auto& m = Matrix();
    if (collide)
    {
        // Layers 3 and 5 set bit 5 of row 3 and bit 3 of row 5.
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    else
    {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
}

bool Layers::collides(int a, int b)
{
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
    return (Matrix()[a] >> b) & 1u;
}

uint32_t Layers::collisionMask(int layer)
{
    return layer >= 0 && layer < kCount ? Matrix()[layer] : 0u;
}

void Layers::Reset()
{
    Matrix().fill(kAll);
}

} // namespace physics
