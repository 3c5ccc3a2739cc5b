// Death cries: a voice made the way a throat makes one. A glottal pulse train (with the
// wavering and roughness of a pained voice) is shaped by four vowel formants that glide from
// vowel to vowel, with breath noise through the same formants.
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

struct Vowel
{
    float f[4]; // formant centres, Hz (an adult man's)
};
constexpr Vowel kA{{730, 1090, 2440, 3400}};
constexpr Vowel kO{{570, 840, 2410, 3300}};
constexpr Vowel kU{{320, 870, 2240, 3300}};
constexpr Vowel kE{{530, 1840, 2480, 3500}};
constexpr Vowel kAe{{860, 1550, 2700, 3600}}; // the open, strained "a" of a scream

struct Key
{
    float t;
    float v;
};
float Track(const std::vector<Key>& keys, float t)
{
    if (t <= keys.front().t) return keys.front().v;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].t)
        {
            const float u = Smooth(keys[i - 1].t, keys[i].t, t);
            return keys[i - 1].v + (keys[i].v - keys[i - 1].v) * u;
        }
    return keys.back().v;
}

struct VowelKey
{
    float t;
    Vowel v;
};

struct Cry
{
    float seconds;
    std::vector<Key> pitch; // Hz over time
    std::vector<VowelKey> vowels;
    float formantScale; // 1 for a man, ~1.17 for a woman
    float roughness;    // alternate pulses weaker: the growl of a strained throat
    float breath;
    float vibratoDepth;
    uint32_t seed;
};

// Rosenberg's glottal pulse: the opening and closing of the vocal folds over one period.
float Glottis(float p)
{
    const float open = 0.42f, close = 0.16f;
    if (p < open) return 0.5f * (1.0f - std::cos(kPi * p / open));
    if (p < open + close) return std::cos(kPi * (p - open) / (2.0f * close));
    return 0.0f;
}

Buffer Speak(const Cry& c)
{
    const float r = kRate;
    Noise n(c.seed);
    Buffer b = Silence(r, c.seconds);
    Biquad formant[4], breathHp;
    breathHp.highpass(r, 600.0f, 0.7f);
    const float gains[4] = {1.0f, 0.7f, 0.35f, 0.2f};
    const float widths[4] = {90.0f, 110.0f, 170.0f, 250.0f};
    float phase = 0.0f, last = 0.0f, jitter = 0.0f, pulseGain = 1.0f;
    int pulse = 0;
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = static_cast<float>(i) / r;
        if (i % 32 == 0)
        {
            size_t k = 0;
            while (k + 1 < c.vowels.size() && c.vowels[k + 1].t <= t)
                ++k;
            const VowelKey& a = c.vowels[k];
            const VowelKey& z = c.vowels[std::min(k + 1, c.vowels.size() - 1)];
            const float u = z.t > a.t ? Smooth(a.t, z.t, t) : 0.0f;
            for (int f = 0; f < 4; ++f)
            {
                const float hz = (a.v.f[f] + (z.v.f[f] - a.v.f[f]) * u) * c.formantScale;
                formant[f].bandpass(r, hz, hz / widths[f]);
            }
        }
        jitter = jitter * 0.999f + n.white() * 0.001f;
        const float vib = 1.0f + c.vibratoDepth * std::sin(2.0f * kPi * 6.2f * t);
        const float f0 = Track(c.pitch, t) * vib * (1.0f + 0.6f * jitter);
        phase += f0 / r;
        if (phase >= 1.0f)
        {
            phase -= 1.0f;
            ++pulse;
            pulseGain = (pulse % 2 ? 1.0f - c.roughness : 1.0f) * n.uniform(0.9f, 1.0f);
        }
        const float g = Glottis(phase) * pulseGain;
        const float source = (g - last) * 8.0f; // lips radiate the pulse's slope
        last = g;
        const float air = breathHp.process(n.white()) * c.breath * (0.4f + 0.6f * g);
        float s = 0.0f;
        for (int f = 0; f < 4; ++f)
            s += formant[f].process(source + air) * gains[f];
        const float env = Smooth(0.0f, 0.035f, t) * (1.0f - Smooth(c.seconds * 0.62f, c.seconds, t));
        b[i] = s * env;
    }
    SoftClip(b, 1.5f);
    return b;
}
} // namespace

Made DeathCry(int variant)
{
    Cry c;
    switch (variant)
    {
    case 1: // a man's long "aaargh", falling into a groan
        c = {1.25f,
             {{0, 150}, {0.12f, 235}, {0.5f, 205}, {0.9f, 140}, {1.25f, 95}},
             {{0, kA}, {0.6f, kA}, {0.9f, kO}, {1.2f, kU}},
             1.0f,
             0.35f,
             0.15f,
             0.01f,
             51};
        break;
    case 2: // a man winded: a short "ugh!"
        c = {0.55f,
             {{0, 130}, {0.06f, 180}, {0.3f, 120}, {0.55f, 90}},
             {{0, kU}, {0.08f, kA}, {0.3f, kO}},
             1.0f,
             0.2f,
             0.25f,
             0.0f,
             52};
        break;
    case 3: // a woman's scream
        c = {1.35f,
             {{0, 380}, {0.1f, 570}, {0.6f, 530}, {1.0f, 440}, {1.35f, 300}},
             {{0, kA}, {0.3f, kAe}, {0.9f, kE}, {1.3f, kE}},
             1.17f,
             0.1f,
             0.12f,
             0.025f,
             53};
        break;
    default: // a man's cry that breaks, catches, and fades
        c = {1.15f,
             {{0, 210}, {0.15f, 320}, {0.45f, 300}, {0.55f, 180}, {0.65f, 265}, {1.15f, 130}},
             {{0, kA}, {0.5f, kAe}, {0.7f, kO}, {1.1f, kU}},
             1.0f,
             0.25f,
             0.18f,
             0.015f,
             54};
        break;
    }
    Buffer b = Speak(c);
    Normalize(b, 0.85f);
    return {b, kRate};
}

} // namespace audio::recipes
