// The town as the game builds and wires it, peopled by the kit's spawner with the game's
// pedestrians. First the crowd alone: the scene's navigation stepping the town's walkers (40,
// then 120 from the spawner, plus the pre-placed group and the talking pairs) against a bare
// DetourCrowd update of the same agents on the same mesh, per frame and per walker. Then the
// whole headless frame (40 pedestrians, 12 traffic cars, every pickup, the player driving)
// against a bare Bullet step of the same bodies plus a bare DetourCrowd update of the same
// agents; the counter "ratio" is the frame over those two.
#include "scenes/town/TownScene.h"
#include "scenes/town/TownWiring.h"
#include "support/BareCrowd.h"
#include "support/HeadlessApp.h"

#include "player/GameControl.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/kit/TrafficManager.h"
#include "platform/kit/TrafficSpawner.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Internal.h"
#include "platform/physics/World.h"

#include "support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCrowd.h>

#include <chrono>
#include <memory>

namespace
{

using bench_support::BareCrowd;
using bench_support::HeadlessApp;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The wired town with `people` pedestrians and `cars` traffic cars kept around the player.
struct PeopledTown
{
    HeadlessApp app{"bench-pedestrians"};
    kit::TrafficManager* traffic = nullptr;

    PeopledTown(int people, int cars, bool drive)
    {
        engine::Application::RegisterScene(2,
                                           [](engine::Scene& s)
                                           {
                                               const town::TownBuildReport r = town::BuildTownScene(s);
                                               town::WireTown(s, r);
                                           });
        engine::Application::LoadSceneNow(2);
        engine::Scene& s = app.scene();
        auto* spawner = s.findObjectOfType<kit::TrafficSpawner>();
        traffic = kit::TrafficManager::instance();
        spawner->humanCount = people;
        spawner->carCount = cars;
        spawner->maxPerCheck = 8; // fills the town in a few seconds, out of sight as always
        app.frames(60);
        if (drive)
            if (GameControl* gc = GameControl::manager.get()) gc->GetInVehicle();
        for (int i = 0; i < 60 * 60 && (traffic->liveHumans() < people || traffic->liveCars() < cars); ++i)
            app.frames(1);
        spawner->maxPerCheck = 2;
        GameControl::accelFwd = drive ? 0.3f : 0.0f;
        app.frames(180); // paths found, cars on their wheels, the player seated
    }
};

void CrowdOfThePeopledTown(benchmark::State& state)
{
    PeopledTown town(static_cast<int>(state.range(0)), 12, false);
    nav::Navigation& navigation = town.app.scene().system<nav::Navigation>();
    const float dt = engine::Application::kHeadlessFrameTime;
    BareCrowd bare(navigation);
    double sceneMs = 0, bareMs = 0;
    for (auto _ : state)
    {
        auto t0 = Clock::now();
        navigation.animate(dt);
        sceneMs += Ms(t0);
        t0 = Clock::now();
        bare.crowd->update(dt, nullptr);
        bareMs += Ms(t0);
    }
    const double n = static_cast<double>(state.iterations());
    const int agents = navigation.agentCount();
    state.counters["agents"] = agents;
    state.counters["crowd_ms_per_frame"] = sceneMs / n;
    state.counters["bare_ms_per_frame"] = bareMs / n;
    state.counters["crowd_us_per_walker"] = sceneMs / n * 1000.0 / agents;
    state.counters["bare_us_per_walker"] = bareMs / n * 1000.0 / agents;
    state.counters["ratio"] = sceneMs / bareMs;
}
BENCHMARK(CrowdOfThePeopledTown)->Arg(40)->Arg(120)->Unit(benchmark::kMillisecond)->Iterations(600);

void TownFramePeopled(benchmark::State& state)
{
    PeopledTown town(static_cast<int>(state.range(0)), 12, true);
    engine::Scene& s = town.app.scene();
    double frameMs = 0;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        engine::Application::Frame(engine::Application::kHeadlessFrameTime);
        frameMs += Ms(t0);
    }
    const double frames = static_cast<double>(state.iterations());
    // the same bodies and agents, stepped by the libraries alone
    btDiscreteDynamicsWorld& world = *s.system<physics::World>().impl().world;
    nav::Navigation& navigation = s.system<nav::Navigation>();
    BareCrowd bare(navigation);
    double bulletMs = 0, crowdMs = 0;
    const int steps = 300;
    for (int i = 0; i < steps; ++i)
    {
        auto t0 = Clock::now();
        world.stepSimulation(0.02f, 0);
        bulletMs += Ms(t0);
        t0 = Clock::now();
        bare.crowd->update(engine::Application::kHeadlessFrameTime, nullptr);
        crowdMs += Ms(t0);
    }
    // a 60 fps frame has 5/6 of a 50 Hz physics step on average
    const double bareFrame = bulletMs / steps * (50.0 / 60.0) + crowdMs / steps;
    state.counters["frame_ms"] = frameMs / frames;
    state.counters["bare_bullet_ms_per_frame"] = bulletMs / steps * (50.0 / 60.0);
    state.counters["bare_crowd_ms_per_frame"] = crowdMs / steps;
    state.counters["ratio"] = frameMs / frames / bareFrame;
    state.counters["pedestrians"] = town.traffic->liveHumans();
    state.counters["traffic_cars"] = town.traffic->liveCars();
    state.counters["agents"] = navigation.agentCount();
    state.counters["bodies"] = s.system<physics::World>().bodyCount();
    state.counters["driving"] = GameControl::driving ? 1 : 0;
}
// 0 pedestrians: what the rest of the town costs; 40: the town as it plays
BENCHMARK(TownFramePeopled)->Arg(0)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

KEL_BENCHMARK_MAIN()
