/*
 * Makes sound clips sample by sample as mono float buffers. A caller takes a buffer from Silence,
 * lets Strike, Burst and Thump mix into it, then shapes the whole with Reverb, SoftClip, the fades
 * and Normalize. The mixing functions add to what is there and stop at the buffer's end, so its
 * length must be set first. Noise and Biquad carry state from one sample to the next, so the order
 * of calls on a shared Noise changes the result.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace audio::synth
{
namespace
{
constexpr float kPi = 3.14159265358979f;
}

float Noise::white()
{
    // xorshift32: fast, and the same sequence on every machine
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, so the result runs from -1 up to just under 1.
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

float Noise::uniform(float a, float b)
{
    return a + (b - a) * (white() * 0.5f + 0.5f);
}

float Noise::pink()
{
    // Paul Kellet's refined filter
    const float w = white();
    p_[0] = 0.99886f * p_[0] + w * 0.0555179f;
    p_[1] = 0.99332f * p_[1] + w * 0.0750759f;
    p_[2] = 0.96900f * p_[2] + w * 0.1538520f;
    p_[3] = 0.86650f * p_[3] + w * 0.3104856f;
    p_[4] = 0.55000f * p_[4] + w * 0.5329522f;
    p_[5] = -0.7616f * p_[5] - w * 0.0168980f;
    // p_[6] is summed before it is refreshed below, so it contributes the previous white sample.
    const float out = p_[0] + p_[1] + p_[2] + p_[3] + p_[4] + p_[5] + p_[6] + w * 0.5362f;
    p_[6] = w * 0.115926f;
    return out * 0.11f;
}

float Noise::brown()
{
    // The division leaks the sum towards zero, so the random walk can't drift away: b_ stays
    // within -1..1.
    b_ = (b_ + 0.02f * white()) / 1.02f;
    return b_ * 3.5f;
}

void Biquad::lowpass(float rate, float hz, float q)
{
    // The cutoff is held below half the sample rate: at 48000 Hz, no higher than 21600. Only
    // coefficients are written here, so z1_ and z2_ carry on through a sweep.
    const float w = 2.0f * kPi * std::min(hz, rate * 0.45f) / rate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    const float a0 = 1.0f + alpha;
    b0_ = (1.0f - c) * 0.5f / a0;
    b1_ = (1.0f - c) / a0;
    b2_ = b0_;
    a1_ = -2.0f * c / a0;
    a2_ = (1.0f - alpha) / a0;
}

void Biquad::highpass(float rate, float hz, float q)
{
    const float w = 2.0f * kPi * std::min(hz, rate * 0.45f) / rate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    const float a0 = 1.0f + alpha;
    // The three b coefficients sum to zero, which blocks any constant offset.
    b0_ = (1.0f + c) * 0.5f / a0;
    b1_ = -(1.0f + c) / a0;
    b2_ = b0_;
    a1_ = -2.0f * c / a0;
    a2_ = (1.0f - alpha) / a0;
}

void Biquad::bandpass(float rate, float hz, float q)
{
    const float w = 2.0f * kPi * std::min(hz, rate * 0.45f) / rate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    const float a0 = 1.0f + alpha;
    b0_ = alpha / a0;
    b1_ = 0.0f;
    b2_ = -alpha / a0;
    a1_ = -2.0f * c / a0;
    a2_ = (1.0f - alpha) / a0;
}

float Biquad::process(float x)
{
    // transposed direct form II
    const float y = b0_ * x + z1_;
    // z1_ needs the old z2_, so it must be updated first.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}

float Envelope(float t, float attack, float hold, float release)
{
    // Each stage is tested before its division, so a zero attack or release is simply skipped.
    // With attack 0.1, hold 0.2 and release 0.4, t = 0.5 leaves 0.2 into the release and gives
    // 0.5.
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    t -= attack;
    if (t < hold) return 1.0f;
    t -= hold;
    if (t < release) return 1.0f - t / release;
    return 0.0f;
}

float ExpDecay(float t, float t60)
{
    if (t < 0.0f) return 0.0f;
    // 6.9078 is ln 1000, hence 0.001 at t60.
    return std::exp(-6.9078f * t / t60);
}

float Smooth(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Buffer Silence(float rate, float seconds)
{
    // Adding 0.5 rounds to the nearest sample; negative lengths give an empty buffer.
    return Buffer(static_cast<size_t>(std::max(0.0f, seconds) * rate + 0.5f), 0.0f);
}

void Strike(Buffer& out, float rate, float at, const std::vector<Mode>& modes, float gain, Noise& noise,
            float clickGain, float clickHz)
{
    const size_t start = static_cast<size_t>(at * rate);
    for (const Mode& m : modes)
    {
        // Modes this close to half the sample rate are dropped before drawing from the noise, as
        // higher ones would alias.
        if (m.hz >= rate * 0.48f) continue;
        // a rotating phasor with a per-sample decay is much cheaper than sin/exp per sample
        const float w = 2.0f * kPi * m.hz / rate;
        const float k = std::exp(-6.9078f / (m.decay * rate));
        const float cr = std::cos(w), sr = std::sin(w);
        // Starting with all the amplitude in im makes the mode begin at its peak, a hard onset.
        // The random factor, 0.7 to 1.0, varies each mode between strikes.
        float re = 0.0f, im = m.amplitude * gain * (0.7f + 0.3f * noise.uniform(0, 1));
        const size_t n = std::min(out.size(), start + static_cast<size_t>(m.decay * rate));
        for (size_t i = start; i < n; ++i)
        {
            out[i] += im;
            // Held in nr because the next line still needs the old re.
            const float nr = (re * cr - im * sr) * k;
            im = (re * sr + im * cr) * k;
            re = nr;
        }
    }
    if (clickGain > 0.0f)
        Burst(out, rate, at, 0.004f, clickHz * 0.5f, clickHz * 2.0f, clickGain * gain, noise);
}

void Burst(Buffer& out, float rate, float at, float seconds, float lowHz, float highHz, float gain,
           Noise& noise, float attack)
{
    Biquad hp, lp;
    hp.highpass(rate, lowHz);
    lp.lowpass(rate, highHz);
    const size_t start = static_cast<size_t>(at * rate);
    // Running to 1.5 times the decay time lets the burst fall to about -90 dB before it is cut.
    const size_t n = std::min(out.size(), start + static_cast<size_t>(seconds * rate * 1.5f));
    for (size_t i = start; i < n; ++i)
    {
        const float t = static_cast<float>(i - start) / rate;
        const float env = std::min(1.0f, t / attack) * ExpDecay(t, seconds);
        out[i] += lp.process(hp.process(noise.white())) * env * gain;
    }
}

void Thump(Buffer& out, float rate, float at, float startHz, float endHz, float t60, float gain)
{
    const size_t start = static_cast<size_t>(at * rate);
    const size_t n = std::min(out.size(), start + static_cast<size_t>(t60 * rate));
    float phase = 0.0f;
    for (size_t i = start; i < n; ++i)
    {
        const float t = static_cast<float>(i - start) / rate;
        const float hz = endHz + (startHz - endHz) * std::exp(-t * 25.0f);
        // Phase is accumulated because the pitch moves; computing it from t and the current hz
        // would bend the sweep. From 150 to 50 Hz, the pitch is near 87 Hz after 40 ms.
        phase += 2.0f * kPi * hz / rate;
        out[i] += std::sin(phase) * ExpDecay(t, t60) * std::min(1.0f, t / 0.002f) * gain;
    }
}

void Normalize(Buffer& b, float peak)
{
    float m = 0.0f;
    for (float s : b)
        m = std::max(m, std::fabs(s));
    // A silent or empty buffer is left alone, avoiding a division by zero.
    if (m <= 0.0f) return;
    const float k = peak / m;
    for (float& s : b)
        s *= k;
}

void FadeOut(Buffer& b, float rate, float seconds)
{
    const size_t n = std::min(b.size(), static_cast<size_t>(seconds * rate));
    // Counts back from the end, so the very last sample becomes 0.
    for (size_t i = 0; i < n; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

void FadeIn(Buffer& b, float rate, float seconds)
{
    const size_t n = std::min(b.size(), static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < n; ++i)
        b[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void SoftClip(Buffer& b, float drive)
{
    // Scales the curve so that an input of 1 still comes out as 1; drive must not be zero.
    const float k = 1.0f / std::tanh(drive);
    for (float& s : b)
        s = std::tanh(s * drive) * k;
}

void Reverb(Buffer& b, float rate, float roomSeconds, float wet)
{
    // four parallel combs into two allpasses, tuned in proportion to the room size
    const float combTimes[4] = {0.0297f, 0.0371f, 0.0411f, 0.0437f};
    const float apTimes[2] = {0.005f, 0.0017f};
    const size_t tail = static_cast<size_t>(roomSeconds * rate);
    // The clip grows by roomSeconds so the echoes can ring out.
    Buffer out(b.size() + tail, 0.0f);
    Buffer in = b;
    in.resize(out.size(), 0.0f);
    for (float ct : combTimes)
    {
        const size_t d = std::max<size_t>(1, static_cast<size_t>(ct * rate * std::max(0.3f, roomSeconds)));
        // Gain per pass that loses 60 dB over roomSeconds. At 48000 Hz and 0.5 s, the first comb
        // has d = 712 and g of about 0.81.
        const float g = std::pow(0.001f, static_cast<float>(d) / (roomSeconds * rate));
        Buffer line(d, 0.0f);
        size_t p = 0;
        float damp = 0.0f;
        for (size_t i = 0; i < out.size(); ++i)
        {
            const float y = line[p];
            // A one-pole lowpass in the feedback makes high frequencies die sooner than low ones.
            damp = y * 0.7f + damp * 0.3f;
            line[p] = in[i] + damp * g;
            out[i] += y * 0.25f;
            p = (p + 1) % d;
        }
    }
    for (float at : apTimes)
    {
        const size_t d = std::max<size_t>(1, static_cast<size_t>(at * rate));
        Buffer line(d, 0.0f);
        size_t p = 0;
        for (float& s : out)
        {
            const float y = line[p];
            const float v = s + y * 0.5f;
            line[p] = v;
            // Feeding back and subtracting the same 0.5 smears the echoes in time while keeping
            // their spectrum level.
            s = y - v * 0.5f;
            p = (p + 1) % d;
        }
    }
    b.resize(out.size(), 0.0f);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = b[i] * (1.0f - wet * 0.5f) + out[i] * wet;
}

Buffer LastPeriod(const Buffer& rendered, size_t period)
{
    // With less than one period rendered, the whole input is returned.
    if (rendered.size() < period) return rendered;
    return Buffer(rendered.end() - static_cast<long>(period), rendered.end());
}

} // namespace audio::synth
