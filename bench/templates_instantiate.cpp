// What a template costs when the traffic spawner or a mission makes one mid-game: building,
// waking and, at the end of the frame, removing a traffic car, a pedestrian, a bus and the
// player's car, and the train the train controller makes for every run, headless.
#include "scenes/templates/Templates.h"
#include "scenes/wiring/Train.h"
#include "support/HeadlessApp.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{

struct Town
{
    std::string dir;
    Town()
    {
        dir = (std::filesystem::temp_directory_path() / "kelmirad-bench-templates").string();
        std::filesystem::create_directories(dir);
        engine::Application::Start(engine::AppConfig::Headless(dir));
        engine::Application::RegisterScene(0, [](engine::Scene&) {});
        engine::Application::LoadSceneNow(0);
    }
    ~Town()
    {
        engine::Application::Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void MakeAndDrop(benchmark::State& state, const engine::Template& t)
{
    Town town;
    engine::Scene& s = *engine::Application::activeScene();
    for (auto _ : state)
    {
        engine::GameObject* o = s.instantiate(t, {0, 0, 0}, engine::Quaternion(1, 0, 0, 0));
        engine::Application::Frame(engine::Application::kHeadlessFrameTime); // wake, start, one step
        s.destroy(o);
        engine::Application::Frame(engine::Application::kHeadlessFrameTime); // gone
    }
}

void BM_TrafficCar(benchmark::State& st)
{
    MakeAndDrop(st, templates::TrafficCarTemplate(templates::TrafficShape::Sedan));
}
void BM_Pedestrian(benchmark::State& st)
{
    MakeAndDrop(st, templates::PedestrianTemplate(1));
}
void BM_Bus(benchmark::State& st)
{
    MakeAndDrop(st, templates::BusTemplate(1));
}
void BM_PlayerCar(benchmark::State& st)
{
    MakeAndDrop(st, templates::PlayerCarTemplate(templates::CarPaint::Create()));
}
void BM_Train(benchmark::State& st)
{
    MakeAndDrop(st, wiring::GameTrainTemplate());
}

BENCHMARK(BM_TrafficCar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pedestrian)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayerCar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Train)->Unit(benchmark::kMillisecond);

} // namespace

KEL_BENCHMARK_MAIN()
