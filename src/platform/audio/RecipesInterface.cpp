// Menu and pickup sounds: clicks, bells, coins, the till, tools, spray and the jingle.
#include "platform/audio/Recipes.h"

#include <cmath>

namespace audio::recipes
{
using namespace synth;
namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr int kBright = 44100; // high, ringing sounds keep their shimmer at the full rate

// A small bell or chime: partials of a thin metal bar, each with a slightly detuned twin so
// that it beats gently as real bells do.
std::vector<Mode> BellModes(float f0, float ring)
{
    const float ratios[] = {1.0f, 2.32f, 4.25f, 6.63f, 9.38f};
    const float amps[] = {1.0f, 0.55f, 0.32f, 0.18f, 0.1f};
    std::vector<Mode> m;
    for (int i = 0; i < 5; ++i)
    {
        const float decay = ring / (1.0f + 0.7f * static_cast<float>(i));
        m.push_back({f0 * ratios[i], amps[i], decay});
        m.push_back({f0 * ratios[i] * 1.0012f + 0.7f, amps[i] * 0.5f, decay * 0.8f});
    }
    return m;
}

// A plucked, slightly brassy tone for the jingle: harmonics that fade faster the higher they are.
void Note(Buffer& out, float rate, float at, float hz, float seconds, float gain)
{
    const size_t start = static_cast<size_t>(at * rate);
    const size_t n = std::min(out.size(), start + static_cast<size_t>(seconds * rate));
    for (size_t i = start; i < n; ++i)
    {
        const float t = static_cast<float>(i - start) / rate;
        const float vib = 1.0f + 0.004f * std::sin(2.0f * kPi * 5.5f * t) * Smooth(0.1f, 0.4f, t);
        float s = 0.0f;
        for (int h = 1; h <= 8; ++h)
        {
            if (hz * h > rate * 0.45f) break;
            const float a = 1.0f / static_cast<float>(h) * ExpDecay(t, seconds * 1.4f / (0.6f + 0.4f * h));
            s += a * std::sin(2.0f * kPi * hz * h * vib * t);
        }
        const float env = std::min(1.0f, t / 0.006f) * Envelope(t, 0.0f, seconds * 0.8f, seconds * 0.2f);
        out[i] += s * env * gain;
    }
}
} // namespace

Made ButtonClick()
{
    const float r = kBright;
    Noise n(11);
    Buffer b = Silence(r, 0.07f);
    // a plastic key: a bright tick, the key's little ring, a soft body under it
    Burst(b, r, 0.0f, 0.004f, 2000.0f, 9000.0f, 0.8f, n, 0.0003f);
    Strike(b, r, 0.0005f, {{2300.0f, 0.5f, 0.025f}, {3900.0f, 0.25f, 0.015f}, {620.0f, 0.35f, 0.03f}}, 1.0f,
           n);
    Burst(b, r, 0.018f, 0.006f, 1500.0f, 6000.0f, 0.25f, n, 0.0005f); // the key coming back up
    FadeOut(b, r, 0.01f);
    Normalize(b, 0.6f);
    return {b, kBright};
}

Made PromptBell()
{
    const float r = kBright;
    Noise n(12);
    Buffer b = Silence(r, 1.8f);
    // ding-dong: two strikes of a small desk bell, high then lower
    Strike(b, r, 0.0f, BellModes(1318.5f, 1.3f), 0.6f, n, 0.3f, 6000.0f);
    Strike(b, r, 0.2f, BellModes(1046.5f, 1.5f), 0.6f, n, 0.3f, 5000.0f);
    FadeOut(b, r, 0.3f);
    Normalize(b, 0.7f);
    return {b, kBright};
}

Made CoinRing()
{
    const float r = kBright;
    Noise n(13);
    Buffer b = Silence(r, 0.75f);
    // a coin's two quick rings rising a fourth, with the high, inharmonic partials of a thin disc
    auto coin = [](float f, float ring)
    {
        return std::vector<Mode>{{f, 1.0f, ring},
                                 {f * 1.503f, 0.45f, ring * 0.7f},
                                 {f * 2.01f, 0.5f, ring * 0.6f},
                                 {f * 2.83f, 0.25f, ring * 0.4f},
                                 {f * 3.97f, 0.15f, ring * 0.3f}};
    };
    Strike(b, r, 0.0f, coin(1975.5f, 0.12f), 0.6f, n, 0.4f, 7000.0f);
    Strike(b, r, 0.075f, coin(2637.0f, 0.6f), 0.7f, n, 0.4f, 8000.0f);
    FadeOut(b, r, 0.15f);
    Normalize(b, 0.7f);
    return {b, kBright};
}

Made Purchase()
{
    const float r = kBright;
    Noise n(14);
    Buffer b = Silence(r, 1.3f);
    // the till: keys, the drawer springing out with a rattle of coins, and its bell
    Strike(b, r, 0.0f, {{1800.0f, 0.3f, 0.03f}, {3100.0f, 0.2f, 0.02f}}, 0.5f, n, 0.5f, 4000.0f);
    Strike(b, r, 0.06f, {{1700.0f, 0.3f, 0.03f}, {2900.0f, 0.2f, 0.02f}}, 0.5f, n, 0.5f, 4000.0f);
    Thump(b, r, 0.14f, 180.0f, 90.0f, 0.15f, 0.5f);
    Burst(b, r, 0.14f, 0.08f, 300.0f, 3000.0f, 0.5f, n);
    for (int i = 0; i < 9; ++i)
    {
        const float at = 0.16f + n.uniform(0.0f, 0.3f);
        const float f = n.uniform(3500.0f, 6500.0f);
        Strike(b, r, at, {{f, 0.3f, 0.08f}, {f * 1.6f, 0.15f, 0.05f}}, n.uniform(0.1f, 0.3f), n);
    }
    Strike(b, r, 0.18f, BellModes(2093.0f, 0.9f), 0.7f, n, 0.3f, 7000.0f);
    FadeOut(b, r, 0.25f);
    Normalize(b, 0.75f);
    return {b, kBright};
}

Made Install()
{
    const int rate = 22050;
    const float r = rate;
    Noise n(15);
    Buffer b = Silence(r, 0.9f);
    // a ratchet wrench turned five times, then the part seats with a solid metal clunk
    for (int i = 0; i < 5; ++i)
    {
        const float at = 0.02f + 0.075f * static_cast<float>(i) + n.uniform(-0.006f, 0.006f);
        Strike(
            b, r, at,
            {{3400.0f + n.uniform(-200, 200), 0.5f, 0.03f}, {5200.0f, 0.3f, 0.02f}, {1250.0f, 0.3f, 0.04f}},
            0.5f, n, 0.8f, 5000.0f);
    }
    Thump(b, r, 0.5f, 260.0f, 140.0f, 0.18f, 0.7f);
    Strike(b, r, 0.5f, {{610.0f, 0.6f, 0.25f}, {1410.0f, 0.4f, 0.18f}, {2270.0f, 0.25f, 0.12f}}, 0.6f, n,
           0.6f, 3000.0f);
    FadeOut(b, r, 0.1f);
    Normalize(b, 0.75f);
    return {b, rate};
}

Made Painting()
{
    const int rate = 22050;
    const float r = rate;
    Noise n(16);
    Buffer b = Silence(r, 1.7f);
    // the can is shaken (its ball clacks), then the nozzle hisses with a slight flutter
    for (int i = 0; i < 4; ++i)
        Strike(b, r, 0.02f + 0.07f * static_cast<float>(i), {{2650.0f, 0.4f, 0.03f}, {4100.0f, 0.3f, 0.02f}},
               0.4f, n, 0.7f, 3500.0f);
    Biquad hp, lp, hp2;
    hp.highpass(r, 2500.0f, 0.7f);
    hp2.highpass(r, 2500.0f, 0.7f);
    lp.lowpass(r, 9000.0f, 0.7f);
    float flutter = 0.0f;
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = static_cast<float>(i) / r - 0.35f;
        if (t < 0.0f) continue;
        flutter = flutter * 0.999f + n.white() * 0.001f * 30.0f;
        const float env = Smooth(0.0f, 0.04f, t) * (1.0f - Smooth(1.15f, 1.32f, t)) * (0.9f + 0.1f * flutter);
        b[i] += lp.process(hp2.process(hp.process(n.white()))) * env * 0.5f;
    }
    Normalize(b, 0.6f);
    return {b, rate};
}

Made MissionComplete()
{
    const float r = kBright;
    Noise n(17);
    Buffer b = Silence(r, 2.6f);
    // a rising arpeggio into a held major chord, with a sparkle on top and a little room
    const float arp[] = {392.0f, 523.25f, 659.25f, 783.99f};
    for (int i = 0; i < 4; ++i)
        Note(b, r, 0.12f * static_cast<float>(i), arp[i], 0.35f, 0.35f);
    for (float f : {523.25f, 659.25f, 783.99f, 1046.5f})
        Note(b, r, 0.5f, f, 1.6f, 0.28f);
    for (int i = 0; i < 6; ++i)
        Strike(b, r, 0.5f + 0.09f * static_cast<float>(i), BellModes(n.uniform(2000.0f, 3200.0f), 0.4f),
               0.08f, n);
    Reverb(b, r, 0.6f, 0.25f);
    b.resize(static_cast<size_t>(2.6f * r));
    FadeOut(b, r, 0.4f);
    Normalize(b, 0.75f);
    return {b, kBright};
}

} // namespace audio::recipes
