// What a frame costs: its wall time, the share of each phase (physics, crowd, game code, interface,
// drawing) and what the renderer drew, summed over one second of play for the F3 panel, --stats
// and the scenario runner's stats command.
#pragma once

#include <array>

namespace engine
{

enum class FramePhase
{
    Game,    // the components' callbacks: starts, updates, routines, animators, destruction
    Physics, // the physics world's steps
    Crowd,   // the walkers' navigation crowd
    Ui,      // the interface's events and its drawing
    Render,  // the 3D picture and showing the frame
    Count
};

struct FrameFigures
{
    int frames = 0;           // frames in the period
    double seconds = 0.0;     // wall time the period's frames took
    double fps = 0.0;         // frames / seconds
    double meanFrameMs = 0.0; // wall time from one frame's start to the next one's
    double worstFrameMs = 0.0;
    std::array<double, static_cast<int>(FramePhase::Count)> phaseMs{}; // mean per frame
    int drawCalls = 0;                                                 // of the period's last drawn frame
    int shadowDrawCalls = 0;
    int triangles = 0;
};

class FrameProfile
{
public:
    // The start of a frame (the end of the one before). dt is the game's frame step: a period
    // closes when the steps add up to a second, so headless runs close one every 60 frames.
    static void BeginFrame(float dt);
    static void Enter(FramePhase phase); // time from here on goes to phase, until the matching Leave
    static void Leave();
    static void SetDrawn(int drawCalls, int shadowDrawCalls, int triangles); // the renderer, per frame

    // The last whole second, or the frames so far when none has closed yet.
    static FrameFigures Latest();
    static bool TakeClosedPeriod(); // true once after each period closes (for the --stats line)
    static void Reset();            // keeps the printing switch

    // --stats: the application prints one line of figures as each period closes.
    static void SetPrinting(bool on);
    static bool printing();

    static const char* PhaseName(FramePhase phase); // "physics", "crowd", "game", "ui", "render"
};

// Charges the time of a scope to a phase; nested scopes take their own time out of the outer one.
class ScopedPhase
{
public:
    explicit ScopedPhase(FramePhase phase) { FrameProfile::Enter(phase); }
    ~ScopedPhase() { FrameProfile::Leave(); }
    ScopedPhase(const ScopedPhase&) = delete;
    ScopedPhase& operator=(const ScopedPhase&) = delete;
};

} // namespace engine
