/*
 * Tops up and thins out traffic in a routine that runs one step per checkInterval. Each step
 * removes the spawner's own distant, unseen objects, then adds a few cars and walkers until the
 * traffic manager's counts reach the wanted numbers. Those counts cover everything registered
 * there, so cars registered by other code use up places too, whereas removal touches only what is
 * in cars_ and humans_. A spawn picks random places in the distance band and takes the first that
 * is unseen and has room.
 */
#include "platform/kit/TrafficSpawner.h"

#include "platform/kit/CarController.h"
#include "platform/kit/TrafficDriver.h"
#include "platform/kit/TrafficManager.h"
#include "platform/kit/WaypointGraph.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Queries.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace kit
{
namespace
{
// Unlike the counting methods below, this one prunes the list itself, so what remains can be
// dereferenced.
int Live(std::vector<engine::Ref<engine::GameObject>>& list)
{
    std::erase_if(list, [](const auto& r) { return !r || r->destroyed(); });
    return static_cast<int>(list.size());
}

// The sphere's lowest point is 0.3 m above p, which keeps level ground out of the test: a radius
// of 2.6 covers 0.3 to 5.5 m up.
bool Clear(const engine::Vector3& p, float radius)
{
    // nothing solid but the ground there: no car on top of another, no one inside a wall
    for (physics::Collider* c :
         physics::OverlapSphere(p + engine::Vector3(0, radius + 0.3f, 0), radius,
                                physics::Layers::kDefaultRaycast, physics::QueryTriggers::Ignore))
        if (c) return false;
    return true;
}
} // namespace

// Tests a box reaching radius to each side of p, so it can report a place as seen when only the
// space around it is in view.
bool PointSeenByAnyCamera(const engine::Vector3& p, float radius)
{
    render::Bounds b{p - engine::Vector3(radius), p + engine::Vector3(radius)};
    for (render::Camera* cam : render::Camera::allCameras())
        if (cam->isVisible(b, 0)) return true;
    return false;
}

bool SeenByAnyCamera(engine::GameObject& o)
{
    for (render::MeshRenderer* r : o.getComponentsInChildren<render::MeshRenderer>())
        if (r->enabled() && render::isVisibleToAnyCamera(*r)) return true;
    return false;
}

int TrafficSpawner::spawnedCars() const
{
    return static_cast<int>(
        std::count_if(cars_.begin(), cars_.end(), [](const auto& r) { return r && !r->destroyed(); }));
}

int TrafficSpawner::spawnedHumans() const
{
    return static_cast<int>(
        std::count_if(humans_.begin(), humans_.end(), [](const auto& r) { return r && !r->destroyed(); }));
}

void TrafficSpawner::Awake()
{
    Expose("Keep_cars", &TrafficSpawner::Keep_cars);
}

// Counts only this spawner's cars, though step later compares the same carCount with the manager's
// total. Dead entries go first, so each one taken from the back is a live car.
void TrafficSpawner::Keep_cars(int n)
{
    carCount = std::max(0, n);
    Live(cars_);
    while (static_cast<int>(cars_.size()) > carCount)
    {
        engine::Destroy(cars_.back().get());
        cars_.pop_back();
    }
}

void TrafficSpawner::Start()
{
    StartRoutine("Keep_traffic", Keep_traffic());
}

engine::Routine TrafficSpawner::Keep_traffic()
{
    for (;;)
    {
        // The wait comes before the first step, so the streets start empty. The floor of 0.1 s
        // keeps a zero or negative interval from running a check every frame.
        co_await engine::WaitSeconds{std::max(0.1f, checkInterval)};
        step();
    }
}

void TrafficSpawner::step()
{
    TrafficManager* tm = TrafficManager::instance();
    if (!tm || !tm->player) return;
    const engine::Vector3 player = tm->player->transform().position();
    despawn(player);
    Live(cars_);
    Live(humans_);
    // A failed spawn ends the loop until the next check, because another try now would search the
    // same places again.
    for (int i = 0; i < maxPerCheck && tm->liveCars() < carCount && !carTemplates.empty(); ++i)
        if (!spawnCar(player)) break;
    for (int i = 0; i < maxPerCheck && tm->liveHumans() < humanCount && !humanTemplates.empty(); ++i)
        if (!spawnHuman(player)) break;
}

bool TrafficSpawner::spawnCar(const engine::Vector3& player)
{
    TrafficManager* tm = TrafficManager::instance();
    const WaypointGraph* g = tm ? tm->graph.get() : nullptr;
    if (!g || g->size() == 0) return false;
    std::vector<int> candidates;
    for (int i = 0; i < g->size(); ++i)
    {
        const float d = engine::Distance(g->node(i).position, player);
        // Nodes with no way on are left out: the new car takes its heading from the first link,
        // and its driver needs a road to follow.
        if (d >= spawnMin && d <= spawnMax && !g->node(i).next.empty()) candidates.push_back(i);
    }
    // a few random tries: out of sight and with room to stand
    for (int attempt = 0; attempt < 6 && !candidates.empty(); ++attempt)
    {
        const int k = engine::Random::Range(0, static_cast<int>(candidates.size()));
        const int node = candidates[k];
        // Each node is tried once at most, so the six tries go to different places.
        candidates.erase(candidates.begin() + k);
        const engine::Vector3 p = g->node(node).position;
        if (PointSeenByAnyCamera(p + engine::Vector3(0, 1, 0), 3.0f) || !Clear(p, 2.6f)) continue;
        const engine::Vector3 ahead = g->node(g->node(node).next.front()).position;
        const engine::Vector3 dir{ahead.x - p.x, 0.0f, ahead.z - p.z};
        const engine::Quaternion rot =
            engine::LookRotation(engine::Magnitude(dir) > 1e-3f ? dir : engine::Vector3(0, 0, 1));
        const engine::Template& t =
            carTemplates[engine::Random::Range(0, static_cast<int>(carTemplates.size()))];
        engine::GameObject* car = engine::Instantiate(t, p + engine::Vector3(0, 0.15f, 0), rot);
        if (!car) return false;
        if (car->getComponent<CarController>() && !car->getComponent<TrafficDriver>())
            car->addComponent<TrafficDriver>();
        cars_.emplace_back(car);
        tm->registerCar(car);
        return true;
    }
    return false;
}

bool TrafficSpawner::spawnHuman(const engine::Vector3& player)
{
    TrafficManager* tm = TrafficManager::instance();
    std::vector<engine::Vector3> points = humanSpawnPoints;
    if (points.empty())
        if (const WaypointGraph* g = tm ? tm->graph.get() : nullptr)
            for (int i = 0; i < g->size(); ++i)
                for (int n : g->node(i).next)
                {
                    // the pavement lies to the right of the lane, past its kerb
                    const engine::Vector3 a = g->node(i).position, b = g->node(n).position;
                    const engine::Vector3 along{b.x - a.x, 0.0f, b.z - a.z};
                    if (engine::Magnitude(along) < 1e-3f) continue;
                    // A quarter turn clockwise seen from above: a lane along +z has its right side
                    // at +x.
                    const engine::Vector3 right =
                        engine::Normalized(engine::Vector3(along.z, 0.0f, -along.x));
                    // Measured from the middle of the lane stretch: with a lane width of 3 the
                    // point lies 3.6 m to the right. A road with lanes both ways gets points on
                    // both sides.
                    points.push_back((a + b) * 0.5f + right * (g->laneWidth * 1.2f));
                }
    std::vector<engine::Vector3> candidates;
    for (const engine::Vector3& p : points)
    {
        const float d = engine::Distance(p, player);
        if (d >= spawnMin && d <= spawnMax) candidates.push_back(p);
    }
    for (int attempt = 0; attempt < 6 && !candidates.empty(); ++attempt)
    {
        const int k = engine::Random::Range(0, static_cast<int>(candidates.size()));
        engine::Vector3 p = candidates[k];
        candidates.erase(candidates.begin() + k);
        // placeHuman may move p, so it has to run before the sight and room tests, which must
        // judge the final place. The distance band was checked on the point before it moved.
        if (placeHuman && !placeHuman(p)) continue;
        if (PointSeenByAnyCamera(p + engine::Vector3(0, 1, 0), 1.0f) || !Clear(p, 0.45f)) continue;
        const engine::Template& t =
            humanTemplates[engine::Random::Range(0, static_cast<int>(humanTemplates.size()))];
        const engine::Quaternion rot = engine::Euler(0.0f, engine::Random::Range(0.0f, 360.0f), 0.0f);
        engine::GameObject* h = engine::Instantiate(t, p, rot);
        if (!h) return false;
        humans_.emplace_back(h);
        tm->registerHuman(h);
        return true;
    }
    return false;
}

// despawnDistance should stay above spawnMax, or new arrivals could be removed at the next check;
// the defaults leave 60 m between them. Distance is tested first, which spares nearby objects the
// walk through their renderers.
void TrafficSpawner::despawn(const engine::Vector3& player)
{
    auto thin = [&](std::vector<engine::Ref<engine::GameObject>>& list)
    {
        for (auto& r : list)
            if (r && !r->destroyed() &&
                engine::Distance(r->transform().position(), player) > despawnDistance && !SeenByAnyCamera(*r))
                engine::Destroy(r.get());
        Live(list);
    };
    thin(cars_);
    thin(humans_);
}

} // namespace kit
