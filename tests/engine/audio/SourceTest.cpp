// Sources, the listener and the master volume: what the listener hears, where the play
// position is, and that a run without a sound device carries on as if it had one.
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Clips.h"

#include "platform/engine/GameObject.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <cmath>

using audio::AudioSource;
using audio::Rolloff;
using testing_support::TestApp;

namespace
{
// A sine of peak 0.5. The lengths that get looped here hold whole cycles, 440 in 1 s and 220 in
// 0.5 s, so the wave runs on smoothly over the seam.
audio::Clip Tone(float seconds, float hz = 440.0f, int rate = 22050)
{
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / static_cast<float>(rate));
    return audio::AudioClip::FromFloat("tone", 1, rate, s);
}

struct Stage
{
    TestApp app;
    engine::GameObject* ears;
    explicit Stage() : app({}, "audio")
    {
        ears = app.scene().createObject("Main Camera");
        ears->addComponent<audio::AudioListener>();
        // The master volume is shared by the whole process, and some tests leave it at 0 or
        // another value, so each Stage puts it back to full.
        audio::Audio::setMasterVolume(1.0f);
    }
    // Nothing sounds until the test calls play(). The spatial blend keeps its default, which is
    // 2D: distance changes the gain only after a test raises the blend.
    AudioSource* source(const engine::Vector3& at, audio::Clip clip = Tone(1.0f))
    {
        engine::GameObject* o = app.scene().createObject("speaker");
        o->transform().setPosition(at);
        auto* s = o->addComponent<AudioSource>();
        s->setPlayOnAwake(false);
        s->setClip(std::move(clip));
        return s;
    }
};

struct RolloffCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    Rolloff mode;
    // expected is the gain from distance and blend alone; the test multiplies it by the source's
    // volume of 0.8.
    float minD, maxD, distance, blend, expected;
};

class RolloffTable : public testing::TestWithParam<RolloffCase>
{
};
} // namespace

TEST_P(RolloffTable, SourceBetweenItsDistancesIsAttenuatedByItsCurve)
{
    const RolloffCase& c = GetParam();
    Stage st;
    // The listener stays at the origin, so the z of the source is its distance.
    AudioSource* s = st.source({0.0f, 0.0f, c.distance});
    s->setRolloffMode(c.mode);
    s->setMinDistance(c.minD);
    s->setMaxDistance(c.maxD);
    s->setSpatialBlend(c.blend);
    // Keys hold the distance as a share of the maximum, then the gain. 17.5 of 70 is 0.25, halfway
    // between the first two keys, so the gain is halfway from 1.0 to 0.2, which is 0.6.
    if (c.mode == Rolloff::Custom) s->setCustomRolloff({{0.0f, 1.0f}, {0.5f, 0.2f}, {1.0f, 0.0f}});
    s->setVolume(0.8f);
    s->play();
    st.app.frames(1);
    EXPECT_NEAR(s->listenerDistance(), c.distance, 1e-3f);
    EXPECT_NEAR(s->effectiveGain(), 0.8f * c.expected, 1e-4f);
}

// Logarithmic is minimum over distance, 1 / 10 = 0.1, and stops falling at the maximum, 1 / 20 =
// 0.05. Linear falls from minimum to maximum, (25 - 15) / (25 - 5) = 0.5. The blend mixes that
// with the full gain of a 2D sound: half of 1.0 and half of 0.5 make 0.75.
INSTANTIATE_TEST_SUITE_P(
    Modes, RolloffTable,
    testing::Values(RolloffCase{"log_at_ten_times_min", Rolloff::Logarithmic, 1, 500, 10, 1, 0.1f},
                    RolloffCase{"log_inside_min_is_full", Rolloff::Logarithmic, 5, 500, 3, 1, 1.0f},
                    RolloffCase{"log_holds_beyond_max", Rolloff::Logarithmic, 1, 20, 40, 1, 0.05f},
                    RolloffCase{"linear_halfway", Rolloff::Linear, 5, 25, 15, 1, 0.5f},
                    RolloffCase{"linear_silent_at_max", Rolloff::Linear, 5, 25, 30, 1, 0.0f},
                    RolloffCase{"custom_between_keys", Rolloff::Custom, 1, 70, 17.5f, 1, 0.6f},
                    RolloffCase{"custom_past_last_key", Rolloff::Custom, 1, 70, 90, 1, 0.0f},
                    RolloffCase{"half_3d_is_halfway", Rolloff::Linear, 5, 25, 15, 0.5f, 0.75f},
                    RolloffCase{"2d_ignores_distance", Rolloff::Logarithmic, 1, 500, 200, 0, 1.0f}),
    [](const testing::TestParamInfo<RolloffCase>& i) { return std::string(i.param.name); });

TEST(AudioListener, FollowsItsObjectAndTheActiveOneWins)
{
    Stage st;
    AudioSource* s = st.source({0.0f, 0.0f, 10.0f});
    s->setSpatialBlend(1.0f);
    s->play();
    st.ears->transform().setPosition({0.0f, 0.0f, 8.0f});
    st.app.frames(1);
    EXPECT_NEAR(s->listenerDistance(), 2.0f, 1e-4f);
    // Rolloff mode and minimum distance are left at their defaults, logarithmic from 1, so a
    // distance of 2 gives 1 / 2.
    EXPECT_NEAR(s->effectiveGain(), 0.5f, 1e-4f);

    // a second camera's listener takes over once the first camera's object is switched off
    engine::GameObject* other = st.app.scene().createObject("Garage Camera");
    other->transform().setPosition({0.0f, 0.0f, 14.0f});
    other->addComponent<audio::AudioListener>();
    // With two listeners active the first keeps its place, so the distance is still 10 - 8 = 2.
    // Only when its object is switched off does the second one count, at 14 - 10 = 4.
    st.app.frames(1);
    EXPECT_NEAR(s->listenerDistance(), 2.0f, 1e-4f);
    st.ears->setActive(false);
    st.app.frames(1);
    EXPECT_NEAR(s->listenerDistance(), 4.0f, 1e-4f);
}

TEST(MasterVolume, ScalesEveryGainAndIsClamped)
{
    Stage st;
    AudioSource* s = st.source({0.0f, 0.0f, 2.0f});
    s->setVolume(0.5f);
    s->play();
    audio::Audio::setMasterVolume(0.4f);
    st.app.frames(1);
    // 0.5 of the source times 0.4 of the master. The distance of 2 takes nothing away because the
    // source is 2D.
    EXPECT_NEAR(s->effectiveGain(), 0.2f, 1e-5f);
    audio::Audio::setMasterVolume(7.0f);
    EXPECT_FLOAT_EQ(audio::Audio::masterVolume(), 1.0f);
    audio::Audio::setMasterVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio::Audio::masterVolume(), 0.0f);
}

TEST(PlayPosition, NineteenSecondsStartsNineteenSecondsIn)
{
    Stage st;
    AudioSource* brake = st.source({0, 0, 0}, audio::Clips::get("train_braking_starting"));
    brake->setTime(19.0f);
    EXPECT_FLOAT_EQ(brake->time(), 19.0f);
    brake->play();
    EXPECT_TRUE(brake->isPlaying());
    EXPECT_NEAR(brake->time(), 19.0f, 1e-4f);
    st.app.seconds(2.0f);
    EXPECT_NEAR(brake->time(), 21.0f, 0.05f);
    // a position past the end of the clip leaves nothing to play
    AudioSource* click = st.source({0, 0, 0}, audio::Clips::get("button_click"));
    click->setTime(5.0f);
    click->play();
    EXPECT_FALSE(click->isPlaying());
    // the next play after a stop begins at the start again
    brake->stop();
    EXPECT_FLOAT_EQ(brake->time(), 0.0f);
    brake->play();
    st.app.frames(1);
    // One frame is about 0.017 s, so this shows that stop() also dropped the 19 s offset set
    // earlier.
    EXPECT_LT(brake->time(), 0.05f);
}

TEST(SilentDevice, ClipsEndLoopAndPauseOnTime)
{
    Stage st;
    // The times below hold only without a device, when the position moves on with the frames at 60
    // a second.
    ASSERT_FALSE(audio::Audio::hasDevice());
    AudioSource* once = st.source({0, 0, 0}, Tone(0.5f));
    AudioSource* looped = st.source({0, 0, 0}, Tone(0.5f));
    AudioSource* paused = st.source({0, 0, 0}, Tone(0.5f));
    looped->setLoop(true);
    once->play();
    looped->play();
    paused->play();
    st.app.frames(15); // 0.25 s
    paused->pause();
    EXPECT_FALSE(paused->isPlaying());
    // 15 + 24 frames make 0.65 s. The 0.5 s clip is over, the looped one is 0.15 s into its second
    // round, and the paused one still stands at 0.25 s.
    st.app.frames(24); // 0.65 s
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->time(), 0.15f, 0.02f);
    EXPECT_NEAR(paused->time(), 0.25f, 0.02f);
    paused->play(); // goes on from where it was
    st.app.frames(6);
    EXPECT_NEAR(paused->time(), 0.35f, 0.02f);

    // a faster pitch plays through sooner
    once->setPitch(2.0f);
    once->play();
    // At double pitch 0.5 s of sound lasts 0.25 s, or 15 frames; the sixteenth is to spare.
    st.app.frames(16);
    EXPECT_FALSE(once->isPlaying());
}

TEST(SilentDevice, OneShotsPlayOverTheClipAndStopWithIt)
{
    Stage st;
    AudioSource* feet = st.source({0, 0, 0}, Tone(2.0f));
    feet->play();
    feet->playOneShot(Tone(0.2f), 0.5f);
    feet->playOneShot(Tone(0.4f));
    EXPECT_EQ(feet->oneShotsPlaying(), 2);
    st.app.frames(18); // 0.3 s
    EXPECT_EQ(feet->oneShotsPlaying(), 1);
    EXPECT_NEAR(feet->time(), 0.3f, 0.02f); // the clip itself was not disturbed
    feet->stop();
    EXPECT_EQ(feet->oneShotsPlaying(), 0);
    EXPECT_FALSE(feet->isPlaying());

    // a source with only a one-shot is playing until it ends
    feet->playOneShot(Tone(0.1f));
    EXPECT_TRUE(feet->isPlaying());
    st.app.frames(8);
    EXPECT_FALSE(feet->isPlaying());
}

TEST(SilentDevice, PlayOnAwakeAndSwitchingOffStops)
{
    Stage st;
    engine::GameObject* o = st.app.scene().createObject("sea");
    // The batch lets the clip and the loop flag be set before the component wakes. Play on awake
    // is left on here, unlike in Stage::source, so the sound starts when the batch ends.
    st.app.scene().beginBatch();
    auto* sea = o->addComponent<AudioSource>();
    sea->setClip(audio::Clips::get("sea_waves"));
    sea->setLoop(true);
    st.app.scene().endBatch();
    EXPECT_TRUE(sea->isPlaying());
    o->setActive(false);
    EXPECT_FALSE(sea->isPlaying());
    o->setActive(true);
    EXPECT_TRUE(sea->isPlaying());
    st.app.scene().destroy(o);
    st.app.frames(1); // gone at the end of the frame, with nothing left behind
}

TEST(NoDevice, OpeningWithoutOneIsOneLogLineAndNoError)
{
    Stage st;
    engine::Debug::Clear();
    testing::internal::CaptureStderr();
    // Either result is accepted, so the test runs on machines with and without a sound device.
    // Both must leave one log line and nothing on stderr.
    const bool opened = audio::Audio::OpenDevice();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "");
    const auto lines = engine::Debug::Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("sound:"), std::string::npos);
    AudioSource* s = st.source({0, 0, 3}, Tone(0.5f));
    s->play();
    st.app.frames(3);
    EXPECT_TRUE(s->isPlaying());
    if (opened) audio::Audio::CloseDevice();
    EXPECT_FALSE(audio::Audio::hasDevice());
    // after the device goes the source carries on silently
    st.app.seconds(1.0f);
    EXPECT_FALSE(s->isPlaying());
}

// With OpenAL's loopback device the mix comes back to the test, so what the listener would hear
// can be measured.
class Loopback : public testing::Test
{
protected:
    static constexpr int kRate = 44100;
    void SetUp() override
    {
        // A skip here leaves out the test body but not TearDown, so CloseDevice also runs when no
        // device was opened.
        if (!audio::Audio::OpenLoopback(kRate)) GTEST_SKIP() << "OpenAL has no loopback device";
    }
    // The Stage is local to each test body, so its sources are gone before the device closes.
    // Closing matters to the silent tests, which need to find no device.
    void TearDown() override { audio::Audio::CloseDevice(); }

    // loudness of the next `seconds`, after a short settle so that gain changes have landed
    float Loudness(float seconds = 0.1f)
    {
        // Renders and drops 882 frames, 20 ms of sound.
        audio::Audio::RenderLoopback(kRate / 50);
        const auto mix = audio::Audio::RenderLoopback(static_cast<int>(seconds * kRate));
        double sum = 0.0;
        for (float v : mix)
            sum += static_cast<double>(v) * v;
        // The root of the mean square over both channels. Tests compare two such values, so the
        // scale of the tone cancels out.
        return static_cast<float>(std::sqrt(sum / static_cast<double>(mix.size())));
    }
};

TEST_F(Loopback, MasterVolumeScalesWhatIsHeard)
{
    Stage st;
    AudioSource* s = st.source({0, 0, 0}, Tone(1.0f));
    s->setLoop(true);
    s->play();
    st.app.frames(1);
    const float full = Loudness();
    ASSERT_GT(full, 0.05f);
    audio::Audio::setMasterVolume(0.25f);
    st.app.frames(1);
    EXPECT_NEAR(Loudness() / full, 0.25f, 0.02f);
    audio::Audio::setMasterVolume(0.0f);
    // No frame runs after the volume is set to 0, so the change has to reach the mix without one.
    EXPECT_LT(Loudness(), 1e-4f);
}

TEST_F(Loopback, DistantThreeDSourceIsQuieterByItsRolloff)
{
    Stage st;
    // At distance 1, the default minimum, the gain is full, and at 10 it is 1 / 10. Both places
    // lie straight ahead of the listener, so the balance between the sides does not disturb the
    // ratio.
    AudioSource* s = st.source({0, 0, 1}, Tone(1.0f));
    s->setLoop(true);
    s->setSpatialBlend(1.0f);
    s->play();
    st.app.frames(1);
    const float near = Loudness();
    s->transform().setPosition({0, 0, 10});
    st.app.frames(1);
    EXPECT_NEAR(Loudness() / near, 0.1f, 0.01f);
    EXPECT_NEAR(s->effectiveGain(), 0.1f, 1e-4f);
}

TEST_F(Loopback, ThreeDSourceIsHeardFromItsSideOfTheListener)
{
    Stage st;
    AudioSource* s = st.source({5, 0, 0}, Tone(1.0f)); // on the right of a listener facing +z
    s->setLoop(true);
    s->setSpatialBlend(1.0f);
    s->play();
    auto sides = [&]
    {
        st.app.frames(1);
        audio::Audio::RenderLoopback(kRate / 50);
        const auto mix = audio::Audio::RenderLoopback(kRate / 10);
        double left = 0.0, right = 0.0;
        // The mix is interleaved, left at even and right at odd places, so the loop goes in pairs.
        for (size_t i = 0; i + 1 < mix.size(); i += 2)
        {
            left += mix[i] * mix[i];
            right += mix[i + 1] * mix[i + 1];
        }
        return std::pair<double, double>(left, right);
    };
    auto [l1, r1] = sides();
    EXPECT_GT(r1, 2.0 * l1);
    st.ears->transform().setEulerAngles({0, 180, 0}); // turned round, it is on the left
    auto [l2, r2] = sides();
    EXPECT_GT(l2, 2.0 * r2);
    s->setSpatialBlend(0.0f); // a 2D sound sits in the middle
    auto [l3, r3] = sides();
    EXPECT_NEAR(l3 / r3, 1.0, 0.05);
}

// Not a Loopback test, because the source must first play without a device. The 30 frames before
// the device opens are the 0.5 s expected below.
TEST(DeviceChange, ALoopPlayingSilentlyIsHeardOnceADeviceOpens)
{
    Stage st;
    AudioSource* sea = st.source({0, 0, 0}, Tone(1.0f));
    sea->setLoop(true);
    sea->play();
    st.app.frames(30);
    if (!audio::Audio::OpenLoopback(44100)) GTEST_SKIP() << "OpenAL has no loopback device";
    EXPECT_NEAR(sea->time(), 0.5f, 0.02f); // it goes on from where the silent clock had it
    audio::Audio::RenderLoopback(4410);
    const auto mix = audio::Audio::RenderLoopback(4410);
    float loudest = 0.0f;
    for (float v : mix)
        loudest = std::max(loudest, std::fabs(v));
    EXPECT_GT(loudest, 0.1f);
    audio::Audio::CloseDevice();
    EXPECT_TRUE(sea->isPlaying());
}

TEST_F(Loopback, PlayPositionAndEndFollowTheDevice)
{
    Stage st;
    AudioSource* brake = st.source({0, 0, 0}, audio::Clips::get("train_braking_starting"));
    brake->setTime(19.0f);
    brake->play();
    // No frame runs between play() and the check, so the second that passes can only come from the
    // mixing: 19 + 1 = 20.
    audio::Audio::RenderLoopback(kRate); // one second of mixing
    EXPECT_NEAR(brake->time(), 20.0f, 0.05f);

    AudioSource* click = st.source({0, 0, 0}, audio::Clips::get("button_click"));
    click->play();
    audio::Audio::RenderLoopback(kRate / 5);
    // The click has been mixed to its end by now; the frame gives the source its chance to take
    // note.
    st.app.frames(1);
    EXPECT_FALSE(click->isPlaying());
    EXPECT_TRUE(brake->isPlaying());
}
