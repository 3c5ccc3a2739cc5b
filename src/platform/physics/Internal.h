// The world's insides, shared by the room's sources only: Bullet stays behind this door.
#pragma once

#include "platform/physics/Physics.h"

#include "platform/engine/GameObject.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace physics
{

inline btVector3 ToBt(const engine::Vector3& v)
{
    return {v.x, v.y, v.z};
}
inline engine::Vector3 FromBt(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const engine::Quaternion& q)
{
    return {q.x, q.y, q.z, q.w};
}
inline engine::Quaternion FromBt(const btQuaternion& q)
{
    return {q.w(), q.x(), q.y(), q.z()};
}

// One Bullet object: a rigid body carrying its colliders, or one static or trigger collider.
struct Body
{
    enum class Kind
    {
        Static,
        Trigger,
        Dynamic,
    };
    Kind kind = Kind::Static;
    engine::Transform* transform = nullptr; // the object whose pose drives it
    Rigidbody* rigidbody = nullptr;         // Dynamic: its component; Trigger: the body it rides on
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCompoundShape> compound;     // several colliders, or one off the body's origin
    std::unique_ptr<btCollisionShape> placeholder; // a body with no collider still simulates
    std::vector<Collider*> colliders;              // by child index
    unsigned long long seenVersion = ~0ull;        // transform version when last synced
    engine::Vector3 com{0.0f};                     // Dynamic: centre of mass, local to the object
    engine::Vector3 prevPos{0.0f}, curPos{0.0f};   // object poses at the last two steps
    engine::Quaternion prevRot{1, 0, 0, 0}, curRot{1, 0, 0, 0};
    btVector3 preVelocity{0, 0, 0}; // before this step, for collision enter
    bool inWorld = false;
    bool dirty = true; // Dynamic: shape and mass are rebuilt at the next sync
    bool moved = false; // Static, Trigger: its transform moved since the last sync
    int depth = 0;     // hierarchy depth: parents write their pose before children

    btRigidBody* rigid() const
    {
        return kind == Kind::Dynamic ? static_cast<btRigidBody*>(object.get()) : nullptr;
    }
    bool hasBody() const { return rigidbody != nullptr; }
    bool kinematic() const;
    int layer() const;
};

// A car: the raycast vehicle on a rigid body with wheel colliders among its direct children.
struct Vehicle
{
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::vector<WheelCollider*> wheels; // by Bullet wheel index
    bool dirty = true;
};

struct PairContact
{
    Collider* a = nullptr; // the lower serial
    Collider* b = nullptr;
    uint64_t key = 0;
    bool trigger = false;
    int count = 0;
    std::array<ContactPoint, 4> points{}; // normals from b toward a
};

struct Event
{
    enum class Kind
    {
        TriggerEnter,
        TriggerStay,
        TriggerExit,
        CollisionEnter,
        CollisionExit,
    };
    Kind kind;
    engine::Ref<Collider> a, b;
    btVector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
    int count = 0;
    std::array<ContactPoint, 4> points{};
    bool removal = false; // an exit caused by a collider leaving the world: sent even so
};

struct WorldImpl final : engine::TransformWatcher
{
    explicit WorldImpl(World& owner);
    ~WorldImpl();

    World& owner;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<Collider*> colliders;           // registered, in no particular order
    std::vector<Collider*> dirtyColliders;      // to be placed on a body at the next sync
    std::vector<std::unique_ptr<Body>> bodies;  // Dynamic ones, in hierarchy order
    std::vector<std::unique_ptr<Body>> statics; // Static and Trigger ones
    // The statics and triggers on each transform, which tells the world when it moves, and those
    // moved since the last sync: the town's thousands of still statics cost nothing per step.
    std::unordered_map<const engine::Transform*, std::vector<Body*>> watched;
    std::vector<Body*> moved;
    void watch(Body* b);
    void unwatch(Body* b);
    void transformMoved(engine::Transform& t) override;
    std::vector<std::unique_ptr<Vehicle>> vehicles;
    std::vector<WheelCollider*> wheels;
    std::vector<HingeJoint*> hinges;
    std::vector<CharacterJoint*> characterJoints;
    bool structureDirty = true;
    bool orderDirty = true;
    bool jointsDirty = true;
    bool vehiclesDirty = true;
    uint64_t nextSerial = 1;

    std::vector<PairContact> pairs; // in contact after the last step, sorted by key
    std::vector<PairContact> found; // gathered during this step
    std::vector<Event> events;
    size_t dispatchAt = 0;
    bool dispatching = false;
    float lastDt = 0.02f;

    // Registration, called by the components.
    void addCollider(Collider* c);
    void removeCollider(Collider* c);
    void colliderChanged(Collider* c);
    void addRigidbody(Rigidbody* rb);
    void removeRigidbody(Rigidbody* rb);
    void rigidbodyChanged(Rigidbody* rb);
    void addWheel(WheelCollider* w);
    void removeWheel(WheelCollider* w);
    void addHinge(HingeJoint* j);
    void removeHinge(HingeJoint* j);
    void addCharacterJoint(CharacterJoint* j);
    void removeCharacterJoint(CharacterJoint* j);

    // The step.
    void sync();          // structure and moved transforms into Bullet, before a step
    void syncStructure(); // new, removed and resized colliders and bodies, before a query too
    void
    prebuildStillMeshes(const std::vector<Collider*>& todo); // the trees of many still meshes, side by side
    void step(float dt);
    void writePoses();
    void gatherContacts();
    void diffPairs();
    void dispatch();

    // Inside.
    Rigidbody* owningBody(Collider* c) const;
    void detach(Collider* c);
    void place(Collider* c);
    void rebuild(Body& b);
    void removeFromWorld(Body& b);
    void destroyStatic(Body* b);
    void syncStatic(Body& b);
    void buildVehicles();
    void destroyVehicle(Vehicle& v);
    void buildJoints();
    void dropConstraints(Body& b);
    void applyVehicleInputs(float dt);
    void applyHingeSprings();
    void exitPairsOf(Collider* c);
    bool canPair(const Body* a, const Body* b) const;
    Collider* colliderAt(const btCollisionObject* o, int index) const;
    btTransform colliderWorld(const Collider& c) const; // world pose of its centre, no scale
    static uint64_t pairKey(const Collider* a, const Collider* b);
    static btVector3 velocityOf(const Collider* c); // its body's velocity before this step
    static Event makeEvent(Event::Kind kind, const PairContact& p, bool removal);
    static btRigidBody* ready(Rigidbody* rb); // its Bullet body once built and in the world
    template <class J> static void frame(J& j, Rigidbody& self, Rigidbody* other, const btTransform& pose);
    template <class J>
    static void frames(const J& j, Rigidbody& self, Rigidbody* other, btTransform& a, btTransform& b);
};

Body* BodyOf(const btCollisionObject* o);

} // namespace physics
