/*
 * Turns a ring's age into a growing scale and a falling alpha and glow.
 */
#include "scenes/pickups/RingPulse.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"

namespace pickups
{

void RingPulse::Update()
{
    age_ += engine::Time::deltaTime();
    // A duration of zero or less counts as finished, which avoids the division. Past the end t
    // stays 1, leaving the ring at endScale and fully transparent.
    const float t = engine::Clamp01(duration > 0.0f ? age_ / duration : 1.0f);
    // Halfway, t = 0.5 gives 0.75, so the default scale is already 2.475.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t); // fast at first, settling as it fades
    const float s = engine::Lerp(startScale, endScale, eased);
    transform().setLocalScale({s, 1.0f, s});
    if (material)
    {
        engine::Color c = material->color();
        c.a = 0.9f * (1.0f - t);
        material->setColor(c);
        material->setEmission(engine::Color(1.0f, 0.78f, 0.25f, 1.0f) * (1.0f - t));
    }
}

} // namespace pickups
