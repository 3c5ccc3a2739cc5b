// The sound workshop behind the game's clips: oscillators, noise, filters, envelopes and
// helpers that make loops seamless. Used only inside the audio room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace audio::synth
{

using Buffer = std::vector<float>;

// A small generator of its own, so that making clips never moves the game's seeded random.
class Noise
{
public:
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float white();                   // -1..1
    float uniform(float a, float b); // a..b
    float pink();                    // -1..1 roughly, 1/f spectrum
    float brown();                   // -1..1 roughly, 1/f² spectrum

private:
    uint32_t state_;
    float p_[7] = {};
    float b_ = 0.0f;
};

// RBJ biquad; coefficients may be changed per sample for sweeps.
class Biquad
{
public:
    void lowpass(float rate, float hz, float q = 0.707f);
    void highpass(float rate, float hz, float q = 0.707f);
    void bandpass(float rate, float hz, float q); // 0 dB peak gain
    float process(float x);

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// A decaying sinusoid: one mode of a struck body (bell, coin, panel, plank).
struct Mode
{
    float hz;
    float amplitude;
    float decay; // seconds to fall by 60 dB
};

float Envelope(float t, float attack, float hold, float release); // 0..1 trapezoid
float ExpDecay(float t, float t60);                               // 1 at 0, 0.001 at t60
float Smooth(float edge0, float edge1, float x);                  // smoothstep

Buffer Silence(float rate, float seconds);
// Adds struck modes starting at `at` seconds; the strike's hardness adds a short noise click.
void Strike(Buffer& out, float rate, float at, const std::vector<Mode>& modes, float gain, Noise& noise,
            float clickGain = 0.0f, float clickHz = 4000.0f);
// Adds a short filtered noise burst (impact, scuff, click).
void Burst(Buffer& out, float rate, float at, float seconds, float lowHz, float highHz, float gain,
           Noise& noise, float attack = 0.001f);
// Adds a low thump: a sine falling from startHz to endHz while it decays.
void Thump(Buffer& out, float rate, float at, float startHz, float endHz, float t60, float gain);

void Normalize(Buffer& b, float peak);
void FadeOut(Buffer& b, float rate, float seconds);
void FadeIn(Buffer& b, float rate, float seconds);
void SoftClip(Buffer& b, float drive);
void Reverb(Buffer& b, float rate, float roomSeconds, float wet); // a small Schroeder room

// Loops: the generator renders `periods` whole periods of a cyclic input; the last one is
// taken, by which time every filter has settled, so the end joins the start without a click.
Buffer LastPeriod(const Buffer& rendered, size_t period);

} // namespace audio::synth
