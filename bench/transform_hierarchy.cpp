// Rigged characters moved every frame as the town moves its walkers: each one's root placed (the
// physics or the crowd writing its pose), every bone turned (the animator, parents before
// children, or children before parents as a ragdoll's bodies come), and then every bone's world
// matrix read (the renderer). A set costs little whatever lies below it; the reads pay once.
#include "support/HeadlessApp.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

// A walker's rig: a spine of `depth` bones, each with two short limbs of three bones.
std::vector<engine::Transform*> BuildRig(engine::Scene& scene, int depth)
{
    std::vector<engine::Transform*> bones;
    engine::Transform* at = &scene.createObject("walker")->transform();
    bones.push_back(at);
    for (int d = 0; d < depth; ++d)
    {
        at = &scene.createObject("spine", at)->transform();
        at->setLocalPosition({0, 0.1f, 0});
        bones.push_back(at);
        for (int side = 0; side < 2; ++side)
        {
            engine::Transform* limb = at;
            for (int k = 0; k < 3; ++k)
            {
                limb = &scene.createObject("limb", limb)->transform();
                limb->setLocalPosition({side ? 0.1f : -0.1f, 0, 0});
                bones.push_back(limb);
            }
        }
    }
    return bones;
}

void BM_RigsMovedAndRead(benchmark::State& state)
{
    const bool leavesFirst = state.range(0) != 0;
    bench_support::HeadlessApp app("bench-transform-hierarchy");
    engine::Application::RegisterScene(0, [](engine::Scene&) {});
    engine::Application::LoadSceneNow(0);
    engine::Scene& scene = app.scene();
    std::vector<std::vector<engine::Transform*>> rigs;
    for (int i = 0; i < 40; ++i)
        rigs.push_back(BuildRig(scene, 8));
    float t = 0.0f;
    double sink = 0.0;
    for (auto _ : state)
    {
        t += 0.016f;
        for (size_t r = 0; r < rigs.size(); ++r)
        {
            std::vector<engine::Transform*>& bones = rigs[r];
            bones[0]->setPositionAndRotation({static_cast<float>(r), 0, t}, engine::Euler(0, t * 10.0f, 0));
            const engine::Quaternion turn = engine::Euler(t, 0, 0);
            if (leavesFirst)
                for (size_t b = bones.size(); b-- > 1;)
                    bones[b]->setLocalRotation(turn);
            else
                for (size_t b = 1; b < bones.size(); ++b)
                    bones[b]->setLocalRotation(turn);
        }
        for (const auto& bones : rigs)
            for (engine::Transform* b : bones)
                sink += b->localToWorld()[3].y;
    }
    benchmark::DoNotOptimize(sink);
    state.counters["bones"] = static_cast<double>(rigs.size() * rigs[0].size());
}

BENCHMARK(BM_RigsMovedAndRead)->Arg(0)->Arg(1)->ArgName("leaves_first")->Unit(benchmark::kMicrosecond);

} // namespace

KEL_BENCHMARK_MAIN()
