// One headless frame of the town as it plays: the town built and wired as the game does it, the
// kit's spawner keeping its pedestrians and its traffic cars (with their drivers) around the
// player, every pickup, and the player driving the car along a scripted weave through the streets.
// Beside it, in the same run, the libraries alone doing the same work: a bare Bullet world holding
// copies of the same bodies (same shapes, masses, poses), the same cars on their wheels under
// Bullet's own raycast vehicle and ray caster, and the same ray and sphere casts the game asked
// for, asked with Bullet's own callbacks of that world with its bodies where the game's stood when
// they were cast; and a bare DetourCrowd with the same agents on the same
// mesh. The counter "ratio" is the game's frame over that bare frame: what the engine, the game's
// behaviour and the glue between them cost on top of the libraries.
#include "scenes/town/TownScene.h"
#include "scenes/town/TownWiring.h"
#include "support/BareCrowd.h"
#include "support/HeadlessApp.h"

#include "player/GameControl.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/kit/TrafficManager.h"
#include "platform/kit/TrafficSpawner.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Internal.h"
#include "platform/physics/Layers.h"
#include "platform/physics/World.h"

#include "support/BenchMain.h"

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

// One timed frame of the game, out of line so that a profiler can tell it from the warm-up (the
// clobber after the call keeps it a frame of its own on the stack, not a jump).
[[gnu::noinline]] void GameFrame()
{
    engine::Application::Frame(engine::Application::kHeadlessFrameTime);
    benchmark::ClobberMemory();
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

// A Bullet world of its own with copies of the game world's objects. While the game plays it
// keeps the same objects (look) and notes, frame by frame, where the moving ones stood (note);
// afterwards each frame's casts are asked of it with its objects put back where the game's stood
// in that frame (replay). At the end the cars are rebuilt as Bullet's raycast vehicles with the
// same wheels and the same engine, brake and steering the game last gave them.
struct BareBullet
{
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    BareFilter filter;
    struct Copy
    {
        std::unique_ptr<btCollisionObject> object;
        const btCollisionShape* shape = nullptr; // the game's shape it was made with
        long seen = 0;                           // the last look that found its original
    };
    std::unordered_map<const btCollisionObject*, Copy> copies; // by the game's object
    std::vector<std::unique_ptr<btCollisionObject>> gone;      // out of the world, still noted
    std::vector<const btCollisionObject*> order; // the game's objects at the last full look
    std::vector<std::pair<const btCollisionObject*, btCollisionObject*>> movers; // and their copies
    struct Pose
    {
        btCollisionObject* copy;
        btTransform transform;
        btVector3 linear, angular;
        int flags, activation;
    };
    std::vector<Pose> poses;         // every frame's, one after another
    std::vector<size_t> framePoses;  // where each frame's poses end
    std::vector<std::unique_ptr<btDefaultVehicleRaycaster>> casters;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    int wheels = 0;
    long looks = 0;

    explicit BareBullet(physics::WorldImpl& game)
    {
        world.setGravity(game.world->getGravity());
        world.setForceUpdateAllAabbs(false); // still objects keep their bounds
        world.getPairCache()->setOverlapFilterCallback(&filter);
        lookAll(game);
    }
    ~BareBullet()
    {
        for (auto& v : vehicles)
            world.removeAction(v.get());
        for (auto& [original, copy] : copies)
            world.removeCollisionObject(copy.object.get());
    }

    // Before a game frame: the same objects as the game's, and the poses of the moving ones noted.
    // A copy shares its original's shape, so copies of gone ones leave the world here, before
    // anything looks at them again. The town's thousands of statics are looked over only when the
    // game's list of objects changed, and once a second for the still ones that move (the train).
    void note(physics::WorldImpl& game)
    {
        ++looks;
        const btCollisionObjectArray& all = game.world->getCollisionObjectArray();
        bool same = all.size() == static_cast<int>(order.size());
        for (int i = 0; same && i < all.size(); ++i)
            same = all[i] == order[i];
        if (!same || looks % 60 == 0) lookAll(game);
        for (const auto& [o, c] : movers)
        {
            const btRigidBody* rb = btRigidBody::upcast(o);
            poses.push_back({c, o->getWorldTransform(), rb ? rb->getLinearVelocity() : btVector3(0, 0, 0),
                             rb ? rb->getAngularVelocity() : btVector3(0, 0, 0), o->getCollisionFlags(),
                             o->getActivationState()});
        }
        framePoses.push_back(poses.size());
    }

    // The moving objects put where the game's stood at note f. For the casts their bounds follow
    // at once. Before a step (bounds false) the bodies' bounds are left to the step, which moves
    // them in its broadphase as the game's step does for bodies its behaviours moved; still
    // objects that moved (the train) are the game's to move outside its step too.
    void replay(size_t f, bool bounds = true)
    {
        for (size_t i = f == 0 ? 0 : framePoses[f - 1]; i < framePoses[f]; ++i)
        {
            const Pose& p = poses[i];
            btCollisionObject* c = p.copy;
            if (!c->getBroadphaseHandle()) continue; // its original went later on
            if (c->getCollisionFlags() != p.flags) c->setCollisionFlags(p.flags);
            if (c->getActivationState() != p.activation) c->forceActivationState(p.activation);
            btRigidBody* rb = btRigidBody::upcast(c);
            if (rb)
            {
                rb->setLinearVelocity(p.linear);
                rb->setAngularVelocity(p.angular);
            }
            if (c->getWorldTransform() == p.transform) continue;
            c->setWorldTransform(p.transform);
            c->setInterpolationWorldTransform(p.transform);
            if (bounds || !rb || rb->isStaticObject()) world.updateSingleAabb(c);
        }
    }

    void lookAll(physics::WorldImpl& game)
    {
        const btCollisionObjectArray& all = game.world->getCollisionObjectArray();
        std::unordered_map<const btCollisionObject*, bool> wasMover;
        for (const auto& m : movers)
            wasMover[m.first] = true;
        order.assign(&all[0], &all[0] + all.size());
        movers.clear();
        for (int i = 0; i < all.size(); ++i)
        {
            const btCollisionObject* o = all[i];
            auto it = copies.find(o);
            if (it != copies.end() && it->second.shape != o->getCollisionShape())
            {
                retire(it); // rebuilt by the game: made again
                it = copies.end();
            }
            if (it == copies.end())
                it = copies.emplace(o, Copy{copyOf(o), o->getCollisionShape(), looks}).first;
            it->second.seen = looks;
            btCollisionObject* c = it->second.object.get();
            const bool moved = !(c->getWorldTransform() == o->getWorldTransform());
            if (moved)
            {
                c->setWorldTransform(o->getWorldTransform());
                c->setInterpolationWorldTransform(o->getWorldTransform());
                world.updateSingleAabb(c);
            }
            if (!o->isStaticObject() || moved || wasMover.count(o)) movers.emplace_back(o, c);
        }
        // gone ones, in the world's own order so that every run removes them alike
        btCollisionObjectArray& mine = world.getCollisionObjectArray();
        for (int i = mine.size(); i-- > 0;)
        {
            auto it = copies.find(static_cast<const btCollisionObject*>(mine[i]->getUserPointer()));
            if (it->second.seen != looks) retire(it);
        }
    }

    void retire(std::unordered_map<const btCollisionObject*, Copy>::iterator it)
    {
        world.removeCollisionObject(it->second.object.get());
        gone.push_back(std::move(it->second.object));
        copies.erase(it);
    }

    std::unique_ptr<btCollisionObject> copyOf(const btCollisionObject* o)
    {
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
            body->setUserPointer(const_cast<btCollisionObject*>(o));
            world.addRigidBody(body.get(), group, mask);
            return body;
        }
        auto plain = std::make_unique<btCollisionObject>();
        plain->setCollisionShape(const_cast<btCollisionShape*>(o->getCollisionShape()));
        plain->setWorldTransform(o->getWorldTransform());
        plain->setCollisionFlags(o->getCollisionFlags());
        plain->forceActivationState(o->getActivationState());
        plain->setUserPointer(const_cast<btCollisionObject*>(o));
        world.addCollisionObject(plain.get(), group, mask);
        return plain;
    }

    // The game's cars on Bullet's own raycast vehicle, stepped with the world as Bullet does it.
    void addVehicles(physics::WorldImpl& game)
    {
        for (const auto& v : game.vehicles)
        {
            if (!v->vehicle) continue;
            const btRaycastVehicle& gv = *v->vehicle;
            auto it = copies.find(gv.getRigidBody());
            if (it == copies.end()) continue;
            btRigidBody* chassis = btRigidBody::upcast(it->second.object.get());
            casters.push_back(std::make_unique<btDefaultVehicleRaycaster>(&world));
            btRaycastVehicle::btVehicleTuning tuning;
            auto bare = std::make_unique<btRaycastVehicle>(tuning, chassis, casters.back().get());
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
            world.addAction(bare.get());
            vehicles.push_back(std::move(bare));
        }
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
    bullet.world.stepSimulation(engine::Time::fixedDeltaTime(), 0);
    benchmark::ClobberMemory();
}

[[gnu::noinline]] void BareCrowdUpdate(BareCrowd& crowd)
{
    crowd.crowd->update(engine::Application::kHeadlessFrameTime, nullptr);
    benchmark::ClobberMemory();
}

// The game's casts again, out of line like GameFrame.
[[gnu::noinline]] void BareCasts(BareBullet& bullet, const physics::CastRecord* from,
                                 const physics::CastRecord* to)
{
    for (const physics::CastRecord* c = from; c != to; ++c)
        bullet.cast(*c);
}

void BM_TownFrame(benchmark::State& state)
{
    PlayedTown town;
    engine::Scene& s = town.app.scene();
    physics::World& physicsWorld = s.system<physics::World>();
    // A bare world with the same objects notes where the moving ones stand before every frame;
    // each frame's casts are asked of it afterwards with its objects put back there, so the
    // libraries answer the game's casts against the world as the game asked them.
    BareBullet bullet(physicsWorld.impl());
    std::vector<physics::CastRecord> casts;
    std::vector<size_t> frameCasts; // where each frame's casts end
    casts.reserve(1 << 14);
    physicsWorld.recordCasts(&casts);
    double frameMs = 0;
    long frames = 0;
    for (auto _ : state)
    {
        bullet.note(physicsWorld.impl());
        Drive(town.t);
        town.t += engine::Application::kHeadlessFrameTime;
        const auto t0 = Clock::now();
        GameFrame();
        frameMs += Ms(t0);
        ++frames;
        frameCasts.push_back(casts.size());
    }
    physicsWorld.recordCasts(nullptr);

    // The libraries alone, frame by frame as a bare program would run them: each frame the bare
    // world takes its physics steps as the game's clock gave them (five to six frames), answers
    // that frame's casts and steps the crowd, so that each part finds the caches as the others
    // left them, as in any frame. Before each frame the moving bodies are put where the game's
    // stood at its start, with their speeds, and the step moves their bounds: the walkers walk and
    // the cars drive through the step as they did in the game, and the step meets the same
    // contacts, wheel rays and broadphase moves. The cars are Bullet's own raycast vehicles on the
    // same wheels; the crowd's agents go on from where the game left them.
    bullet.addVehicles(physicsWorld.impl());
    nav::Navigation& navigation = s.system<nav::Navigation>();
    BareCrowd crowd(navigation);
    bullet.replay(0); // back to where the timed frames began, bounds and all
    const double fixedStep = engine::Time::fixedDeltaTime();
    double accumulator = 0.0, stepMs = 0, castMs = 0, crowdMs = 0;
    long steps = 0;
    for (size_t i = 0; i < frameCasts.size(); ++i)
    {
        bullet.replay(i, false);
        accumulator += engine::Application::kHeadlessFrameTime;
        for (; accumulator + 1e-7 >= fixedStep; accumulator -= fixedStep, ++steps)
        {
            const auto t0 = Clock::now();
            BareStep(bullet);
            stepMs += Ms(t0);
        }
        const size_t from = i == 0 ? 0 : frameCasts[i - 1];
        auto t0 = Clock::now();
        BareCasts(bullet, casts.data() + from, casts.data() + frameCasts[i]);
        castMs += Ms(t0);
        t0 = Clock::now();
        BareCrowdUpdate(crowd);
        crowdMs += Ms(t0);
    }

    const double f = static_cast<double>(std::max(1L, frames));
    const double bareStep = stepMs / f;
    const double bareCasts = castMs / f;
    const double bareCrowd = crowdMs / f;
    const double bare = bareStep + bareCasts + bareCrowd;
    state.counters["frame_ms"] = frameMs / f;
    state.counters["bare_ms"] = bare;
    state.counters["bare_step_ms"] = bareStep;
    state.counters["bare_casts_ms"] = bareCasts;
    state.counters["bare_crowd_ms"] = bareCrowd;
    state.counters["ratio"] = frameMs / f / bare;
    state.counters["casts_per_frame"] = static_cast<double>(casts.size()) / f;
    state.counters["bare_steps"] = static_cast<double>(steps);
    state.counters["wheels"] = bullet.wheels;
    state.counters["bodies"] = physicsWorld.bodyCount();
    state.counters["statics"] = physicsWorld.staticCount();
    state.counters["agents"] = navigation.agentCount();
    state.counters["pedestrians"] = town.traffic ? town.traffic->liveHumans() : 0;
    state.counters["traffic_cars"] = town.traffic ? town.traffic->liveCars() : 0;
    state.counters["driving"] = GameControl::driving ? 1 : 0;
    state.counters["objects"] = static_cast<double>(s.objectCount());
}
// scripts/frame-instructions counts these 600 frames and the bare frames after them.
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

KEL_BENCHMARK_MAIN()
