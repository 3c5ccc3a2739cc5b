// Sounds of the town: footsteps on its three kinds of ground, the trains, and the sea.
#include "platform/audio/Recipes.h"

#include <algorithm>
#include <cmath>

namespace audio::recipes
{
using namespace synth;
namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr int kRate = 22050;

// One wheel over a rail joint: a sharp knock with the rail's ring and a thump in the bogie.
void Clack(Buffer& b, float rate, float at, float gain, Noise& n)
{
    Burst(b, rate, at, 0.012f, 400.0f, 5000.0f, 0.9f * gain, n, 0.0005f);
    Strike(b, rate, at, {{1120.0f, 0.35f, 0.07f}, {2730.0f, 0.2f, 0.05f}, {420.0f, 0.4f, 0.06f}}, gain, n);
    Thump(b, rate, at, 90.0f, 60.0f, 0.08f, 0.6f * gain);
}

// The train's steady noise at a given speed (m/s): rumble, wheel roar, and the running gear.
struct TrainBed
{
    Biquad rumble, roar, roarLp, hum;
    float ratio = 0.0f;
    void init(float rate)
    {
        rumble.lowpass(rate, 220.0f, 0.8f);
        roar.bandpass(rate, 900.0f, 0.8f);
        roarLp.lowpass(rate, 2500.0f, 0.7f);
        hum.lowpass(rate, 400.0f, 0.7f);
    }
    float step(float speed, Noise& n)
    {
        const float s = std::clamp(speed / 25.0f, 0.0f, 1.2f);
        return rumble.process(n.white()) * 1.8f * (0.15f + 0.85f * s) +
               roarLp.process(roar.process(n.white())) * 0.8f * s * s;
    }
};
} // namespace

Made Footstep(std::string_view surface, int variant)
{
    const float r = kRate;
    Noise n(100 + static_cast<uint32_t>(variant) * 7 + static_cast<uint32_t>(surface.size()));
    Buffer b = Silence(r, 0.35f);
    const float tilt = n.uniform(0.88f, 1.12f); // each variant sits a little higher or lower
    if (surface == "grass")
    {
        // blades and twigs crushed under the sole: a dense patter of tiny crackles and a soft thud
        Thump(b, r, 0.0f, 90.0f * tilt, 60.0f, 0.08f, 0.35f);
        Burst(b, r, 0.0f, 0.05f, 200.0f, 1200.0f, 0.3f, n, 0.01f); // the sole pressing the turf
        Biquad bp;
        bp.bandpass(r, 2300.0f * tilt, 0.8f);
        for (size_t i = 0; i < b.size(); ++i)
        {
            const float t = static_cast<float>(i) / r;
            const float density =
                Envelope(t, 0.015f, 0.05f, 0.16f) + 0.5f * Envelope(t - 0.1f, 0.02f, 0.02f, 0.1f);
            const float crackle = n.uniform(0.0f, 1.0f) < density * 0.12f ? n.white() * 3.0f : 0.0f;
            b[i] += bp.process(crackle + n.white() * 0.2f * density);
        }
    }
    else if (surface == "floor")
    {
        // a shoe on boards indoors: heel knock with the boards' hollow ring, then the sole, in a small room
        Thump(b, r, 0.0f, 120.0f * tilt, 85.0f, 0.1f, 0.3f);
        Strike(b, r, 0.0f,
               {{310.0f * tilt, 0.8f, 0.08f},
                {570.0f * tilt, 0.7f, 0.06f},
                {930.0f * tilt, 0.5f, 0.05f},
                {1480.0f * tilt, 0.3f, 0.03f}},
               1.2f, n, 0.5f, 2500.0f);
        Burst(b, r, 0.0f, 0.012f, 800.0f, 5000.0f, 0.4f, n, 0.0005f); // the heel's click
        const float sole = n.uniform(0.07f, 0.1f);
        Thump(b, r, sole, 110.0f * tilt, 90.0f, 0.06f, 0.35f);
        Burst(b, r, sole, 0.02f, 500.0f, 3000.0f, 0.25f, n);
        Reverb(b, r, 0.3f, 0.2f);
        b.resize(static_cast<size_t>(0.35f * r));
    }
    else
    {
        // a hard heel on stone or asphalt, then the sole scuffing forward
        Burst(b, r, 0.0f, 0.006f, 900.0f, 8000.0f, 0.7f, n, 0.0003f);
        Burst(b, r, 0.0f, 0.02f, 200.0f, 1500.0f, 0.8f, n, 0.0005f); // the heel's knock
        Strike(b, r, 0.0f, {{2100.0f * tilt, 0.25f, 0.02f}, {3300.0f * tilt, 0.2f, 0.015f}}, 0.6f, n);
        Thump(b, r, 0.0f, 160.0f * tilt, 110.0f, 0.06f, 0.6f);
        const float sole = n.uniform(0.06f, 0.09f);
        Burst(b, r, sole, 0.05f, 1500.0f, 7000.0f, 0.6f, n, 0.008f);
        Burst(b, r, sole, 0.015f, 250.0f, 1800.0f, 0.5f, n);
    }
    FadeOut(b, r, 0.05f);
    Normalize(b, surface == "grass" ? 0.5f : 0.6f);
    return {b, kRate};
}

Made TrainRunning()
{
    const float r = kRate;
    Noise n(41);
    // At cruising speed each 20 m carriage takes 0.8 s past a rail joint: two axles of the front
    // bogie, then two of the back one. Five carriages make the 4 s loop; the noise bed is a
    // cyclic table so that the loop has no seam.
    const size_t period = static_cast<size_t>(4.0f * r);
    Buffer knocks(period, 0.0f);
    for (int car = 0; car < 5; ++car)
    {
        const float base = 0.8f * static_cast<float>(car) + 0.05f;
        const float g = n.uniform(0.7f, 1.0f);
        for (float at : {0.0f, 0.1f, 0.6f, 0.7f})
            Clack(knocks, r, base + at, g * n.uniform(0.8f, 1.0f), n);
    }
    Buffer bedNoise(period);
    for (float& s : bedNoise)
        s = n.white();
    Buffer b(period * 2, 0.0f);
    Biquad rumble, roar, roarLp;
    rumble.lowpass(r, 220.0f, 0.8f);
    roar.bandpass(r, 900.0f, 0.8f);
    roarLp.lowpass(r, 2500.0f, 0.7f);
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float w = bedNoise[i % period];
        const float w2 = bedNoise[(i * 7 + 13) % period];
        const float t = static_cast<float>(i % period) / r;
        const float sway = 1.0f + 0.12f * std::sin(2.0f * kPi * 0.5f * t); // carriages rock
        b[i] = (rumble.process(w) * 1.8f + roarLp.process(roar.process(w2)) * 0.7f) * sway +
               knocks[i % period] * 0.35f;
    }
    b = LastPeriod(b, period);
    Normalize(b, 0.6f);
    return {b, kRate};
}

Made TrainBrakingStarting()
{
    const float r = kRate;
    Noise n(42);
    const float seconds = 45.0f;
    Buffer b = Silence(r, seconds);
    // The speed follows the station run: 25 m/s falling to 10 by 5.4 s, holding 10 to 9 s,
    // easing to a stop at 19 s; standing; pulling out from 33 s back up to speed by 45 s.
    auto speedAt = [](float t)
    {
        if (t < 5.4f) return 25.0f * std::exp(-t * 0.17f);
        if (t < 9.0f) return 10.0f;
        if (t < 19.0f) return 10.0f * std::exp(-(t - 9.0f) * 0.46f) * (1.0f - Smooth(18.0f, 19.0f, t));
        if (t < 33.0f) return 0.0f;
        const float u = t - 33.0f;
        return std::min(25.0f, 1.4f * (std::exp(u / 4.0f) - 1.0f));
    };
    TrainBed bed;
    bed.init(r);
    Biquad hiss1, hiss2, motorLp;
    hiss1.highpass(r, 2500.0f, 0.7f);
    hiss2.lowpass(r, 9000.0f, 0.7f);
    motorLp.lowpass(r, 3000.0f, 0.7f);
    float distance = 0.0f, nextJoint = 3.0f, sq1 = 0.0f, sq2 = 0.0f, motorPh = 0.0f, hum = 0.0f,
          wobble = 0.0f;
    int axle = 0;
    const float axleGaps[4] = {2.5f, 12.5f, 2.5f, 2.5f}; // bogie, carriage, bogie, coupling
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = static_cast<float>(i) / r;
        const float v = speedAt(t);
        float s = bed.step(v, n);
        distance += v / r;
        if (distance >= nextJoint && v > 0.3f)
        {
            Clack(b, r, t, 0.3f * std::min(1.0f, 0.3f + v / 20.0f), n);
            nextJoint += axleGaps[axle++ % 4];
        }
        // brake squeal: loudest in the last seconds before the stop, wavering in pitch
        wobble = wobble * 0.9995f + n.white() * 0.0005f * 40.0f;
        const float squeal =
            Smooth(3.0f, 12.0f, t) * (1.0f - Smooth(18.6f, 19.1f, t)) * (t < 19.2f ? 1.0f : 0.0f);
        sq1 += 2.0f * kPi * (2850.0f + 60.0f * wobble) / r;
        sq2 += 2.0f * kPi * (4120.0f - 90.0f * wobble) / r;
        s += (std::sin(sq1) * 0.12f + std::sin(sq2) * 0.05f * (0.5f + 0.5f * std::sin(t * 3.1f))) * squeal *
             (0.7f + 0.3f * std::sin(t * 1.7f + wobble));
        // air: the brakes let off at the stop (19.5 s) and again just before pulling out (32 s)
        const float air =
            Envelope(t - 19.5f, 0.03f, 0.3f, 1.6f) + 0.7f * Envelope(t - 31.8f, 0.03f, 0.2f, 1.0f);
        s += hiss2.process(hiss1.process(n.white())) * air * 0.35f;
        // the standing train hums (transformers and compressor) a little all the time
        hum += 2.0f * kPi * 100.0f / r;
        s += (std::sin(hum) * 0.02f + std::sin(hum * 3.0f) * 0.01f) *
             (1.0f + 0.5f * std::sin(2.0f * kPi * 2.5f * t));
        // traction motors whine up with the speed as it pulls out
        if (t > 33.0f)
        {
            motorPh += 2.0f * kPi * (120.0f + v * 28.0f) / r;
            const float m =
                std::sin(motorPh) + 0.4f * std::sin(2.0f * motorPh) + 0.2f * std::sin(3.0f * motorPh);
            s += motorLp.process(m) * 0.05f * Smooth(33.0f, 34.0f, t);
        }
        b[i] += s;
    }
    // the train settles at the stop, and its couplers take up the slack one after another on leaving
    Thump(b, r, 19.0f, 70.0f, 45.0f, 0.5f, 0.35f);
    for (float at : {33.1f, 33.45f, 33.75f, 34.0f})
    {
        Thump(b, r, at, 85.0f, 55.0f, 0.3f, 0.35f);
        Strike(b, r, at, {{640.0f, 0.3f, 0.12f}, {1530.0f, 0.2f, 0.08f}}, 0.25f, n, 0.4f, 2000.0f);
    }
    FadeIn(b, r, 0.3f);
    FadeOut(b, r, 0.5f);
    Normalize(b, 0.8f);
    return {b, kRate};
}

Made SeaWaves()
{
    const float r = kRate;
    Noise n(43);
    // Three waves in a 12 s loop: each swells, breaks bright, and washes back with a fizz.
    // The wave shapes wrap round the loop, the noise is a cyclic table, and the loop is the
    // settled second pass, so it repeats without a seam.
    const float loopSeconds = 12.0f;
    const size_t period = static_cast<size_t>(loopSeconds * r);
    const float breaks[3] = {1.8f, 6.1f, 9.7f};
    const float sizes[3] = {1.0f, 0.75f, 0.9f};
    auto wave = [&](float t, float& bright)
    {
        float body = 0.0f;
        bright = 0.0f;
        for (int k = 0; k < 3; ++k)
        {
            float d = t - breaks[k];
            d -= loopSeconds * std::round(d / loopSeconds); // nearest copy round the loop
            const float swell = Smooth(-1.8f, 0.0f, d) * (d < 0.0f ? 1.0f : std::exp(-d / 1.6f));
            body += swell * sizes[k];
            bright += (d >= 0.0f ? std::exp(-d / 0.5f) * Smooth(0.0f, 0.05f, d) : 0.0f) * sizes[k];
        }
        return body;
    };
    Buffer table(period), table2(period);
    for (size_t i = 0; i < period; ++i)
    {
        table[i] = n.white();
        table2[i] = n.white();
    }
    Buffer b(period * 2, 0.0f);
    Biquad low, mid, fizz;
    low.lowpass(r, 400.0f, 0.7f);
    fizz.highpass(r, 3500.0f, 0.7f);
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = static_cast<float>(i % period) / r;
        float bright = 0.0f;
        const float body = wave(t, bright);
        if (i % 64 == 0) mid.lowpass(r, 600.0f + 2400.0f * std::min(1.0f, body * 0.6f + bright), 0.6f);
        const float w = table[i % period];
        const float crackle = table2[i % period] > 0.985f ? table2[(i * 3) % period] * 4.0f : 0.0f;
        b[i] = low.process(w) * (0.35f + 0.5f * body) + mid.process(w) * (0.2f * body + 0.8f * bright) +
               fizz.process(crackle) * 0.25f * body;
    }
    b = LastPeriod(b, period);
    Normalize(b, 0.55f);
    return {b, kRate};
}

} // namespace audio::recipes
