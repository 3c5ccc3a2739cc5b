/*
 * Plays a list of timed events: each update advances a clock, then sends every event that has come
 * due, by name, to the first other component on the object that has the operation. The list is put
 * in time order before the clock first moves and a cursor walks it forward, so the events must be
 * filled in before the first update.
 */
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
    // A long frame can pass several event times; all of them fire here, in order.
    while (next_ < events.size() && events[next_].time <= time_)
    {
        // The cursor moves on before the call, so an event without a receiver is spent too.
        const Event& e = events[next_++];
        bool found = false;
        for (const auto& c : gameObject().components())
            if (c.get() != this && c->HasOperation(e.operation))
            {
                found = true;
                if (!c->Call(e.operation, e.argument))
                    engine::Debug::LogWarning("an animation event on '" + gameObject().path() + "' gives '" +
                                              e.operation + "' the argument '" + e.argument +
                                              "', which it does not take");
                break;
            }
        // a misspelt event would otherwise do nothing: say so once, with the object's path
        if (!found && reportedMissing_.insert(e.operation).second)
            engine::Debug::LogError("an animation event on '" + gameObject().path() + "' calls '" + e.operation +
                                    "', which no component there exposes");
    }
}

} // namespace logo
