// What the coins' distance checks cost the game per second: N coin pickups on the town's spawn
// points (their list repeated when N is larger), each looking once a second at how far the camera
// is and switching its model, light and spin. One iteration is one game second of headless
// frames (60); the empty scene's second is the baseline to subtract. "Far" keeps the camera out
// of reach so every check only measures; "Touring" flies it over the streets so pickups keep
// turning on and off (and the near ones spin). "FarNoTriggers" takes the trigger colliders away
// to show how much of the bill is the checks themselves and how much the physics step's.
#include "BuildPaths.h"
#include "scenes/pickups/Pickups.h"
#include "support/HeadlessApp.h"
#include "world/moneta.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"

#include "support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{

std::vector<engine::Vector3> CoinPoints()
{
    std::vector<engine::Vector3> out;
    std::ifstream in(KEL_SOURCE_DIR "/content/town/placements.json");
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object() && j.contains("coins"))
        for (const auto& c : j["coins"])
            out.emplace_back(c[0].get<float>(), c[1].get<float>(), c[2].get<float>());
    if (out.empty()) out.emplace_back(1000.0f, 20.8f, 800.0f);
    return out;
}

struct Town
{
    std::string dir;
    engine::GameObject* camera = nullptr;
    int pickups = 0;

    explicit Town(int count, bool triggers = true)
    {
        dir = (std::filesystem::temp_directory_path() / "kelmirad-bench-coins").string();
        std::filesystem::create_directories(dir);
        engine::Application::Start(engine::AppConfig::Headless(dir));
        engine::Application::RegisterScene(0, [](engine::Scene& s) { s.createObject("Main Camera"); });
        engine::Application::LoadSceneNow(0);
        engine::Scene& s = *engine::Application::activeScene();
        camera = s.find("Main Camera");
        const std::vector<engine::Vector3> points = CoinPoints();
        const engine::Template t = pickups::MonetaTemplate();
        // every pickup a coin: the rolls that make nothing are made again
        for (int i = 0; pickups < count; ++i)
        {
            const engine::Vector3 at =
                points[static_cast<size_t>(pickups) % points.size()] +
                engine::Vector3(0, 0, 3.0f * static_cast<float>(pickups / points.size()));
            engine::GameObject* o = s.instantiate(t, at, {1, 0, 0, 0});
            if (o->destroyed()) continue;
            if (!triggers) s.destroy(o->getComponent<physics::Collider>());
            ++pickups;
        }
        engine::Application::Frame(engine::Application::kHeadlessFrameTime); // the empty rolls go
    }
    ~Town()
    {
        engine::Application::Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void OneGameSecond(benchmark::State& state, bool touring, bool triggers = true)
{
    Town town(static_cast<int>(state.range(0)), triggers);
    town.camera->transform().setPosition({0, 500, 0});
    double t = 0.0;
    for (auto _ : state)
    {
        for (int f = 0; f < 60; ++f)
        {
            if (touring)
            {
                // along the streets and back, about 25 m a second
                t += engine::Application::kHeadlessFrameTime;
                const float x = 700.0f + 400.0f * (1.0f - std::cos(static_cast<float>(t) * 0.06f));
                town.camera->transform().setPosition(
                    {x, 24.0f, 530.0f + 120.0f * std::floor(std::fmod(t / 30.0, 5.0))});
            }
            engine::Application::Frame(engine::Application::kHeadlessFrameTime);
        }
    }
    state.counters["pickups"] = town.pickups;
    state.counters["checks_per_s"] = benchmark::Counter(static_cast<double>(town.pickups));
}

void BM_CoinChecks_Far(benchmark::State& state)
{
    OneGameSecond(state, false);
}
void BM_CoinChecks_Touring(benchmark::State& state)
{
    OneGameSecond(state, true);
}
// The checks alone: the same pickups without their trigger colliders, so the physics step has
// nothing of theirs to carry.
void BM_CoinChecks_FarNoTriggers(benchmark::State& state)
{
    OneGameSecond(state, false, false);
}

} // namespace

BENCHMARK(BM_CoinChecks_Far)->Arg(0)->Arg(150)->Arg(191)->Arg(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoinChecks_Touring)->Arg(0)->Arg(150)->Arg(191)->Arg(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoinChecks_FarNoTriggers)->Arg(150)->Arg(191)->Arg(600)->Unit(benchmark::kMicrosecond);

KEL_BENCHMARK_MAIN()
