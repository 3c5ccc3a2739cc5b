// The navigation mesh of a town-sized area (1120 × 870 m of gently rolling ground with about six
// hundred buildings as obstacles), built from scratch and then read from the cache; and a crowd
// step of 100 walking agents through the scene's navigation against a bare DetourCrowd update
// with the same mesh, agents and targets.
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/Navigation.h"

#include "support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <random>

using engine::Vector3;

namespace
{

nav::NavMeshGeometry Town()
{
    nav::NavMeshGeometry g;
    const float x0 = 420, z0 = 420, cell = 10;
    // 112 × 87 cells need 113 × 88 = 9944 vertices, hence the <= in the vertex loops, and make
    // 19488 triangles.
    const int nx = 112, nz = 87;
    std::vector<Vector3> v;
    std::vector<uint32_t> idx;
    auto height = [](float x, float z) { return 20.0f + 3.0f * std::sin(x / 60.0f) * std::cos(z / 80.0f); };
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i)
            v.emplace_back(x0 + i * cell, height(x0 + i * cell, z0 + j * cell), z0 + j * cell);
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i)
        {
            // a and b are neighbours along x, c and d the same pair one row further along z. Both
            // triangles share the edge a-d and are wound so that their normals point up; Recast
            // takes the slope from that normal, and a flipped triangle would not count as
            // walkable.
            const uint32_t a = j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
            idx.insert(idx.end(), {a, c, d, a, d, b});
        }
    g.addTriangles(v, idx, nav::kWalkable);
    // The fixed seed gives the same buildings on each call, so the building and the cache
    // benchmark work on equal input.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> size(12, 24), tall(6, 15);
    // 21 rows of 27 make 567 buildings. Sides of 12 to 24 m at 40 m centres leave streets 16 to 28
    // m wide.
    for (float z = z0 + 30; z < z0 + nz * cell - 30; z += 40)
        for (float x = x0 + 30; x < x0 + nx * cell - 30; x += 40)
        {
            const Vector3 s(size(rng), tall(rng), size(rng));
            const float y = height(x, z);
            // The box's base sits 1 m under the ground height at its centre. The ground falls by
            // at most about 0.6 m within a 12 m half side, so no edge hangs in the air.
            g.addBox(engine::Matrix4(1.0f), Vector3(x, y + s.y * 0.5f - 1.0f, z), s, nav::kNotWalkable);
        }
    return g;
}

std::string FreshDir(const char* name)
{
    // The process id keeps runs at the same time out of each other's directories, and emptying the
    // directory first means nothing is left there from an earlier call.
    auto dir = std::filesystem::temp_directory_path() / ("kelmirad-bench-" + std::to_string(getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void NavMeshBuildTown(benchmark::State& state)
{
    engine::Debug::SetEcho(false);
    const nav::NavMeshGeometry g = Town();
    nav::NavMesh mesh;
    for (auto _ : state)
    {
        mesh.build(g, nav::NavMeshSettings{});
        benchmark::DoNotOptimize(mesh.polygonCount());
    }
    state.counters["tiles"] = mesh.tileCount();
    state.counters["polygons"] = mesh.polygonCount();
    state.counters["triangles"] = static_cast<double>(g.triangleCount());
}

void NavMeshLoadTownFromCache(benchmark::State& state)
{
    engine::Debug::SetEcho(false);
    const nav::NavMeshGeometry g = Town();
    const std::string dir = FreshDir("navcache");
    nav::NavMesh mesh;
    mesh.build(g, nav::NavMeshSettings{}, dir); // fills the cache
    for (auto _ : state)
    {
        mesh.build(g, nav::NavMeshSettings{}, dir); // hashes the input, then reads the file
        // Without this check a rebuild would pass unnoticed and be reported as the time of a cache
        // read.
        if (mesh.source() != nav::NavBuildSource::Cache) state.SkipWithError("the cache was not used");
    }
    state.counters["polygons"] = mesh.polygonCount();
}

// A 200 m square with rows of buildings; agents cross it end to end.
void Square(engine::Scene&) {}

nav::NavMeshGeometry SquareGeometry()
{
    nav::NavMeshGeometry g;
    g.addQuad({-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}, {100, 0, -100}, nav::kWalkable);
    // Six rows of six boxes stand at -80, -48 and so on up to 80, with 22 m between them and 15 m
    // free along the rim.
    for (float z = -80; z <= 80; z += 32)
        for (float x = -80; x <= 80; x += 32)
            g.addBox(engine::Matrix4(1.0f), Vector3(x, 2, z), Vector3(10, 4, 10), nav::kNotWalkable);
    return g;
}

constexpr int kAgents = 100;
constexpr float kDt = 1.0f / 60.0f;
// At 1.5 m/s an agent covers at most 37.5 m in that time, while even the shortest straight line
// from a start to its goal is about 200 m.
constexpr int kSteps = 1500; // 25 s of walking: nobody arrives

Vector3 Start(int i)
{
    // Ten agents to a row, with i % 3 pushing some forward by up to 1 m to break up the lines:
    // agent 47 starts at x = -81, z = -86.
    return Vector3(-95.0f + (i % 10) * 2.0f, 0, -95.0f + (i / 10) * 2.0f + (i % 3) * 0.5f);
}
Vector3 Goal(int i)
{
    return Vector3(95.0f - (i % 10) * 3.0f, 0, 95.0f - (i / 10) * 3.0f);
}

void StartApp()
{
    engine::Application::Start(engine::AppConfig::Headless(FreshDir("crowd"), 0));
    engine::Application::RegisterScene(0, Square);
    engine::Application::LoadSceneNow(0);
}

void CrowdOf100ThroughNavigation(benchmark::State& state)
{
    StartApp();
    engine::Scene& s = *engine::Application::activeScene();
    auto& navigation = s.system<nav::Navigation>();
    // The registered scene is empty, so the walkable ground comes from this geometry alone.
    navigation.build(SquareGeometry());
    std::vector<nav::NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i)
    {
        auto* o = s.createObject("Walker");
        o->transform().setPosition(Start(i));
        auto* a = o->addComponent<nav::NavMeshAgent>();
        a->setSpeed(1.5f);
        agents.push_back(a);
    }
    navigation.animate(kDt); // joins the crowd
    // Destinations are given only after the step above has put the agents into the crowd.
    for (int i = 0; i < kAgents; ++i)
        agents[i]->setDestination(Goal(i));
    for (auto _ : state)
        navigation.animate(kDt);
    engine::Application::Shutdown();
}

void CrowdOf100Bare(benchmark::State& state)
{
    StartApp();
    engine::Scene& s = *engine::Application::activeScene();
    auto& navigation = s.system<nav::Navigation>();
    navigation.build(SquareGeometry());
    dtNavMesh* mesh = navigation.mesh().detourMesh();
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(64 * 2, 2.0f, mesh); // the same capacity the scene's crowd grows to for 100
    // Slot 0 is copied, changed in four fields and written back, so the rest keeps Detour's
    // defaults. The agents use this slot because their zeroed parameters leave
    // obstacleAvoidanceType at 0.
    dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
    p.velBias = 0.5f;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &p);
    const dtNavMeshQuery* q = crowd->getNavMeshQuery();
    dtQueryFilter filter;
    for (int i = 0; i < kAgents; ++i)
    {
        dtCrowdAgentParams ap{};
        ap.radius = 0.3f;
        ap.height = 1.8f;
        ap.maxAcceleration = 8.0f;
        ap.maxSpeed = 1.5f;
        ap.collisionQueryRange = ap.radius * 12.0f;
        ap.pathOptimizationRange = ap.radius * 30.0f;
        ap.separationWeight = 2.0f;
        ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        const Vector3 at = Start(i);
        // Detour reads three floats from &at.x, so Vector3 must hold x, y and z side by side. A
        // full crowd would return -1; 100 agents fit in the 128 places.
        const int idx = crowd->addAgent(&at.x, &ap);
        const Vector3 goal = Goal(i);
        const float ext[3] = {4, 8, 4};
        dtPolyRef ref = 0;
        float nearest[3];
        // A move target is a polygon and a point on it, not a bare position, so the goal is first
        // looked up within 4 m sideways and 8 m up or down.
        q->findNearestPoly(&goal.x, ext, &filter, &ref, nearest);
        crowd->requestMoveTarget(idx, ref, nearest);
    }
    // One untimed step, to match the joining step of the other benchmark.
    crowd->update(kDt, nullptr);
    for (auto _ : state)
        crowd->update(kDt, nullptr);
    // The crowd works on the navigation's own mesh, so it goes before the application that holds
    // that mesh.
    dtFreeCrowd(crowd);
    engine::Application::Shutdown();
}

} // namespace

BENCHMARK(NavMeshBuildTown)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(NavMeshLoadTownFromCache)->Unit(benchmark::kMillisecond)->Iterations(5);
// The fixed count makes both crowds walk the same stretch, and each repetition runs the function
// again from the start positions.
BENCHMARK(CrowdOf100ThroughNavigation)->Unit(benchmark::kMicrosecond)->Iterations(kSteps)->Repetitions(3);
BENCHMARK(CrowdOf100Bare)->Unit(benchmark::kMicrosecond)->Iterations(kSteps)->Repetitions(3);
KEL_BENCHMARK_MAIN()
