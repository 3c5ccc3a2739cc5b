// Game time. The frame sets it; everyone reads it. Inside FixedUpdate, deltaTime is the fixed step.
#pragma once

namespace engine
{

class Time
{
public:
    static float deltaTime();         // seconds of this frame (the fixed step inside physics steps), scaled
    static float unscaledDeltaTime(); // seconds of this frame, not scaled
    static float fixedDeltaTime();    // the physics step, 0.02 s
    static float time();              // game seconds since the application started, scaled
    static double timeAsDouble();     // the same without float rounding
    static float unscaledTime();      // real seconds since the application started
    static long long frameCount();    // frames since the application started
    static float timeScale();         // 1 is normal speed, 0 pauses game time
    static void setTimeScale(float s);
    static float interpolation(); // 0..1 between the last two physics steps, for rendering
    static bool paused();         // the game stands still: game time does not pass, real time does

    // Written by the frame only.
    static void BeginFrame(float unscaledDt);
    static void EnterFixedStep();
    static void LeaveFixedStep();
    static void SetInterpolation(float alpha);
    static void SetPaused(bool on); // written by the application's pause
    static void ResetAll();
};

} // namespace engine
