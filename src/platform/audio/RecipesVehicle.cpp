// Car and garage sounds: horn, doors, engine, nitro, the door motor, and crashes.
#include "platform/audio/Recipes.h"

#include <cmath>

namespace audio::recipes
{
using namespace synth;
namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr int kRate = 22050;

// An electric horn's diaphragm buzzes with a narrow, asymmetric pulse: rich in harmonics.
float HornWave(float phase)
{
    const float p = phase - std::floor(phase);
    return (p < 0.32f ? 1.0f : -0.47f) + 0.35f * std::sin(2.0f * kPi * p);
}
} // namespace

Made Horn(bool held)
{
    const float r = kRate;
    // Two horns a major third apart (every cycle fits the 1 s loop exactly).
    const float f1 = 415.0f, f2 = 523.0f;
    const float seconds = held ? 1.0f : 0.75f;
    const float lead = held ? 1.0f : 0.0f; // the loop is rendered twice; the second pass has settled
    Buffer b = Silence(r, seconds + lead);
    Biquad body1, body2, lp;
    body1.bandpass(r, 1900.0f, 1.2f); // the trumpet's resonance
    body2.bandpass(r, 3100.0f, 2.0f);
    lp.lowpass(r, 5000.0f, 0.7f);
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = static_cast<float>(i) / r;
        float s = HornWave(f1 * t) + 0.85f * HornWave(f2 * t);
        s = lp.process(0.45f * s + body1.process(s) * 1.4f + body2.process(s) * 0.6f);
        if (!held) s *= std::min(1.0f, t / 0.012f) * (1.0f - Smooth(seconds - 0.09f, seconds, t));
        b[i] = s;
    }
    SoftClip(b, 1.6f);
    if (held) b = LastPeriod(b, static_cast<size_t>(r));
    Normalize(b, 0.7f);
    return {b, kRate};
}

Made CarDoor(bool opening)
{
    const float r = kRate;
    Noise n(opening ? 21 : 22);
    Buffer b = Silence(r, 0.8f);
    if (opening)
    {
        // handle pulled, latch lets go, the seal pops and the door swings out with a slight hinge creak
        Burst(b, r, 0.0f, 0.006f, 1800.0f, 6000.0f, 0.4f, n);
        Strike(b, r, 0.05f, {{1250.0f, 0.5f, 0.05f}, {3100.0f, 0.4f, 0.03f}, {520.0f, 0.4f, 0.06f}}, 0.7f, n,
               0.8f, 3000.0f);
        Thump(b, r, 0.05f, 160.0f, 110.0f, 0.12f, 0.4f);
        Biquad lp, bp;
        lp.lowpass(r, 700.0f, 0.7f);
        bp.bandpass(r, 900.0f, 12.0f);
        float ph = 0.0f;
        for (size_t i = 0; i < b.size(); ++i)
        {
            const float t = static_cast<float>(i) / r;
            const float whoosh = Envelope(t - 0.08f, 0.05f, 0.05f, 0.25f);
            ph += 2.0f * kPi * (95.0f + 30.0f * t) / r;
            const float creak = (std::sin(ph) > 0.6f ? 1.0f : 0.0f) * Envelope(t - 0.15f, 0.1f, 0.15f, 0.2f);
            b[i] += lp.process(n.white()) * whoosh * 0.6f + bp.process(creak) * 0.5f;
        }
    }
    else
    {
        // the door swings in (air), slams: a deep panel thump, the latch, and a rattle of the window
        Biquad lp;
        lp.lowpass(r, 500.0f, 0.7f);
        for (size_t i = 0; i < b.size(); ++i)
        {
            const float t = static_cast<float>(i) / r;
            b[i] += lp.process(n.white()) * Envelope(t, 0.06f, 0.0f, 0.03f) * 0.2f;
        }
        Thump(b, r, 0.09f, 95.0f, 55.0f, 0.3f, 1.0f);
        Strike(b, r, 0.09f, {{185.0f, 0.6f, 0.18f}, {330.0f, 0.45f, 0.12f}, {610.0f, 0.3f, 0.08f}}, 0.8f, n);
        Burst(b, r, 0.09f, 0.05f, 80.0f, 1500.0f, 0.8f, n);
        Strike(b, r, 0.1f, {{2300.0f, 0.4f, 0.04f}, {3700.0f, 0.3f, 0.03f}}, 0.5f, n, 0.6f, 4000.0f);
        Strike(b, r, 0.13f, {{1450.0f, 0.2f, 0.05f}, {2650.0f, 0.15f, 0.04f}}, 0.4f, n);
        Reverb(b, r, 0.25f, 0.12f);
        b.resize(static_cast<size_t>(0.8f * r));
    }
    FadeOut(b, r, 0.1f);
    Normalize(b, opening ? 0.7f : 0.9f);
    return {b, kRate};
}

Made CarEngine()
{
    const float r = kRate;
    Noise n(23);
    // Idle of a four-cylinder: 40 firings a second, each an exhaust pulse ringing in the pipe.
    // The cylinders differ a little, so the sound has its lumpy four-beat; everything repeats
    // every second, and the loop is the settled second pass.
    const float firing = 40.0f;
    const size_t period = static_cast<size_t>(r);
    Buffer noise(period);
    for (float& s : noise)
        s = n.white();
    Buffer b(period * 3, 0.0f);
    Biquad pipe1, pipe2, pipe3, lp, mech;
    pipe1.bandpass(r, 115.0f, 2.5f);
    pipe2.bandpass(r, 310.0f, 3.0f);
    pipe3.bandpass(r, 640.0f, 2.5f); // the intake and the block itself
    lp.lowpass(r, 900.0f, 0.7f);
    mech.bandpass(r, 1800.0f, 1.5f);
    const float cylGain[4] = {1.0f, 0.82f, 0.93f, 0.76f};
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = static_cast<float>(i % period) / r;
        const float ph = t * firing;
        const int fire = static_cast<int>(ph);
        const float local = ph - static_cast<float>(fire);
        const float pulse =
            cylGain[fire % 4] * std::exp(-local * 9.0f) * std::sin(kPi * std::min(1.0f, local * 6.0f));
        const float hiss = noise[i % period];
        const float x = pulse + 0.25f * hiss * std::exp(-local * 4.0f);
        float s = lp.process(pipe1.process(x) * 1.6f + pipe2.process(x) * 1.5f + pipe3.process(x) * 1.0f +
                             x * 0.3f);
        s += mech.process(hiss) * 0.08f * (0.6f + 0.4f * std::exp(-local * 3.0f)); // valves and belts
        b[i] = s;
    }
    b = LastPeriod(b, period);
    SoftClip(b, 1.3f);
    Normalize(b, 0.7f);
    return {b, kRate};
}

Made Nitro()
{
    const float r = kRate;
    Noise n(24);
    Buffer b = Silence(r, 4.0f);
    // the valve opens with a thump and a blast, then a rushing roar with a rising turbo whistle
    Thump(b, r, 0.0f, 90.0f, 45.0f, 0.4f, 0.8f);
    Burst(b, r, 0.0f, 0.25f, 800.0f, 9000.0f, 0.7f, n, 0.005f);
    Biquad bp, lp, rumble;
    lp.lowpass(r, 6000.0f, 0.7f);
    rumble.lowpass(r, 180.0f, 0.9f);
    float ph = 0.0f, flutter = 0.0f;
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = static_cast<float>(i) / r;
        const float centre = 700.0f + 1700.0f * Smooth(0.0f, 0.8f, t);
        if (i % 32 == 0) bp.bandpass(r, centre, 0.9f);
        flutter = flutter * 0.995f + n.white() * 0.005f * 8.0f;
        const float env = Smooth(0.0f, 0.08f, t) * (1.0f - Smooth(3.2f, 4.0f, t));
        const float roar = lp.process(bp.process(n.white())) * (0.8f + 0.25f * flutter);
        const float low = rumble.process(n.white()) * 2.5f;
        ph += 2.0f * kPi * (1500.0f + 1300.0f * Smooth(0.1f, 1.5f, t) + 20.0f * std::sin(t * 31.0f)) / r;
        b[i] += (roar * 0.8f + low * 0.5f + std::sin(ph) * 0.06f) * env;
    }
    Normalize(b, 0.8f);
    return {b, kRate};
}

Made GarageDoorMotor()
{
    const float r = kRate;
    Noise n(25);
    Buffer b = Silence(r, 6.0f);
    // the relay clunks, the motor hums up to speed, the chain and rollers rattle along the track
    Thump(b, r, 0.0f, 120.0f, 70.0f, 0.2f, 0.6f);
    Strike(b, r, 0.0f, {{950.0f, 0.4f, 0.08f}, {2200.0f, 0.3f, 0.05f}}, 0.5f, n, 0.5f, 3000.0f);
    Biquad hum, whine, rattle, rumble;
    hum.lowpass(r, 600.0f, 0.7f);
    whine.bandpass(r, 620.0f, 6.0f);
    rattle.bandpass(r, 2100.0f, 2.0f);
    rumble.lowpass(r, 150.0f, 0.7f);
    float ph = 0.0f, roller = 0.0f;
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = static_cast<float>(i) / r;
        const float speed = Smooth(0.05f, 0.5f, t);
        ph += 2.0f * kPi * 100.0f / r;
        const float mains = std::sin(ph) + 0.5f * std::sin(2.0f * ph) + 0.3f * std::sin(3.0f * ph);
        const float motor = hum.process(mains) * 0.15f + whine.process(n.white()) * 1.2f * speed;
        roller += (22.0f + n.uniform(-3.0f, 3.0f)) * speed / r;
        float click = 0.0f;
        if (roller >= 1.0f)
        {
            roller -= 1.0f;
            click = n.uniform(0.5f, 1.0f);
        }
        const float chain = rattle.process(click * 4.0f + n.white() * 0.05f) * 1.4f;
        const float panel = rumble.process(n.white()) * 0.8f * speed;
        b[i] += (motor + chain + panel) * Smooth(0.0f, 0.05f, t);
    }
    FadeOut(b, r, 0.3f);
    Normalize(b, 0.6f);
    return {b, kRate};
}

Made Crash(std::string_view kind)
{
    const float r = kRate;
    Noise n(kind == "metal" ? 31 : kind == "wood" ? 32 : kind == "plastic" ? 33 : 34);
    Buffer b;
    if (kind == "metal")
    {
        // a bin or sign struck hard: a clang of many inharmonic modes, then bounces and a rattle
        b = Silence(r, 1.3f);
        std::vector<Mode> sheet;
        for (int i = 0; i < 14; ++i)
            sheet.push_back({n.uniform(280.0f, 5200.0f), n.uniform(0.2f, 1.0f), n.uniform(0.15f, 0.9f)});
        Strike(b, r, 0.0f, sheet, 0.5f, n, 1.5f, 3000.0f);
        Thump(b, r, 0.0f, 140.0f, 80.0f, 0.2f, 0.8f);
        Strike(b, r, 0.28f, sheet, 0.22f, n, 0.8f, 3000.0f);
        Strike(b, r, 0.47f, sheet, 0.12f, n, 0.5f, 3000.0f);
        for (int i = 0; i < 10; ++i)
            Burst(b, r, 0.55f + 0.045f * i, 0.01f, 1500.0f, 6000.0f, 0.15f * (1.0f - 0.08f * i), n);
    }
    else if (kind == "wood")
    {
        // a fence piece cracks, splinters, and its loose plank drops on the ground
        b = Silence(r, 1.0f);
        Burst(b, r, 0.0f, 0.012f, 300.0f, 9000.0f, 1.2f, n, 0.0003f);
        Strike(b, r, 0.0f,
               {{230.0f, 0.8f, 0.09f}, {470.0f, 0.6f, 0.07f}, {820.0f, 0.5f, 0.05f}, {1350.0f, 0.3f, 0.04f}},
               0.8f, n);
        for (int i = 0; i < 18; ++i)
            Burst(b, r, 0.01f + n.uniform(0.0f, 0.22f), 0.004f, 1200.0f, 7000.0f, n.uniform(0.1f, 0.4f), n,
                  0.0002f);
        Thump(b, r, 0.34f, 120.0f, 80.0f, 0.12f, 0.5f);
        Strike(b, r, 0.34f, {{310.0f, 0.5f, 0.06f}, {690.0f, 0.3f, 0.05f}}, 0.5f, n, 0.5f, 2000.0f);
        Strike(b, r, 0.47f, {{330.0f, 0.4f, 0.05f}, {720.0f, 0.2f, 0.04f}}, 0.25f, n, 0.3f, 2000.0f);
    }
    else if (kind == "plastic")
    {
        // a wheelie bin knocked over: a hollow, damped boom, the lid slapping, rubbish rattling out
        b = Silence(r, 0.9f);
        Thump(b, r, 0.0f, 150.0f, 95.0f, 0.18f, 0.9f);
        Strike(b, r, 0.0f,
               {{210.0f, 0.8f, 0.1f}, {390.0f, 0.8f, 0.08f}, {760.0f, 0.6f, 0.05f}, {1250.0f, 0.4f, 0.04f}},
               1.2f, n, 1.2f, 1800.0f);
        Thump(b, r, 0.0f, 150.0f, 95.0f, 0.18f, -0.5f); // a hollow shell booms less than a solid one
        Burst(b, r, 0.16f, 0.02f, 400.0f, 4000.0f, 0.7f, n);
        Thump(b, r, 0.16f, 130.0f, 100.0f, 0.08f, 0.4f);
        for (int i = 0; i < 14; ++i)
            Burst(b, r, 0.22f + n.uniform(0.0f, 0.45f), 0.008f, 900.0f, 5000.0f, n.uniform(0.08f, 0.25f), n);
    }
    else
    {
        // a car into something heavy: a crunch of buckling panels, glass breaking, debris
        b = Silence(r, 1.6f);
        Thump(b, r, 0.0f, 80.0f, 40.0f, 0.45f, 1.0f);
        Burst(b, r, 0.0f, 0.18f, 150.0f, 6000.0f, 1.0f, n, 0.002f);
        std::vector<Mode> panels;
        for (int i = 0; i < 16; ++i)
            panels.push_back({n.uniform(150.0f, 3000.0f), n.uniform(0.2f, 1.0f), n.uniform(0.1f, 0.5f)});
        Strike(b, r, 0.0f, panels, 0.5f, n);
        Strike(b, r, 0.05f, panels, 0.3f, n);
        for (int i = 0; i < 30; ++i)
        {
            const float at = 0.04f + n.uniform(0.0f, 0.5f) * n.uniform(0.0f, 1.0f);
            const float f = n.uniform(2500.0f, 8500.0f);
            Strike(b, r, at, {{f, 0.4f, 0.12f}, {f * 1.37f, 0.2f, 0.08f}}, n.uniform(0.05f, 0.25f), n, 0.3f,
                   6000.0f);
        }
        for (int i = 0; i < 8; ++i)
            Burst(b, r, 0.4f + n.uniform(0.0f, 0.6f), 0.015f, 300.0f, 3000.0f, n.uniform(0.1f, 0.3f), n);
    }
    FadeOut(b, r, 0.15f);
    Normalize(b, 0.9f);
    return {b, kRate};
}

} // namespace audio::recipes
