/*
 * Moves the child streaks backward each frame and sends a streak that has passed the back limit
 * round to the front at a freshly drawn place.
 */
#include "scenes/templates/SpeedStreaks.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace templates
{

void SpeedStreaks::Awake()
{
    const std::vector<engine::Transform*> streaks = transform().children();
    // Evenly spaced starts keep the streaks from arriving together: four children begin at z 3.5,
    // 0.75, -2 and -4.75.
    for (size_t i = 0; i < streaks.size(); ++i)
        Reseat(*streaks[i],
               front + (back - front) * static_cast<float>(i) / static_cast<float>(streaks.size()));
}

void SpeedStreaks::Reseat(engine::Transform& streak, float z)
{
    // Gives 0 to 1 inclusive; the shifts and xors never turn a nonzero seed into zero, but a zero
    // seed would stay zero for good.
    auto next = [this]
    {
        seed_ ^= seed_ << 13;
        seed_ ^= seed_ >> 17;
        seed_ ^= seed_ << 5;
        return static_cast<float>(seed_ & 0xffffu) / 65535.0f;
    };
    // beside the doors on either side, or over the roof
    const float pick = next();
    engine::Vector3 at;
    if (pick < 0.7f)
        at = {(pick < 0.35f ? -1.0f : 1.0f) * (1.15f + 0.5f * next()), 0.25f + 1.1f * next(), z};
    else
        at = {-0.7f + 1.4f * next(), 1.55f + 0.35f * next(), z};
    streak.setLocalPosition(at);
}

void SpeedStreaks::Update()
{
    const float step = rushSpeed * engine::Time::deltaTime();
    for (engine::Transform* streak : transform().children())
    {
        engine::Vector3 p = streak->localPosition();
        p.z -= step;
        if (p.z < back)
            Reseat(*streak, front);
        else
            streak->setLocalPosition(p);
    }
}

} // namespace templates
