/*
 * Draws every number from one 64-bit Mersenne Twister, so a result depends on the seed and on how
 * many draws came before it.
 */
#include "platform/engine/Random.h"

#include <random>

namespace engine
{
namespace
{
std::mt19937_64& Generator()
{
    static std::mt19937_64 gen(20261222);
    return gen;
}
} // namespace

void Random::Seed(uint64_t seed)
{
    Generator().seed(seed);
}

int Random::Range(int a, int b)
{
    if (b <= a) return a;
    // Worked out in 64 bits because b - a can overflow an int: from -2147483648 to 2147483647 the
    // span is 4294967295.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(Generator()() % span));
}

float Random::Value()
{
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    const uint32_t bits = static_cast<uint32_t>(Generator()() >> 40);
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float a, float b)
{
    return a + (b - a) * Value();
}

Vector3 Random::InsideUnitSphere()
{
    // Points of the cube outside the ball are thrown away, so the number of draws used varies.
    for (;;)
    {
        Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Vector2 Random::InsideUnitCircle()
{
    for (;;)
    {
        Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

} // namespace engine
