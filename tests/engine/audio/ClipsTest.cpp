// The game's synthesised clips: each is long enough and loud enough for where it is used,
// loops join without a click, and the few with a shape the game relies on have it.
#include "platform/audio/Clips.h"
#include "platform/audio/AudioClip.h"

#include "platform/engine/Debug.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

using audio::Clips;

namespace
{
struct Use
{
    float minSeconds, maxSeconds, minPeak, maxPeak;
};

// Why each range: menu sounds are short and must not cover the next tap; sounds heard over the
// engine need a strong peak; ambience sits lower; the braking clip must run past the 19 s
// start offset, through the 13-14 s stop and the pull-out.
const std::map<std::string, Use>& Uses()
{
    static const std::map<std::string, Use> uses = {
        {"button_click", {0.03f, 0.2f, 0.4f, 0.9f}},
        {"prompt_bell", {0.8f, 3.0f, 0.5f, 0.9f}},
        {"coin_ring", {0.3f, 1.5f, 0.5f, 0.9f}},
        {"purchase", {0.5f, 2.0f, 0.5f, 0.9f}},
        {"install", {0.4f, 1.5f, 0.5f, 0.9f}},
        {"painting", {0.8f, 3.0f, 0.4f, 0.9f}},
        {"mission_complete", {1.5f, 4.0f, 0.5f, 0.9f}},
        {"horn", {0.3f, 1.5f, 0.5f, 0.95f}},
        {"horn_hold", {0.5f, 3.0f, 0.5f, 0.95f}},
        {"car_door_open", {0.3f, 1.5f, 0.5f, 0.95f}},
        {"car_door_close", {0.3f, 1.5f, 0.6f, 0.95f}},
        {"car_engine", {0.25f, 3.0f, 0.4f, 0.9f}},
        {"nitro", {2.0f, 8.0f, 0.5f, 0.95f}},
        {"garage_door_motor", {5.0f, 10.0f, 0.3f, 0.8f}},
        {"step_stone_1", {0.15f, 0.6f, 0.3f, 0.8f}},
        {"step_stone_2", {0.15f, 0.6f, 0.3f, 0.8f}},
        {"step_stone_3", {0.15f, 0.6f, 0.3f, 0.8f}},
        {"step_grass_1", {0.15f, 0.6f, 0.3f, 0.8f}},
        {"step_grass_2", {0.15f, 0.6f, 0.3f, 0.8f}},
        {"step_grass_3", {0.15f, 0.6f, 0.3f, 0.8f}},
        {"step_floor_1", {0.15f, 0.6f, 0.3f, 0.8f}},
        {"step_floor_2", {0.15f, 0.6f, 0.3f, 0.8f}},
        {"step_floor_3", {0.15f, 0.6f, 0.3f, 0.8f}},
        {"train_running", {2.0f, 10.0f, 0.4f, 0.9f}},
        {"train_braking_starting", {40.0f, 90.0f, 0.5f, 0.95f}},
        {"sea_waves", {6.0f, 30.0f, 0.3f, 0.7f}},
        {"death_cry_1", {0.4f, 2.0f, 0.6f, 0.95f}},
        {"death_cry_2", {0.4f, 2.0f, 0.6f, 0.95f}},
        {"death_cry_3", {0.4f, 2.0f, 0.6f, 0.95f}},
        {"death_cry_4", {0.4f, 2.0f, 0.6f, 0.95f}},
        {"crash_metal", {0.4f, 2.0f, 0.7f, 0.95f}},
        {"crash_wood", {0.4f, 2.0f, 0.7f, 0.95f}},
        {"crash_plastic", {0.4f, 2.0f, 0.7f, 0.95f}},
        {"crash_car", {0.4f, 2.0f, 0.7f, 0.95f}},
    };
    return uses;
}

// Strongest repetition of a stretch at a lag within a voice's pitch range, 0..1.
float Voicing(const audio::AudioClip& c, float from, float to)
{
    const int r = c.sampleRate();
    const size_t a = static_cast<size_t>(from * r), b = static_cast<size_t>(to * r);
    double energy = 0.0;
    for (size_t i = a; i < b; ++i)
        energy += c.sample(i) * c.sample(i);
    float best = 0.0f;
    for (int lag = r / 600; lag <= r / 70; ++lag)
    {
        double sum = 0.0;
        for (size_t i = a; i < b; ++i)
            sum += c.sample(i) * c.sample(i + static_cast<size_t>(lag));
        best = std::max(best, static_cast<float>(sum / energy));
    }
    return best;
}
} // namespace

TEST(Clips, EveryClipHasTheLengthAndPeakItsUseNeeds)
{
    ASSERT_EQ(Clips::names().size(), Uses().size());
    for (const std::string& name : Clips::names())
    {
        SCOPED_TRACE(name);
        auto use = Uses().find(name);
        ASSERT_NE(use, Uses().end());
        const audio::Clip c = Clips::get(name);
        ASSERT_TRUE(c);
        EXPECT_GE(c->length(), use->second.minSeconds);
        EXPECT_LE(c->length(), use->second.maxSeconds);
        EXPECT_GE(c->peak(), use->second.minPeak);
        EXPECT_LE(c->peak(), use->second.maxPeak);
        EXPECT_TRUE(c->sampleRate() == 22050 || c->sampleRate() == 44100);
    }
}

TEST(Clips, LoopsJoinWithoutAClick)
{
    for (const std::string& name : Clips::names())
    {
        if (!Clips::isLoop(name)) continue;
        SCOPED_TRACE(name);
        const audio::Clip c = Clips::get(name);
        const size_t n = c->frames();
        // the step over the seam is judged against the steps inside the clip
        std::vector<float> steps;
        for (size_t i = 1; i < n; ++i)
            steps.push_back(std::fabs(c->sample(i) - c->sample(i - 1)));
        std::sort(steps.begin(), steps.end());
        const float usual = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::fabs(c->sample(0) - c->sample(n - 1)), usual);
    }
}

TEST(Clips, TrainBrakesToAStandThenPullsOut)
{
    const audio::Clip c = Clips::get("train_braking_starting");
    const float braking = c->rms(12.0f, 18.5f);
    const float standing = c->rms(23.0f, 31.0f);
    const float leaving = c->rms(40.0f, 44.0f);
    EXPECT_GT(braking, 2.0f * standing);
    EXPECT_GT(leaving, 2.0f * standing);
    EXPECT_GT(c->rms(19.5f, 20.5f), standing); // the brakes let their air off at the stop
}

TEST(Clips, DeathCriesAreVoiced)
{
    for (const audio::Clip& c : Clips::numbered("death_cry"))
    {
        SCOPED_TRACE(c->name());
        // a throat repeats its pulse; breath or a filtered hiss would not hold this high
        float best = 0.0f;
        for (float at = 0.05f; at + 0.04f < c->length() * 0.6f; at += 0.02f)
            best = std::max(best, Voicing(*c, at, at + 0.04f));
        EXPECT_GT(best, 0.8f);
    }
    EXPECT_EQ(Clips::numbered("death_cry").size(), 4u);
}

TEST(Clips, FootstepListsHoldDifferentSteps)
{
    for (const char* surface : {"step_stone", "step_grass", "step_floor"})
    {
        SCOPED_TRACE(surface);
        const auto steps = Clips::numbered(surface);
        ASSERT_GE(steps.size(), 2u);
        std::set<std::vector<int16_t>> distinct;
        for (const audio::Clip& c : steps)
            distinct.insert(c->samples());
        EXPECT_EQ(distinct.size(), steps.size());
    }
}

TEST(Clips, UnknownNameIsNullWithAWarning)
{
    engine::Debug::Clear();
    EXPECT_EQ(Clips::get("kazoo"), nullptr);
    EXPECT_TRUE(engine::Debug::Contains("kazoo"));
    EXPECT_TRUE(Clips::numbered("kazoo").empty());
}

TEST(Clips, DumpWritesEveryClipAsWav)
{
    const std::string dir = testing_support::FreshDir("dump") + "/sounds";
    std::string report;
    ASSERT_TRUE(Clips::DumpAll(dir, report));
    for (const std::string& name : Clips::names())
    {
        SCOPED_TRACE(name);
        const auto path = std::filesystem::path(dir) / (name + ".wav");
        std::ifstream f(path, std::ios::binary);
        ASSERT_TRUE(f);
        char head[44];
        f.read(head, 44);
        EXPECT_EQ(std::string(head, 4), "RIFF");
        EXPECT_EQ(std::string(head + 8, 8), "WAVEfmt ");
        EXPECT_EQ(head[34], 16); // bits per sample
        const audio::Clip c = Clips::get(name);
        EXPECT_EQ(std::filesystem::file_size(path), 44 + c->samples().size() * 2);
        EXPECT_NE(report.find(path.string()), std::string::npos);
    }
    std::filesystem::remove_all(std::filesystem::path(dir).parent_path());
}

TEST(Clips, DumpIntoAFileReportsTheProblem)
{
    const std::string dir = testing_support::FreshDir("dumpfile");
    const std::string blocker = dir + "/taken";
    std::ofstream(blocker) << "x";
    std::string report;
    EXPECT_FALSE(Clips::DumpAll(blocker, report));
    EXPECT_NE(report.find("cannot create"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// A launch reads the clips it made before; a file from other recipes, a damaged or a short one is
// never played: the clip is made again and the file put right.
TEST(Clips, MadeClipsAreKeptOnDiskAndRemadeWhenTheFileIsNotTheirs)
{
    testing_support::TestApp app;
    Clips::ForgetMade();
    const audio::Clip made = Clips::get("coin_ring");
    const auto file = std::filesystem::path(app.dataDir) / "sound-cache" / "coin_ring.clip";
    ASSERT_TRUE(std::filesystem::exists(file));
    const auto size = std::filesystem::file_size(file);

    auto readBack = [&]
    {
        Clips::ForgetMade();
        const audio::Clip c = Clips::get("coin_ring");
        EXPECT_EQ(c->samples(), made->samples());
        EXPECT_EQ(c->sampleRate(), made->sampleRate());
        EXPECT_EQ(std::filesystem::file_size(file), size) << "the file is whole again";
    };
    auto flip = [&](std::streamoff at) // one byte of the file turned into another
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(at);
        const char was = static_cast<char>(f.get());
        f.seekp(at);
        f.put(static_cast<char>(~was));
    };
    // a sound changed on disk is what plays: the clip really comes from the file
    flip(32 + 2 * 1000); // past the 32-byte header, the low byte of sample 1000
    Clips::ForgetMade();
    EXPECT_NE(Clips::get("coin_ring")->samples()[1000], made->samples()[1000]);
    struct Spoil
    {
        const char* what;
        std::function<void()> spoil;
    };
    const Spoil spoilt[] = {
        {"another layout version", [&] { flip(8); }},
        {"other recipes", [&] { flip(16); }},
        {"not a clip at all", [&] { flip(0); }},
        {"cut short", [&] { std::filesystem::resize_file(file, size / 2); }},
        {"longer than it says", [&] { std::ofstream(file, std::ios::app | std::ios::binary) << "tail"; }},
    };
    for (const auto& s : spoilt)
    {
        SCOPED_TRACE(s.what);
        s.spoil();
        readBack();
    }
}
