// The events of a scene animation: named operations of the object's components, each fired once
// when the animation's clock passes its time (as a clip's event keys do).
#pragma once

#include "platform/engine/Component.h"

#include <set>
#include <string>
#include <vector>

namespace logo
{

class AnimationEventTrack : public engine::Component
{
public:
    struct Event
    {
        float time;            // seconds from the start of the animation
        std::string operation; // an operation exposed by a component on this object
        std::string argument;  // empty for none
    };
    std::vector<Event> events; // fired in time order; same-time events in list order

    float time() const { return time_; }
    void Update() override;

private:
    float time_ = 0.0f;
    size_t next_ = 0;
    std::set<std::string> reportedMissing_; // events without a receiver, already logged
};

} // namespace logo
