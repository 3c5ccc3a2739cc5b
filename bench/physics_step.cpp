// One physics step of a busy town: 300 loose bodies, 20 cars on wheel colliders and 200 pickup
// triggers on a 1100 × 900 m ground mesh of a few thousand triangles. Ours (the scene's world with
// its component sync, contact gathering and callbacks) against a bare Bullet world holding the
// same shapes and vehicles and set up to do the same work: its still town pieces keep their bounds
// (no refresh of every object's box each step) and its pickups never pair with the ground or the
// town pieces, as in ours.
#include "platform/physics/Physics.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "support/BenchMain.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr float kStep = 0.02f;
constexpr int kBodies = 300, kCars = 20, kTriggers = 200;
constexpr int kCellsX = 44, kCellsZ = 36; // 25 m cells: 3168 triangles
constexpr float kX0 = 420, kZ0 = 420, kSizeX = 1100, kSizeZ = 900;
// Two simulated seconds, untimed, in which the objects drop from their starting heights and the
// cars begin to move.
constexpr int kWarmup = 100;

float Height(float x, float z)
{
    // Heights stay between 18.5 and 21.5 m. The mesh vertices and the placed objects both use this
    // function, so a change moves the ground and what stands on it together.
    return 20.0f + 1.5f * std::sin(x * 0.021f) * std::cos(z * 0.017f);
}

struct Town
{
    std::vector<engine::Vector3> vertices;
    std::vector<uint32_t> indices;
    Town()
    {
        for (int j = 0; j <= kCellsZ; ++j)
            for (int i = 0; i <= kCellsX; ++i)
            {
                // The first step along x lands on 420 + 1100 / 44 = 445. Running i and j up to and
                // including the cell counts gives 45 × 37 = 1665 vertices.
                const float x = kX0 + kSizeX * i / kCellsX, z = kZ0 + kSizeZ * j / kCellsZ;
                vertices.push_back({x, Height(x, z), z});
            }
        for (int j = 0; j < kCellsZ; ++j)
            for (int i = 0; i < kCellsX; ++i)
            {
                // The cell is split along b-c with both triangles facing up. The first cell has a
                // = 0, b = 1, c = 45 and d = 46, giving 0 45 1 and 1 45 46.
                const uint32_t a = j * (kCellsX + 1) + i, b = a + 1, c = a + kCellsX + 1, d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
    }
};

// Where things stand: the same for both worlds.
struct Placement
{
    std::vector<engine::Vector3> bodies, triggers, cars;
    std::vector<engine::Vector3> velocities;
    Placement()
    {
        // Both worlds build their own Placement and get the same one, since the seed and the order
        // of draws are fixed. An extra draw anywhere shifts all that comes after it.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> ux(kX0 + 20, kX0 + kSizeX - 20),
            uz(kZ0 + 20, kZ0 + kSizeZ - 20), uv(-4.0f, 4.0f);
        // A pickup placed beside a body has its centre 1 m away and a half width of 0.75 m, so it
        // begins 0.25 m from the body's centre; the body reaches 0.3 m and the two overlap from
        // the start.
        for (int i = 0; i < kBodies; ++i)
        {
            const float x = ux(rng), z = uz(rng);
            bodies.push_back({x, Height(x, z) + 1.0f, z});
            velocities.push_back({uv(rng), 0, uv(rng)});
            // every other body starts inside a pickup, so triggers have company
            if (i % 2 == 0 && triggers.size() < kTriggers)
                triggers.push_back({x + 1.0f, Height(x, z) + 1.0f, z});
        }
        // The even-numbered bodies gave 150 pickups, so this adds 50 more at random places. Both
        // worlds index this list up to kTriggers and need it full.
        while (triggers.size() < kTriggers)
        {
            const float x = ux(rng), z = uz(rng);
            triggers.push_back({x, Height(x, z) + 1.0f, z});
        }
        for (int i = 0; i < kCars; ++i)
        {
            // The cars stand in one row along x, from 520 to 1375, halfway across the mesh and 45
            // m apart.
            const float x = kX0 + 100 + 45.0f * i, z = kZ0 + 450;
            cars.push_back({x, Height(x, z) + 1.2f, z});
        }
    }
};

// The order matters: the first two are the front wheels, which steer, and the last two the rear
// ones, which drive. Both worlds pick them by index.
const engine::Vector3 kWheelPlaces[] = {
    {0.8f, -0.1f, 1.3f}, {-0.8f, -0.1f, 1.3f}, {0.8f, -0.1f, -1.3f}, {-0.8f, -0.1f, -1.3f}};

// The scene callback receives only the scene, so the count reaches it through this variable, which
// must be set before the scene is loaded.
int gTownPieces = 0; // extra static boxes (walls, kerbs, posts) scattered over the town

void BuildOurs(engine::Scene& s)
{
    // Made once and kept for later runs, so the run with 5000 pieces reuses the same ground and
    // places.
    static const Town town;
    static const Placement place;
    engine::GameObject* ground = s.createObject("town");
    ground->addComponent<physics::MeshCollider>()->setMesh(town.vertices, town.indices);
    // A generator apart from Placement's, so the number of pieces does not move the props. Bare
    // repeats the seed and draws x before z as here, which puts its pieces in the same spots.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> ux(kX0, kX0 + kSizeX), uz(kZ0, kZ0 + kSizeZ);
    for (int i = 0; i < gTownPieces; ++i)
    {
        engine::GameObject* o = s.createObject("piece");
        const float x = ux(rng), z = uz(rng);
        o->transform().setPosition({x, Height(x, z) + 1.0f, z});
        o->addComponent<physics::BoxCollider>()->setSize({4, 2, 0.3f});
    }
    for (int i = 0; i < kBodies; ++i)
    {
        engine::GameObject* o = s.createObject("prop");
        o->transform().setPosition(place.bodies[i]);
        // One prop in three is a box, 100 boxes to 200 balls. Bare applies the same rule to the
        // same index.
        if (i % 3 == 0)
            o->addComponent<physics::BoxCollider>()->setSize({0.6f, 0.6f, 0.6f});
        else
            o->addComponent<physics::SphereCollider>()->setRadius(0.3f);
        auto* rb = o->addComponent<physics::Rigidbody>();
        rb->setMass(5);
        rb->setSleepThreshold(0); // keep them all busy: the step is measured with everything awake
        rb->setVelocity(place.velocities[i]);
    }
    for (int i = 0; i < kTriggers; ++i)
    {
        engine::GameObject* o = s.createObject("coin");
        o->transform().setPosition(place.triggers[i]);
        auto* box = o->addComponent<physics::BoxCollider>();
        box->setSize({1.5f, 1.5f, 1.5f});
        box->setTrigger(true);
    }
    for (int i = 0; i < kCars; ++i)
    {
        engine::GameObject* car = s.createObject("car");
        car->transform().setPosition(place.cars[i]);
        car->addComponent<physics::BoxCollider>()->setSize({1.8f, 0.6f, 4.2f});
        car->addComponent<physics::Rigidbody>()->setMass(1200);
        for (int w = 0; w < 4; ++w)
        {
            // The wheel is a child of the car, so its local position is measured from the chassis.
            engine::GameObject* wo = s.createObject("wheel", &car->transform());
            wo->transform().setLocalPosition(kWheelPlaces[w]);
            auto* wheel = wo->addComponent<physics::WheelCollider>();
            wheel->setSuspensionDistance(0.3f);
            if (w >= 2) wheel->setMotorTorque(400); // circling slowly through town
            if (w < 2) wheel->setSteerAngle(10);
        }
    }
}

void OursStep(benchmark::State& state)
{
    gTownPieces = static_cast<int>(state.range(0));
    engine::Application::Start(engine::AppConfig::Headless(
        (std::filesystem::temp_directory_path() / "kelmirad-bench-physics").string(), 0));
    engine::Application::RegisterScene(0, BuildOurs);
    engine::Application::LoadSceneNow(0);
    engine::Scene& scene = *engine::Application::activeScene();
    physics::World& world = scene.system<physics::World>();
    // Calling fixedStep directly leaves the rest of a game frame out of the figure.
    for (int i = 0; i < kWarmup; ++i)
        world.fixedStep(kStep);
    for (auto _ : state)
        world.fixedStep(kStep);
    // The counters are read while the scene still exists, before Shutdown.
    state.counters["bodies"] = world.bodyCount();
    state.counters["vehicles"] = world.vehicleCount();
    state.counters["statics"] = world.staticCount();
    engine::Application::Shutdown();
}

// The member order carries meaning. The world is given the dispatcher, broadphase, solver and
// configuration, so it is declared after them and destroyed before them. Bullet does not own the
// shapes, objects and vehicles added to it; the vectors here do.
struct Bare
{
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    btDefaultVehicleRaycaster raycaster{&world};
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    Town town;

    explicit Bare(int pieces)
    {
        const Placement place;
        world.setGravity(btVector3(0, -9.81f, 0));
        // By default Bullet recomputes the box of every object in each step. With this off it does
        // so only for active ones, which is why the still objects below are put to sleep by hand.
        world.setForceUpdateAllAabbs(false); // moving bodies refresh their own bounds
        // Bullet keeps pointers into town's two vectors instead of copying them, so neither may
        // change while this mesh is in use. The indices are read as int, 12 bytes per triangle;
        // all are below 1665, so the change of sign type does not alter them.
        mesh = std::make_unique<btTriangleIndexVertexArray>(
            int(town.indices.size() / 3), reinterpret_cast<int*>(town.indices.data()),
            int(3 * sizeof(uint32_t)), int(town.vertices.size()), &town.vertices[0].x,
            int(sizeof(engine::Vector3)));
        auto ground = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        auto go = std::make_unique<btCollisionObject>();
        go->setCollisionShape(ground.get());
        go->setActivationState(ISLAND_SLEEPING);
        // A pair is kept only if each side's mask accepts the other's group. Leaving StaticFilter
        // out of the mask stops the ground and the pieces from pairing with one another.
        world.addCollisionObject(go.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        shapes.push_back(std::move(ground));
        objects.push_back(std::move(go));

        // btBoxShape takes half sizes, so this is the 4 × 2 × 0.3 m piece of the other world. All
        // pieces share it.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(2.0f, 1.0f, 0.15f)));
        // The plain pointer stays good when the vector grows, as only the owning pointers move and
        // not the shapes.
        btCollisionShape* piece = shapes.back().get();
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> ux(kX0, kX0 + kSizeX), uz(kZ0, kZ0 + kSizeZ);
        for (int i = 0; i < pieces; ++i)
        {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(piece);
            const float x = ux(rng), z = uz(rng);
            // The position has to be set before the object is added: its bounds are computed then,
            // and a sleeping object keeps them.
            o->getWorldTransform().setOrigin(btVector3(x, Height(x, z) + 1.0f, z));
            o->setActivationState(ISLAND_SLEEPING); // still: its bounds are never refreshed
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            objects.push_back(std::move(o));
        }
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.3f, 0.3f, 0.3f)));
        btCollisionShape* box = shapes.back().get();
        shapes.push_back(std::make_unique<btSphereShape>(0.3f));
        btCollisionShape* ball = shapes.back().get();
        for (int i = 0; i < kBodies; ++i)
        {
            btCollisionShape* shape = i % 3 == 0 ? box : ball;
            btVector3 inertia;
            // Bullet does not derive the inertia from the mass by itself; left at zero, the body
            // could not be turned by contacts. A 5 kg ball of 0.3 m gets 0.4 × 5 × 0.09 = 0.18.
            shape->calculateLocalInertia(5, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(5, nullptr, shape, inertia);
            const auto& p = place.bodies[i];
            // With no motion state given, the body takes its first position from the construction
            // info.
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            auto body = std::make_unique<btRigidBody>(info);
            // A body counts as resting only when its speed is below the threshold, which cannot
            // happen at zero, so all 300 stay awake.
            body->setSleepingThresholds(0, 0);
            body->setLinearVelocity(btVector3(place.velocities[i].x, 0, place.velocities[i].z));
            world.addRigidBody(body.get());
            objects.push_back(std::move(body));
        }
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.75f, 0.75f, 0.75f)));
        btCollisionShape* coin = shapes.back().get();
        for (int i = 0; i < kTriggers; ++i)
        {
            auto t = std::make_unique<btCollisionObject>();
            t->setCollisionShape(coin);
            const auto& p = place.triggers[i];
            t->getWorldTransform().setOrigin(btVector3(p.x, p.y, p.z));
            // Contacts with a pickup are still found, but they push nothing.
            t->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            t->setActivationState(ISLAND_SLEEPING);
            // a pickup only meets what moves: never the ground or the town's still pieces
            world.addCollisionObject(t.get(), btBroadphaseProxy::SensorTrigger,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            objects.push_back(std::move(t));
        }
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.3f, 2.1f)));
        btCollisionShape* chassisShape = shapes.back().get();
        for (int i = 0; i < kCars; ++i)
        {
            btVector3 inertia;
            chassisShape->calculateLocalInertia(1200, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1200, nullptr, chassisShape, inertia);
            const auto& p = place.cars[i];
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            auto body = std::make_unique<btRigidBody>(info);
            // A slow car could otherwise be put to sleep and drop out of the measured work.
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
            btRaycastVehicle::btVehicleTuning tuning;
            auto v = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
            // Right is x, up is y and forward is z, matching wheel places that have the front at
            // positive z.
            v->setCoordinateSystem(0, 1, 2);
            for (int w = 0; w < 4; ++w)
            {
                const auto& q = kWheelPlaces[w];
                // The suspension points down with a rest length of 0.3 m, and the wheel radius is
                // 0.35 m. The reference points into the vehicle's wheel array, which may move when
                // it grows, so it must not be used after the next addWheel.
                btWheelInfo& wi = v->addWheel(btVector3(q.x, q.y, q.z), btVector3(0, -1, 0),
                                              btVector3(-1, 0, 0), 0.3f, 0.35f, tuning, w < 2);
                // Bullet multiplies the suspension force by the chassis mass, so spring and
                // damping are divided by it here: 35000 / 1200 is about 29.2.
                wi.m_suspensionStiffness = 35000.0f / 1200;
                wi.m_wheelsDampingCompression = wi.m_wheelsDampingRelaxation = 4500.0f / 1200;
                wi.m_frictionSlip = 1.6f;
                wi.m_rollInfluence = 0.1f;
                wi.m_maxSuspensionTravelCm = 30;
                wi.m_maxSuspensionForce = 1e7f;
                // Bullet wants a force at the tyre and not a torque: 400 / 0.35 is about 1143 N
                // for each rear wheel. The steering below is 10 degrees turned into radians, about
                // 0.175.
                if (w >= 2) v->applyEngineForce(400 / 0.35f, w);
                if (w < 2) v->setSteeringValue(10 * 0.0174533f, w);
            }
            // As an action the vehicle is updated inside each stepSimulation, wheel rays and
            // suspension included.
            world.addAction(v.get());
            vehicles.push_back(std::move(v));
            objects.push_back(std::move(body));
        }
    }
    // The objects are destroyed before the world, so it must let go of them first: the vehicles,
    // then the collision objects. Going from the last index down means a removal never shifts an
    // entry still to be visited.
    ~Bare()
    {
        for (auto& v : vehicles)
            world.removeAction(v.get());
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }
};

void BareStep(benchmark::State& state)
{
    Bare bare(static_cast<int>(state.range(0)));
    // With zero substeps allowed, Bullet makes exactly one step of the given length and carries no
    // time over, the counterpart of one fixedStep.
    for (int i = 0; i < kWarmup; ++i)
        bare.world.stepSimulation(kStep, 0, kStep);
    for (auto _ : state)
        bare.world.stepSimulation(kStep, 0, kStep);
}
} // namespace

// Both benchmarks run 1500 steps, 30 simulated seconds after the warm-up, so they time the same
// stretch of movement.
BENCHMARK(BareStep)
    ->Name("PhysicsStep/BareBullet")
    ->Arg(0)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1500);
// The second figure of each adds 5000 static town pieces (walls, kerbs, posts).
BENCHMARK(OursStep)
    ->Name("PhysicsStep/Ours")
    ->Arg(0)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1500);

KEL_BENCHMARK_MAIN()
