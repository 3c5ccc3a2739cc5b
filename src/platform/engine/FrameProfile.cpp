/*
 * Divides each frame's wall time among nested phases and sums the frames into periods of about one
 * second of game steps. BeginFrame ends the previous frame and starts the next; in between, Enter
 * and Leave push and pop a stack, and each change charges the time since the last mark to the
 * innermost phase. A closed period is frozen as figures for Latest and TakeClosedPeriod. The state
 * is one unlocked static object, so all calls belong on one thread.
 */
#include "platform/engine/FrameProfile.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace engine
{
namespace
{
using Clock = std::chrono::steady_clock;
constexpr int kPhases = static_cast<int>(FramePhase::Count);

// Running sums in seconds; Figures turns them into means and milliseconds.
struct Period
{
    int frames = 0;
    double seconds = 0.0, worst = 0.0, steps = 0.0;
    std::array<double, kPhases> phases{};
};

struct State
{
    bool started = false;
    Clock::time_point frameStart, mark;
    std::vector<int> stack; // the phases entered and not yet left, innermost last
    std::array<double, kPhases> framePhases{};
    Period open;
    FrameFigures closed;
    // haveClosed stays set after the first period until Reset, whereas closedUntaken is cleared
    // each time it is read.
    bool haveClosed = false, closedUntaken = false;
    int drawCalls = 0, shadowDrawCalls = 0, triangles = 0;
};

State& S()
{
    static State s;
    return s;
}

double Since(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// Whatever ran since the last mark belongs to the innermost open phase.
void Charge(State& s, Clock::time_point now)
{
    // Game entered at 0 ms, physics from 2 to 5 ms and game left at 6 ms give game 2 + 1 = 3 and
    // physics 3. Time with no phase open is charged to none, so the phases can add up to less than
    // the frame.
    if (!s.stack.empty()) s.framePhases[static_cast<size_t>(s.stack.back())] += Since(s.mark, now);
    s.mark = now;
}

FrameFigures Figures(const Period& p, const State& s)
{
    FrameFigures f;
    f.frames = p.frames;
    f.seconds = p.seconds;
    // Without frames the means would divide by zero, so they keep their zero defaults.
    if (p.frames > 0)
    {
        f.fps = p.seconds > 0.0 ? p.frames / p.seconds : 0.0;
        // 60 frames in 1.2 seconds give 50 fps and a mean of 20 ms.
        f.meanFrameMs = p.seconds * 1000.0 / p.frames;
        f.worstFrameMs = p.worst * 1000.0;
        for (int i = 0; i < kPhases; ++i)
            f.phaseMs[static_cast<size_t>(i)] = p.phases[static_cast<size_t>(i)] * 1000.0 / p.frames;
    }
    f.drawCalls = s.drawCalls;
    f.shadowDrawCalls = s.shadowDrawCalls;
    f.triangles = s.triangles;
    return f;
}
} // namespace

void FrameProfile::BeginFrame(float dt)
{
    State& s = S();
    const Clock::time_point now = Clock::now();
    // The first call has no earlier frame to measure and only sets the marks.
    if (s.started)
    {
        Charge(s, now);
        const double wall = Since(s.frameStart, now);
        Period& p = s.open;
        p.frames++;
        p.seconds += wall;
        p.worst = std::max(p.worst, wall);
        p.steps += dt;
        for (int i = 0; i < kPhases; ++i)
            p.phases[static_cast<size_t>(i)] += s.framePhases[static_cast<size_t>(i)];
        // Steps are rounded, so their sum may fall just short of a second; the tolerance lets
        // 0.9999995 close the period instead of waiting for another frame.
        if (p.steps + 1e-6 >= 1.0)
        {
            s.closed = Figures(p, s);
            s.haveClosed = true;
            s.closedUntaken = true;
            p = Period{};
        }
    }
    s.started = true;
    s.frameStart = now;
    s.mark = now;
    // The stack is left alone, so a phase still open across the boundary goes on being charged in
    // the new frame.
    s.framePhases = {};
}

void FrameProfile::Enter(FramePhase phase)
{
    State& s = S();
    Charge(s, Clock::now());
    s.stack.push_back(static_cast<int>(phase));
}

void FrameProfile::Leave()
{
    State& s = S();
    Charge(s, Clock::now());
    // Time is charged before the pop, while the phase being left is still the innermost. A Leave
    // without an Enter pops nothing.
    if (!s.stack.empty()) s.stack.pop_back();
}

void FrameProfile::SetDrawn(int drawCalls, int shadowDrawCalls, int triangles)
{
    State& s = S();
    s.drawCalls = drawCalls;
    s.shadowDrawCalls = shadowDrawCalls;
    s.triangles = triangles;
}

FrameFigures FrameProfile::Latest()
{
    const State& s = S();
    if (s.haveClosed) return s.closed;
    return Figures(s.open, s);
}

bool FrameProfile::TakeClosedPeriod()
{
    State& s = S();
    // One flag serves however many periods have closed since the last call, so they yield a single
    // true.
    const bool taken = s.closedUntaken;
    s.closedUntaken = false;
    return taken;
}

namespace
{
bool g_printing = false;
}

void FrameProfile::Reset()
{
    // Open phases are dropped too, and the next BeginFrame counts as the first.
    S() = State{};
}

void FrameProfile::SetPrinting(bool on)
{
    g_printing = on;
}

bool FrameProfile::printing()
{
    return g_printing;
}

const char* FrameProfile::PhaseName(FramePhase phase)
{
    switch (phase)
    {
    case FramePhase::Game:
        return "game";
    case FramePhase::Physics:
        return "physics";
    case FramePhase::Crowd:
        return "crowd";
    case FramePhase::Ui:
        return "ui";
    case FramePhase::Render:
        return "render";
    case FramePhase::Count:
        break;
    }
    return "?";
}

} // namespace engine
