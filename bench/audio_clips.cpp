// How long the game's sounds take to make, and one frame of the sound step with many sources.
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/audio/Recipes.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"

#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <filesystem>

// Every clip from scratch (the cache would hide the work after the first run).
static void BM_SynthesiseAllClips(benchmark::State& state)
{
    using namespace audio::recipes;
    for (auto _ : state)
    {
        size_t samples = 0;
        auto add = [&](const Made& m) { samples += m.samples.size(); };
        add(ButtonClick());
        add(PromptBell());
        add(CoinRing());
        add(Purchase());
        add(Install());
        add(Painting());
        add(MissionComplete());
        add(Horn(false));
        add(Horn(true));
        add(CarDoor(true));
        add(CarDoor(false));
        add(CarEngine());
        add(Nitro());
        add(GarageDoorMotor());
        for (const char* s : {"stone", "grass", "floor"})
            for (int v = 1; v <= 3; ++v)
                add(Footstep(s, v));
        add(TrainRunning());
        add(TrainBrakingStarting());
        add(SeaWaves());
        for (int v = 1; v <= 4; ++v)
            add(DeathCry(v));
        for (const char* k : {"metal", "wood", "plastic", "car"})
            add(Crash(k));
        benchmark::DoNotOptimize(samples);
    }
}
BENCHMARK(BM_SynthesiseAllClips)->Unit(benchmark::kMillisecond);

// What a launch pays for its sounds: every clip through Clips, with the data directory's sound
// cache empty (the first launch, or after the recipes changed) and filled (every launch after).
static void ClipsAtLaunch(benchmark::State& state, bool cached)
{
    const std::string dir = (std::filesystem::temp_directory_path() / "kelmirad-bench-clips").string();
    std::filesystem::remove_all(dir);
    engine::Application::Start(engine::AppConfig::Headless(dir));
    audio::Clips::ForgetMade();
    audio::Clips::PrepareAll(); // fills the cache once
    for (auto _ : state)
    {
        state.PauseTiming();
        audio::Clips::ForgetMade();
        if (!cached) std::filesystem::remove_all(dir + "/sound-cache");
        state.ResumeTiming();
        audio::Clips::PrepareAll();
    }
    state.counters["clips"] = static_cast<double>(audio::Clips::names().size());
    engine::Application::Shutdown();
    std::filesystem::remove_all(dir);
}
static void BM_ClipsAtLaunch_Made(benchmark::State& state)
{
    ClipsAtLaunch(state, false);
}
static void BM_ClipsAtLaunch_FromCache(benchmark::State& state)
{
    ClipsAtLaunch(state, true);
}
BENCHMARK(BM_ClipsAtLaunch_Made)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipsAtLaunch_FromCache)->Unit(benchmark::kMillisecond);

// The per-frame sound step for a town's worth of playing 3D sources on the silent device.
static void BM_SoundFrame(benchmark::State& state)
{
    engine::Application::Start(engine::AppConfig::Headless("/tmp/kelmirad-bench-audio"));
    engine::Application::RegisterScene(0, [](engine::Scene&) {});
    engine::Application::LoadSceneNow(0);
    engine::Scene& scene = *engine::Application::activeScene();
    scene.createObject("Main Camera")->addComponent<audio::AudioListener>();
    const audio::Clip loop = audio::Clips::get("car_engine");
    for (int i = 0; i < state.range(0); ++i)
    {
        engine::GameObject* o = scene.createObject("car");
        o->transform().setPosition(
            {static_cast<float>(i % 20) * 5.0f, 0.0f, static_cast<float>(i / 20) * 5.0f});
        auto* s = o->addComponent<audio::AudioSource>();
        s->setClip(loop);
        s->setLoop(true);
        s->setSpatialBlend(1.0f);
        s->play();
    }
    for (auto _ : state)
        engine::Application::Frame(engine::Application::kHeadlessFrameTime);
    engine::Application::Shutdown();
}
BENCHMARK(BM_SoundFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

KEL_BENCHMARK_MAIN()
