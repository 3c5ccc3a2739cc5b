#include "scenes/logo/AnimationEventTrack.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

#include <algorithm>

namespace logo
{

void AnimationEventTrack::Update()
{
    if (next_ == 0 && time_ == 0.0f)
        std::stable_sort(events.begin(), events.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
    time_ += engine::Time::deltaTime();
    while (next_ < events.size() && events[next_].time <= time_)
    {
        const Event& e = events[next_++];
        bool called = false;
        for (const auto& c : gameObject().components())
            if (c.get() != this && c->HasOperation(e.operation))
            {
                called = c->Call(e.operation, e.argument);
                break;
            }
        if (!called)
            engine::Debug::LogWarning("Animation event '" + e.operation + "' on " + gameObject().name() +
                                      " found no receiver");
    }
}

} // namespace logo
