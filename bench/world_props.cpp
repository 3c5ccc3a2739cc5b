// The town's loose props (bins, signs, benches, fence pieces) and gates carry no rigid body until
// something bumps them, so a town full of untouched props should step its physics as fast as the
// same town without them. Both towns are built and wired as the game does (without the walkable
// mesh), side by side in one run: props:1 keeps every prop untouched, props:0 removes them all.
// The counters give the physics step per frame, the rigid bodies and the static colliders.
#include "scenes/town/TownScene.h"
#include "scenes/town/TownWiring.h"
#include "support/HeadlessApp.h"
#include "world/Rigidbody_Joint_forDoors.h"
#include "world/Rigidbody_forObjects_and_destroy.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/World.h"

#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace
{

void BM_TownPhysicsWithProps(benchmark::State& state)
{
    const bool props = state.range(0) != 0;
    bench_support::HeadlessApp app("bench-world-props");
    int removed = 0;
    engine::Application::RegisterScene(2,
                                       [props, &removed](engine::Scene& s)
                                       {
                                           town::TownOptions o;
                                           o.navigation = false;
                                           town::WireTown(s, town::BuildTown(s, o));
                                           if (props) return;
                                           std::vector<engine::GameObject*> loose;
                                           for (auto* c : s.findAny("Props")->transform().children())
                                           {
                                               engine::GameObject& g = c->gameObject();
                                               if (g.getComponent<Rigidbody_forObjects_and_destroy>() ||
                                                   g.getComponent<Rigidbody_Joint_forDoors>())
                                                   loose.push_back(&g);
                                           }
                                           for (engine::GameObject* g : loose)
                                               s.destroy(g);
                                           removed = static_cast<int>(loose.size());
                                       });
    engine::Application::LoadSceneNow(2);
    app.frames(60); // the removed props go, the player's car settles on its wheels
    engine::Scene& s = app.scene();
    physics::World& world = s.system<physics::World>();
    double ms = 0;
    int steps = 0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        world.fixedStep(0.02f);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++steps;
    }
    // a 60 fps frame has 5/6 of a 50 Hz physics step on average
    state.counters["physics_ms_per_frame"] = ms / steps * (50.0 / 60.0);
    state.counters["rigid_bodies"] = world.bodyCount();
    state.counters["static_colliders"] = world.staticCount();
    state.counters["props_removed"] = removed;
}
BENCHMARK(BM_TownPhysicsWithProps)
    ->ArgName("props")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(3);

} // namespace

KEL_BENCHMARK_MAIN()
