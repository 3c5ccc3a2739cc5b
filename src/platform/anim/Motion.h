// The motion library: what a state plays. Each motion gives its cycle length, the root motion
// it carries (local velocity and turn rate) and its pose, all from the animator's parameters
// and the state's time, so that blends are computed rather than sampled from clips.
#pragma once

#include "platform/anim/Pose.h"

#include <functional>
#include <string>
#include <string_view>

namespace anim
{

class Animator;

struct MotionTime
{
    float normalized = 0.0f; // cycles played in this state (1.0 is one whole cycle)
    float seconds = 0.0f;    // seconds in this state
};

struct Motion
{
    std::function<float(const Animator&)> length;                        // seconds per cycle
    std::function<Vector3(const Animator&, const MotionTime&)> velocity; // local m/s, +z forward
    std::function<float(const Animator&, const MotionTime&)> turnRate;   // degrees per second
    std::function<void(const Animator&, const MotionTime&, Pose&)> pose; // fills the pose
};

class MotionLibrary
{
public:
    static void Register(const std::string& id, Motion motion); // replaces one of the same id
    static const Motion* Find(std::string_view id);             // null if unknown
};

} // namespace anim
