/*
 * Keeps one process-wide clock that BeginFrame advances and the getters read. Scaled time stops
 * while paused, but unscaled time and the frame count run on.
 */
#include "platform/engine/Time.h"

namespace engine
{
namespace
{
struct Clock
{
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    // Summed in double, since small frame deltas would be rounded away in a large float total.
    double time = 0.0;
    double unscaledTime = 0.0;
    long long frames = 0;
    float scale = 1.0f;
    bool inFixedStep = false;
    float alpha = 0.0f;
    bool paused = false;
};
Clock clock_;
constexpr float kFixedStep = 0.02f;
} // namespace

float Time::deltaTime()
{
    if (clock_.paused) return 0.0f;
    // Between EnterFixedStep and LeaveFixedStep the step replaces the frame's delta: at scale 0.5
    // it gives 0.01.
    return clock_.inFixedStep ? kFixedStep * clock_.scale : clock_.delta;
}
float Time::unscaledDeltaTime()
{
    return clock_.unscaledDelta;
}
float Time::fixedDeltaTime()
{
    return kFixedStep;
}
float Time::time()
{
    return static_cast<float>(clock_.time);
}
double Time::timeAsDouble()
{
    return clock_.time;
}
float Time::unscaledTime()
{
    return static_cast<float>(clock_.unscaledTime);
}
long long Time::frameCount()
{
    return clock_.frames;
}
float Time::timeScale()
{
    return clock_.scale;
}
void Time::setTimeScale(float s)
{
    clock_.scale = s < 0.0f ? 0.0f : s;
}
float Time::interpolation()
{
    return clock_.alpha;
}

void Time::BeginFrame(float unscaledDt)
{
    ++clock_.frames;
    clock_.unscaledDelta = unscaledDt;
    // Pause and scale are sampled here, so changing either mid-frame affects the time total from
    // the next BeginFrame.
    clock_.delta = clock_.paused ? 0.0f : unscaledDt * clock_.scale;
    clock_.time += clock_.delta;
    clock_.unscaledTime += unscaledDt;
}
void Time::EnterFixedStep()
{
    clock_.inFixedStep = true;
}
void Time::LeaveFixedStep()
{
    clock_.inFixedStep = false;
}
void Time::SetInterpolation(float alpha)
{
    clock_.alpha = alpha;
}
bool Time::paused()
{
    return clock_.paused;
}
void Time::SetPaused(bool on)
{
    clock_.paused = on;
}
void Time::ResetAll()
{
    // Also lifts a pause and puts the scale back to 1.
    clock_ = Clock{};
}

} // namespace engine
