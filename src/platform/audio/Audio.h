// The sound device and the master volume. A run gets the system's output through OpenAL, or
// the silent device (headless runs, tests, machines without sound), where every source still
// keeps its play position and ends or loops on time; nothing fails either way.
#pragma once

#include <string>
#include <vector>

namespace audio
{

class Audio
{
public:
    // Adds the sound service to the application: unless the run is headless, opens the output
    // and makes every clip.
    static void StartService();
    static bool OpenDevice();  // the system's output; false (and one log line): silent device
    static void CloseDevice(); // back to the silent device; sources keep playing silently
    static bool hasDevice();   // false: the silent device
    static std::string deviceName();

    static void setMasterVolume(float v); // 0..1: the listener's gain over every source
    static float masterVolume();
    // Silences every source without touching the master volume (a full-screen ad pauses the
    // game's sound); the master volume set meanwhile applies once it is lifted.
    static void setSilenced(bool on);
    static bool silenced();

    // A device that mixes only when asked, into memory: lets tests hear what OpenAL plays.
    static bool OpenLoopback(int sampleRate);
    static std::vector<float> RenderLoopback(int frames); // interleaved stereo

private:
    static float masterVolume_;
    static bool silenced_;
    static const bool registered_;
};

} // namespace audio
