// One headless frame of the populated town: 40 walkers on the pedestrians' mesh, 12 traffic cars
// driving their lanes, a pickup at every coin point plus the drops and packs. The pedestrian and
// traffic templates are being made elsewhere, so the walkers here are capsules with navigation
// agents and the cars are the kit's standard car under its own AI input: the same physics and
// crowd work, without the game's behaviour components. The physics step and the crowd step are
// timed on their own too; their shares of a frame are in the counters.
#include "scenes/town/TownData.h"
#include "scenes/town/TownGround.h"
#include "scenes/town/TownScene.h"
#include "support/HeadlessApp.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/kit/CarBuilder.h"
#include "platform/kit/CarController.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/World.h"
#include "platform/render/MeshRenderer.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{

using bench_support::HeadlessApp;
using engine::Vector3;

// Walks to a random pavement point, then picks another.
class Walker : public engine::Component
{
public:
    std::vector<Vector3> goals;
    void Update() override
    {
        auto* a = gameObject().getComponent<nav::NavMeshAgent>();
        if (!a || goals.empty()) return;
        if (!a->hasPath() || (!a->pathPending() && a->remainingDistance() < 1.0f))
            a->setDestination(
                goals[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(goals.size())))]);
    }
};

class Cruise : public engine::Component
{
public:
    void FixedUpdate() override
    {
        if (auto* c = gameObject().getComponent<kit::CarController>()) c->setAiInput(0.35f, 0.0f);
    }
};

void Populate(engine::Scene& s)
{
    town::BuildTown(s);
    const town::TownData& t = town::Town();
    const town::StreetPlan plan = town::PlanStreets(t);
    std::vector<Vector3> goals;
    for (const town::Strip& p : plan.pavements)
        goals.push_back({p.rect.center().x, 20.15f, p.rect.center().y});
    auto body = render::Mesh::Capsule(0.3f, 1.75f, 10, {0.3f, 0.4f, 0.7f, 1});
    auto look = render::Material::Create("walker", {1, 1, 1, 1});
    for (int i = 0; i < 40; ++i)
    {
        const Vector3 at = goals[(i * 7) % goals.size()];
        auto* o = s.createObject("Walker");
        o->setTag("Human");
        o->transform().setPosition(at);
        o->addComponent<render::MeshRenderer>(body, look);
        auto* col = o->addComponent<physics::CapsuleCollider>();
        col->setHeight(1.75f);
        col->setRadius(0.3f);
        col->setCenter({0, 0.9f, 0});
        auto* rb = o->addComponent<physics::Rigidbody>();
        rb->setKinematic(true);
        o->addComponent<nav::NavMeshAgent>()->setSpeed(1.4f);
        o->addComponent<Walker>()->goals = goals;
    }
    // traffic on the long roads' right-hand lanes
    int n = 0;
    for (const town::Road& r : t.roads)
        for (float f : {0.3f, 0.7f})
        {
            if (n >= 12) break;
            const float along = r.from + (r.to - r.from) * f;
            const Vector3 at =
                r.alongX ? Vector3(along, 20.5f, r.at - 2.5f) : Vector3(r.at + 2.5f, 20.5f, along);
            kit::CarSpec spec;
            spec.name = "Traffic_car";
            spec.engineSound = false;
            auto* car = kit::BuildCar(s, spec);
            car->transform().setPosition(at);
            car->transform().setRotation(engine::Euler(0, r.alongX ? 90.0f : 0.0f, 0));
            car->setTag("Vehicle");
            if (auto* c = car->getComponent<kit::CarController>()) c->setDriver(kit::Driver::Ai);
            car->addComponent<Cruise>();
            ++n;
        }
    // a pickup at every coin point: a spinning coin with its trigger
    auto coin = render::Mesh::Cylinder(0.45f, 0.08f, 16, {1.0f, 0.8f, 0.2f, 1});
    for (const Vector3& p : t.coins)
    {
        auto* o = s.createObject("Pickup");
        o->transform().setPosition(p);
        o->addComponent<render::MeshRenderer>(coin, look);
        auto* tr = o->addComponent<physics::SphereCollider>();
        tr->setRadius(1.0f);
        tr->setTrigger(true);
    }
}

struct Populated
{
    HeadlessApp app{"bench-town-frame"};
    Populated()
    {
        engine::Application::RegisterScene(2, Populate);
        engine::Application::LoadSceneNow(2);
        app.frames(120); // agents find their paths, cars settle on their wheels
    }
};

void BM_TownFrame(benchmark::State& state)
{
    Populated town;
    engine::Scene& s = town.app.scene();
    double physicsMs = 0, crowdMs = 0;
    int samples = 0;
    for (auto _ : state)
        engine::Application::Frame(engine::Application::kHeadlessFrameTime);
    // the two systems timed alone, over as many steps as the frames above needed
    for (int i = 0; i < 120; ++i, ++samples)
    {
        auto t0 = std::chrono::steady_clock::now();
        s.system<physics::World>().fixedStep(0.02f);
        auto t1 = std::chrono::steady_clock::now();
        s.system<nav::Navigation>().animate(engine::Application::kHeadlessFrameTime);
        auto t2 = std::chrono::steady_clock::now();
        physicsMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        crowdMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    // a 60 fps frame has 5/6 of a 50 Hz physics step on average
    state.counters["physics_ms_per_frame"] = physicsMs / samples * (50.0 / 60.0);
    state.counters["crowd_ms_per_frame"] = crowdMs / samples;
    state.counters["agents"] = s.system<nav::Navigation>().agentCount();
    state.counters["bodies"] = s.system<physics::World>().bodyCount();
    state.counters["objects"] = static_cast<double>(s.objectCount());
}
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
