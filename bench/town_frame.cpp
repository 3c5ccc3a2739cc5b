// One headless frame of the town as it plays: the town built and wired as the game does it, the
// kit's spawner keeping its pedestrians and its traffic cars (with their drivers) around the
// player, every pickup, and the player driving the car along a scripted weave through the streets.
// Beside it, in the same run, the libraries alone doing the same work: a bare Bullet world holding
// copies of the same bodies (same shapes, masses, poses), the same cars on their wheels under
// Bullet's own raycast vehicle and ray caster, and the same ray and sphere casts the game asked
// for, asked with Bullet's own callbacks; and a bare DetourCrowd with the same agents on the same
// mesh. The counter "ratio" is the game's frame over that bare frame: what the engine, the game's
// behaviour and the glue between them cost on top of the libraries.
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
#include "platform/physics/Layers.h"
#include "platform/physics/World.h"

#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCrowd.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace
{

using bench_support::BareCrowd;
using bench_support::HeadlessApp;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// One timed frame of the game, out of line so that a profiler can tell it from the warm-up.
[[gnu::noinline]] void GameFrame()
{
    engine::Application::Frame(engine::Application::kHeadlessFrameTime);
}

// The player's hands on the wheel: a steady throttle and a slow weave left and right.
void Drive(double t)
{
    GameControl::accelFwd = 0.35f;
    GameControl::steerAmount = 0.4f * static_cast<float>(std::sin(t * 0.5));
}

struct PlayedTown
{
    HeadlessApp app{"bench-town-frame"};
    kit::TrafficManager* traffic = nullptr;
    double t = 0.0;

    PlayedTown()
    {
        engine::Application::RegisterScene(2,
                                           [](engine::Scene& s)
                                           {
                                               const town::TownBuildReport r = town::BuildTownScene(s);
                                               town::WireTown(s, r);
                                           });
        engine::Application::LoadSceneNow(2);
        auto* spawner = app.scene().findObjectOfType<kit::TrafficSpawner>();
        traffic = kit::TrafficManager::instance();
        const int people = spawner ? spawner->humanCount : 0;
        const int cars = spawner ? spawner->carCount : 0;
        if (spawner) spawner->maxPerCheck = 8; // fills the town in a few seconds, out of sight as always
        frames(60);
        if (GameControl* gc = GameControl::manager.get()) gc->GetInVehicle();
        for (int i = 0;
             i < 60 * 60 && traffic && (traffic->liveHumans() < people || traffic->liveCars() < cars); ++i)
            frames(1);
        if (spawner) spawner->maxPerCheck = 2;
        frames(180); // paths found, cars on their wheels, the player seated and moving
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            Drive(t);
            t += engine::Application::kHeadlessFrameTime;
            engine::Application::Frame(engine::Application::kHeadlessFrameTime);
        }
    }
};

// The pairs a bare Bullet world is told to skip, as any Bullet program would: layers that do not
// meet (each object's layer is its group, the layers it meets its mask), and pairs where nothing
// moves under the solver: two still or kinematic objects never touch, and a trigger only
// notices what moves.
struct BareFilter : btOverlapFilterCallback
{
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const bool da = !a->isStaticOrKinematicObject(), db = !b->isStaticOrKinematicObject();
        if (da || db) return true;
        const bool ta = !a->hasContactResponse(), tb = !b->hasContactResponse();
        return (ta && b->isKinematicObject()) || (tb && a->isKinematicObject());
    }
};

// A Bullet world of its own with copies of the game world's objects as they stand now, and the
// cars rebuilt as Bullet's raycast vehicles with the same wheels and the same engine, brake and
// steering the game last gave them.
struct BareBullet
{
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    BareFilter filter;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btDefaultVehicleRaycaster>> casters;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    int wheels = 0;

    explicit BareBullet(physics::WorldImpl& game)
    {
        world.setGravity(game.world->getGravity());
        world.setForceUpdateAllAabbs(false); // still objects keep their bounds
        world.getPairCache()->setOverlapFilterCallback(&filter);
        std::unordered_map<const btCollisionObject*, btRigidBody*> copies;
        btCollisionObjectArray& all = game.world->getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i)
        {
            const btCollisionObject* o = all[i];
            // the layer matrix as a bare Bullet user states it: a group and a mask per object
            const physics::Body* owner = physics::BodyOf(o);
            const int layer = owner ? owner->layer() : 0;
            const int group = static_cast<int>(1u << layer);
            const int mask = static_cast<int>(physics::Layers::collisionMask(layer));
            if (const btRigidBody* rb = btRigidBody::upcast(o))
            {
                const float mass = rb->getInvMass() > 0 ? 1.0f / rb->getInvMass() : 0.0f;
                btVector3 inertia(0, 0, 0);
                if (mass > 0) rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
                btRigidBody::btRigidBodyConstructionInfo info(
                    mass, nullptr, const_cast<btCollisionShape*>(rb->getCollisionShape()), inertia);
                info.m_startWorldTransform = rb->getWorldTransform();
                info.m_linearDamping = rb->getLinearDamping();
                info.m_angularDamping = rb->getAngularDamping();
                info.m_friction = rb->getFriction();
                auto body = std::make_unique<btRigidBody>(info);
                body->setCollisionFlags(rb->getCollisionFlags());
                body->setLinearVelocity(rb->getLinearVelocity());
                body->setAngularVelocity(rb->getAngularVelocity());
                body->forceActivationState(rb->getActivationState());
                world.addRigidBody(body.get(), group, mask);
                copies[o] = body.get();
                objects.push_back(std::move(body));
            }
            else
            {
                auto plain = std::make_unique<btCollisionObject>();
                plain->setCollisionShape(const_cast<btCollisionShape*>(o->getCollisionShape()));
                plain->setWorldTransform(o->getWorldTransform());
                plain->setCollisionFlags(o->getCollisionFlags());
                plain->forceActivationState(o->getActivationState());
                world.addCollisionObject(plain.get(), group, mask);
                objects.push_back(std::move(plain));
            }
        }
        for (const auto& v : game.vehicles)
        {
            if (!v->vehicle) continue;
            const btRaycastVehicle& gv = *v->vehicle;
            auto it = copies.find(gv.getRigidBody());
            if (it == copies.end()) continue;
            casters.push_back(std::make_unique<btDefaultVehicleRaycaster>(&world));
            btRaycastVehicle::btVehicleTuning tuning;
            auto bare = std::make_unique<btRaycastVehicle>(tuning, it->second, casters.back().get());
            bare->setCoordinateSystem(gv.getRightAxis(), gv.getUpAxis(), gv.getForwardAxis());
            for (int w = 0; w < gv.getNumWheels(); ++w)
            {
                const btWheelInfo& g = gv.getWheelInfo(w);
                btWheelInfo& b =
                    bare->addWheel(g.m_chassisConnectionPointCS, g.m_wheelDirectionCS, g.m_wheelAxleCS,
                                   g.m_suspensionRestLength1, g.m_wheelsRadius, tuning, g.m_bIsFrontWheel);
                b.m_maxSuspensionTravelCm = g.m_maxSuspensionTravelCm;
                b.m_maxSuspensionForce = g.m_maxSuspensionForce;
                b.m_suspensionStiffness = g.m_suspensionStiffness;
                b.m_wheelsDampingCompression = g.m_wheelsDampingCompression;
                b.m_wheelsDampingRelaxation = g.m_wheelsDampingRelaxation;
                b.m_frictionSlip = g.m_frictionSlip;
                b.m_rollInfluence = g.m_rollInfluence;
                bare->setSteeringValue(g.m_steering, w);
                bare->applyEngineForce(g.m_engineForce, w);
                bare->setBrake(g.m_brake, w);
                ++wheels;
            }
            world.addAction(bare.get()); // Bullet's own way: stepped with the world
            vehicles.push_back(std::move(bare));
        }
    }
    ~BareBullet()
    {
        for (auto& v : vehicles)
            world.removeAction(v.get());
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }

    // The game's casts, asked with Bullet's closest-hit callbacks told the same as the game's:
    // only objects on the layers asked for, triggers only when asked, and for a sphere nothing it
    // overlaps where it starts (a car scanning ahead starts inside its own body; stopping there
    // would answer a cheaper question than the game asks).
    static bool Sees(const btBroadphaseProxy* p, const physics::CastRecord& c)
    {
        const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        return (static_cast<uint32_t>(p->m_collisionFilterGroup) & c.layerMask) &&
               (c.triggers || o->hasContactResponse());
    }
    void cast(const physics::CastRecord& c)
    {
        const btVector3 from = physics::ToBt(c.from), to = physics::ToBt(c.to);
        if (c.radius <= 0.0f)
        {
            struct Ray : btCollisionWorld::ClosestRayResultCallback
            {
                Ray(const btVector3& a, const btVector3& b, const physics::CastRecord& r)
                    : ClosestRayResultCallback(a, b), record(r)
                {
                }
                bool needsCollision(btBroadphaseProxy* p) const override { return Sees(p, record); }
                const physics::CastRecord& record;
            } cb(from, to, c);
            world.rayTest(from, to, cb);
            benchmark::DoNotOptimize(cb.m_closestHitFraction);
        }
        else
        {
            struct Sweep : btCollisionWorld::ClosestConvexResultCallback
            {
                Sweep(const btVector3& a, const btVector3& b, const physics::CastRecord& r)
                    : ClosestConvexResultCallback(a, b), record(r)
                {
                }
                bool needsCollision(btBroadphaseProxy* p) const override { return Sees(p, record); }
                btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override
                {
                    if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
                    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
                }
                const physics::CastRecord& record;
            } cb(from, to, c);
            btSphereShape sphere(c.radius);
            world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), cb);
            benchmark::DoNotOptimize(cb.m_closestHitFraction);
        }
    }
};

// The bare world's physics step and crowd update, out of line like GameFrame.
[[gnu::noinline]] void BareStep(BareBullet& bullet)
{
    bullet.world.stepSimulation(0.02f, 0);
}

[[gnu::noinline]] void BareCrowdUpdate(BareCrowd& crowd)
{
    crowd.crowd->update(engine::Application::kHeadlessFrameTime, nullptr);
}

// The game's casts again, out of line like GameFrame.
[[gnu::noinline]] void BareCasts(BareBullet& bullet, const std::vector<physics::CastRecord>& casts)
{
    for (const physics::CastRecord& c : casts)
        bullet.cast(c);
}

void BM_TownFrame(benchmark::State& state)
{
    PlayedTown town;
    engine::Scene& s = town.app.scene();
    physics::World& physicsWorld = s.system<physics::World>();
    std::vector<physics::CastRecord> casts;
    casts.reserve(1 << 16);
    physicsWorld.recordCasts(&casts);
    double frameMs = 0;
    long frames = 0;
    for (auto _ : state)
    {
        Drive(town.t);
        town.t += engine::Application::kHeadlessFrameTime;
        const auto t0 = Clock::now();
        GameFrame();
        frameMs += Ms(t0);
        ++frames;
    }
    physicsWorld.recordCasts(nullptr);

    // the same bodies, wheels, casts and agents, done by the libraries alone
    BareBullet bullet(physicsWorld.impl());
    nav::Navigation& navigation = s.system<nav::Navigation>();
    BareCrowd crowd(navigation);
    const int steps = 300;
    double stepMs = 0, crowdMs = 0, castMs = 0;
    for (int i = 0; i < steps; ++i)
    {
        auto t0 = Clock::now();
        BareStep(bullet);
        stepMs += Ms(t0);
        t0 = Clock::now();
        BareCrowdUpdate(crowd);
        crowdMs += Ms(t0);
    }
    const auto c0 = Clock::now();
    BareCasts(bullet, casts);
    castMs = Ms(c0);

    const double f = static_cast<double>(std::max(1L, frames));
    // a 60 fps frame has 5/6 of a 50 Hz physics step on average
    const double bareStep = stepMs / steps * (50.0 / 60.0);
    const double bareCasts = castMs / f;
    const double bareCrowd = crowdMs / steps;
    const double bare = bareStep + bareCasts + bareCrowd;
    state.counters["frame_ms"] = frameMs / f;
    state.counters["bare_ms"] = bare;
    state.counters["bare_step_ms"] = bareStep;
    state.counters["bare_casts_ms"] = bareCasts;
    state.counters["bare_crowd_ms"] = bareCrowd;
    state.counters["ratio"] = frameMs / f / bare;
    state.counters["casts_per_frame"] = static_cast<double>(casts.size()) / f;
    state.counters["wheels"] = bullet.wheels;
    state.counters["bodies"] = physicsWorld.bodyCount();
    state.counters["statics"] = physicsWorld.staticCount();
    state.counters["agents"] = navigation.agentCount();
    state.counters["pedestrians"] = town.traffic ? town.traffic->liveHumans() : 0;
    state.counters["traffic_cars"] = town.traffic ? town.traffic->liveCars() : 0;
    state.counters["driving"] = GameControl::driving ? 1 : 0;
    state.counters["objects"] = static_cast<double>(s.objectCount());
}
// scripts/frame-instructions counts these 600 frames and the 300 bare steps above.
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

BENCHMARK_MAIN();
