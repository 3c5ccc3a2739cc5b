// One game frame (1/60 s) of a block of town with N traffic cars driving round it: the cost of
// the car controllers, their drivers' look-ahead casts and the physics under them.
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/kit/CarBuilder.h"
#include "platform/kit/TrafficDriver.h"
#include "platform/kit/TrafficManager.h"
#include "platform/kit/WaypointGraph.h"
#include "platform/physics/Collider.h"
#include "support/HeadlessApp.h"

#include "support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace
{

// Two lanes round a 300 × 200 m block, one each way, 12 m between waypoints.
std::shared_ptr<kit::WaypointGraph> Block()
{
    auto g = std::make_shared<kit::WaypointGraph>();
    for (float side : {1.0f, -1.0f})
    {
        std::vector<engine::Vector3> pts;
        // The outer ring's half sides are 151.75 and 101.75 m and the inner one's 148.25 and
        // 98.25, so the two lanes run 3.5 m apart.
        const float hx = 150.0f + side * 1.75f, hz = 100.0f + side * 1.75f;
        const engine::Vector3 corners[4] = {{-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}};
        for (int c = 0; c < 4; ++c)
        {
            const engine::Vector3 a = corners[c], b = corners[(c + 1) % 4];
            // Rounding down stretches the spacing a little: an outer short side of 203.5 m gives
            // 16 steps of about 12.7 m. The loop below stops short of corner b, which the next
            // side adds as its own first point, so no corner comes twice.
            const int n = static_cast<int>(engine::Distance(a, b) / 12.0f);
            for (int i = 0; i < n; ++i)
                pts.push_back(a + (b - a) * (static_cast<float>(i) / n));
        }
        // Both rings are laid out in the same turning direction; reversing the inner one makes its
        // traffic run the other way.
        if (side < 0) std::reverse(pts.begin(), pts.end());
        g->addLane(pts, true, 40.0f);
    }
    return g;
}

void TrafficFrame(benchmark::State& state)
{
    const int cars = static_cast<int>(state.range(0));
    const auto dir =
        std::filesystem::temp_directory_path() / ("kelmirad-bench-kit-" + std::to_string(getpid()));
    engine::Application::Start(engine::AppConfig::Headless(dir.string()));
    engine::Application::RegisterScene(
        0,
        [cars](engine::Scene& s)
        {
            // Nine 200 m tiles make a 600 m square whose top lies at y = 0, the height of the
            // waypoints.
            for (int x = -1; x <= 1; ++x)
                for (int z = -1; z <= 1; ++z)
                {
                    auto* tile = s.createObject("Ground");
                    tile->transform().setPosition({x * 200.0f, -0.5f, z * 200.0f});
                    tile->addComponent<physics::BoxCollider>()->setSize({200, 1, 200});
                }
            auto graph = Block();
            s.createObject("Traffic")->addComponent<kit::TrafficManager>()->graph = graph;
            for (int i = 0; i < cars; ++i)
            {
                // Multiplying before the integer division spreads the cars over the whole graph:
                // on 160 nodes, 8 cars would take 0, 20, 40 and so on, while i / cars would be 0
                // for all of them.
                const int node = (i * graph->size()) / cars;
                const engine::Vector3 a = graph->node(node).position;
                // The first successor gives the heading, so a starting node must have one: front()
                // on an empty list is undefined.
                const engine::Vector3 b = graph->node(graph->node(node).next.front()).position;
                kit::CarSpec spec;
                spec.engineSound = false;
                engine::GameObject* car = kit::BuildCar(s, spec);
                car->transform().setPositionAndRotation(a + engine::Vector3(0, 0.05f, 0),
                                                        engine::LookRotation(b - a));
                car->addComponent<kit::TrafficDriver>();
            }
        });
    engine::Application::LoadSceneNow(0);
    // These frames run before the timed loop, so pulling away from rest is not measured.
    for (int i = 0; i < 120; ++i) // everyone under way
        engine::Application::Frame(engine::Application::kHeadlessFrameTime);
    for (auto _ : state)
        engine::Application::Frame(engine::Application::kHeadlessFrameTime);
    engine::Application::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace

BENCHMARK(TrafficFrame)->Arg(1)->Arg(8)->Arg(24)->Unit(benchmark::kMicrosecond);
KEL_BENCHMARK_MAIN()
