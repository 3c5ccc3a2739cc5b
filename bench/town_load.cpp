// How long the town takes to load: the whole scene build with the pedestrians' mesh read from
// its disk cache (the usual case after the first run) and with the mesh built from scratch.
// Counters: objects in the scene, the build, the walkable mesh and the first frame in milliseconds.
// The first frame is one physics step long, so it runs the world's first step: every collider of
// the town put on its body and into the broadphase's trees, the first contacts found.
#include "scenes/town/TownScene.h"
#include "support/HeadlessApp.h"

#include "platform/engine/Application.h"

#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{

using bench_support::HeadlessApp;

void Load(benchmark::State& state, bool cache)
{
    HeadlessApp app("bench-town-load");
    town::TownBuildReport report;
    town::TownOptions options;
    options.navCache = cache;
    engine::Application::RegisterScene(2, [&](engine::Scene& s) { report = town::BuildTown(s, options); });
    engine::Application::LoadSceneNow(2); // fills the cache and the content once
    double nav = 0, total = 0, first = 0;
    for (auto _ : state)
    {
        engine::Application::LoadSceneNow(2);
        // the first frame puts the town into the physics world, part of what a load costs; a headless
        // frame of 1/60 s is shorter than the 0.02 s step and would run no physics at all
        const auto t0 = std::chrono::steady_clock::now();
        engine::Application::Frame(0.02f);
        first += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        nav += report.navigationMs;
        total += report.buildMs + report.navigationMs;
    }
    state.counters["objects"] = static_cast<double>(report.objects);
    state.counters["nav_ms"] = nav / state.iterations();
    state.counters["build_ms"] = (total - nav) / state.iterations();
    state.counters["first_frame_ms"] = first / state.iterations();
    state.counters["from_cache"] = report.navFromCache ? 1 : 0;
}

void BM_TownLoadCachedNavMesh(benchmark::State& state)
{
    Load(state, true);
}
void BM_TownLoadBuildingNavMesh(benchmark::State& state)
{
    Load(state, false);
}
BENCHMARK(BM_TownLoadCachedNavMesh)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TownLoadBuildingNavMesh)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

KEL_BENCHMARK_MAIN()
