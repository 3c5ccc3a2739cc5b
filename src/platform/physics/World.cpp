/*
 * Runs the game's physics on Bullet: colliders and rigidbodies become Bullet objects, each step
 * moves them, and their poses and contacts are handed back to the game. Registration and change
 * calls mostly just set dirty flags; the next step turns those into shapes, bodies, vehicles and
 * joints before anything is simulated. A step then goes in a fixed order: take in the game's
 * moves, push wheels and hinge springs, simulate, write poses back, collect touching pairs,
 * compare them with the last step's pairs, and deliver the resulting events. The Bullet objects
 * carry a pointer to their Body record, which is how filters, rays and contacts find their way
 * back to colliders. Callbacks may change the world while events are being delivered, so the queue
 * and the pair list are written to survive that.
 */
#include "platform/physics/Internal.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace physics
{

// Relies on place() and rebuild() storing the Body in the object's user pointer before the object
// is added to the world. An object without one gives null, which the callers take as "not ours".
Body* BodyOf(const btCollisionObject* o)
{
    return o ? static_cast<Body*>(o->getUserPointer()) : nullptr;
}

// A trigger riding on a kinematic body answers false here, because its own Body has the Trigger
// kind; canPair() depends on that distinction.
bool Body::kinematic() const
{
    return kind == Kind::Dynamic && rigidbody && rigidbody->isKinematic();
}

// Read through the transform on each call rather than stored, so a new layer on the game object
// counts at the next test without rebuilding anything.
int Body::layer() const
{
    return transform ? transform->gameObject().layer() : 0;
}

namespace
{
// These tags go into a constraint's user type. dropConstraints() reads them to know which joint
// class the user pointer must be cast back to, so they have to differ from each other.
constexpr int kHingeType = 1;
constexpr int kCharacterType = 2;

// Pairs that the game cannot see are never made: static with static, a body with its own parts,
// layers the matrix keeps apart.
struct Filter : btOverlapFilterCallback
{
    explicit Filter(WorldImpl& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        const Body* a = BodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Body* b = BodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // An object with no Body behind it is refused, since nothing could be reported for it.
        if (!a || !b) return false;
        return world.canPair(a, b);
    }
    WorldImpl& world;
};

// Checked every step, so that a change of the layer matrix takes effect at once.
struct Dispatcher : btCollisionDispatcher
{
    Dispatcher(btCollisionConfiguration* c, WorldImpl& w) : btCollisionDispatcher(c), world(w) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override
    {
        // Bullet's own test comes first: it turns down pairs in which neither object is active,
        // which spares the layer lookup for sleeping bodies resting on still pieces.
        if (!btCollisionDispatcher::needsCollision(a, b)) return false;
        const Body* ba = BodyOf(a);
        const Body* bb = BodyOf(b);
        return ba && bb && world.canPair(ba, bb);
    }
    WorldImpl& world;
};

// Bullet places a body at its centre of mass, the game at the object's origin, so the rotated
// offset is taken off again. With com (0, 1, 0), no rotation and a Bullet origin of (0, 5, 0), the
// object stands at (0, 4, 0). This undoes the pos + rot * com of rebuild() and sync().
engine::Vector3 ObjectPosition(const btTransform& t, const Body& b)
{
    const engine::Quaternion r = FromBt(t.getRotation());
    return FromBt(t.getOrigin()) - r * b.com;
}

// Calls the handler that matches the event on each enabled component of one object. A callback can
// disable or destroy the object, so its state is tested before the first call and again after each
// one, and delivery stops as soon as it is gone.
void Deliver(engine::GameObject* o, Event::Kind kind, Collider& other, const Collision& c)
{
    if (!o || o->destroyed() || !o->activeInHierarchy()) return;
    // The count is taken before the first callback, so components added by a callback do not get
    // this event; the second bound in the loop covers a list that became shorter.
    const size_t n = o->components().size();
    for (size_t i = 0; i < n && i < o->components().size(); ++i)
    {
        engine::Component* comp = o->components()[i].get();
        if (!comp->isActiveAndEnabled()) continue;
        switch (kind)
        {
        case Event::Kind::TriggerEnter:
            comp->OnTriggerEnter(other);
            break;
        case Event::Kind::TriggerStay:
            comp->OnTriggerStay(other);
            break;
        case Event::Kind::TriggerExit:
            comp->OnTriggerExit(other);
            break;
        case Event::Kind::CollisionEnter:
            comp->OnCollisionEnter(c);
            break;
        case Event::Kind::CollisionExit:
            comp->OnCollisionExit(c);
            break;
        }
        if (o->destroyed() || !o->activeInHierarchy()) return;
    }
}

// Rays for the wheels: the car never sees itself, triggers or layers it does not collide with.
struct VehicleRaycaster : btVehicleRaycaster
{
    VehicleRaycaster(WorldImpl& w, Rigidbody* car) : world(w), car(car) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override
    {
        struct Callback : btCollisionWorld::ClosestRayResultCallback
        {
            // The layer is passed in when the ray is cast, so a car that changes layer is handled
            // from its next ray on.
            Callback(const btVector3& a, const btVector3& b, const Rigidbody* car, int layer)
                : ClosestRayResultCallback(a, b), car(car), layer(layer)
            {
            }
            // Replaces Bullet's group and mask test, which would let everything through because
            // all objects are added with the same wide filter.
            bool needsCollision(btBroadphaseProxy* proxy) const override
            {
                const Body* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
                if (!b || b->kind == Body::Kind::Trigger || b->colliders.empty()) return false;
                // Compares the owning rigidbody rather than the object, so whatever belongs to the
                // car is skipped; still ground has no rigidbody and therefore passes.
                if (b->rigidbody == car) return false;
                return Layers::collides(layer, b->layer());
            }
            const Rigidbody* car;
            int layer;
        };
        Callback cb(from, to, car, car->gameObject().layer());
        world.world->rayTest(from, to, cb);
        // Null tells the vehicle that the wheel hangs in the air; any other pointer counts as
        // ground under it.
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        // The fraction runs from 0 at the start of the ray to 1 at its end; the vehicle turns it
        // into the current suspension length.
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }
    WorldImpl& world;
    Rigidbody* car;
};

// Bullet's island bookkeeping walks every object in the world twice a step: once to number the
// moving ones for the union of touching bodies, once to write each one's island back. The town's
// two thousand statics take no part (a still object never joins an island) yet each walk reads and
// writes every one of them. This one walks only the game's bodies, in the world's own order, so
// the moving ones are numbered exactly as Bullet numbers them and the solver sees the same islands.
// Statics keep what Bullet would leave them with: no island, no solver body, a whole hit fraction.
struct GameIslands final : btSimulationIslandManager
{
    // Keeps a reference to the list owned by GameDynamicsWorld, so what it walks is whatever
    // refreshOrder() last wrote there.
    explicit GameIslands(const std::vector<btCollisionObject*>& order) : order_(order) {}
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override
    {
        // The index grows for moving bodies only and doubles as the element number in the
        // union-find. An order of dynamic, kinematic, dynamic gives the two dynamic ones tags 0
        // and 1.
        int index = 0;
        for (btCollisionObject* o : order_)
        {
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(1.0f);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }
    void storeIslandActivationState(btCollisionWorld*) override
    {
        // Must count exactly as updateActivationState() did, since index is used to look up each
        // body's element. The list may not be refreshed between the two walks, which is why
        // calculateSimulationIslands() refreshes it once, before both.
        int index = 0;
        for (btCollisionObject* o : order_)
        {
            if (o->isStaticOrKinematicObject())
            {
                o->setIslandTag(-1);
                o->setCompanionId(-2);
                continue;
            }
            o->setIslandTag(getUnionFind().find(index));
            // After the unions are done the size field is free, and Bullet uses it to carry the
            // object's place in the world array. When it sorts the elements into islands it finds
            // the object again through this number, so it must be the world's index and not the
            // one counted here.
            getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
            o->setCompanionId(-1);
            ++index;
        }
    }

private:
    const std::vector<btCollisionObject*>& order_;
};

// Bullet walks every object of the world each step: to refresh the bounds of the awake ones, to
// note the kinematic ones' poses, and for islands (above). Still objects and triggers are placed by
// the game, which refreshes their bounds itself whenever it moves one, and none of them is
// kinematic; so these walks go over the game's bodies only (a few dozen beside the town's thousands
// of still pieces), in the world's own order, and leave the rest alone.
struct GameDynamicsWorld final : btDiscreteDynamicsWorld
{
    GameDynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                      const std::vector<std::unique_ptr<Body>>& bodies)
        : btDiscreteDynamicsWorld(d, b, s, c), bodies_(bodies)
    {
        // the world made its own island manager (aligned, placed): it is replaced the same way
        m_islandManager->~btSimulationIslandManager();
        // The base destructor ends the island manager with an explicit destructor call and
        // btAlignedFree, so the replacement has to come from btAlignedAlloc too; plain new would
        // not match.
        btAlignedFree(m_islandManager);
        m_islandManager = new (btAlignedAlloc(sizeof(GameIslands), 16)) GameIslands(order_);
    }
    void updateAabbs() override
    {
        refreshOrder();
        for (btCollisionObject* o : order_)
        {
            // A kinematic body is built with zero mass, for which Bullet sets the static flag as
            // well, so it is passed over here. Its bounds are refreshed in sync() whenever its
            // transform has moved.
            if (o->isStaticObject()) continue;
            if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
        }
    }
    void calculateSimulationIslands() override
    {
        // Bodies may have entered or left since the bounds were updated, and both island walks
        // need the list to match the world as it is now.
        refreshOrder();
        btDiscreteDynamicsWorld::calculateSimulationIslands();
    }
    // Bullet works out a kinematic body's velocity here from the distance between its previous and
    // its present pose. That is what makes a glide set up in sync() push things. The order of the
    // walk does not matter, as each body is handled on its own.
    void saveKinematicState(btScalar timeStep) override
    {
        for (const auto& b : bodies_)
        {
            btRigidBody* r = b->inWorld ? b->rigid() : nullptr;
            if (r && r->getActivationState() != ISLAND_SLEEPING && r->isKinematicObject())
                r->saveKinematicState(timeStep);
        }
    }

private:
    // the game's bodies in the world, in the world's own order
    void refreshOrder()
    {
        // Rebuilt from scratch each time, because Bullet fills the hole left by a removed object
        // with the last one, which changes that object's index. Sorting by the current index
        // restores the world's order.
        order_.clear();
        for (const auto& b : bodies_)
            if (b->inWorld && b->object) order_.push_back(b->object.get());
        std::sort(order_.begin(), order_.end(), [](const btCollisionObject* x, const btCollisionObject* y)
                  { return x->getWorldArrayIndex() < y->getWorldArrayIndex(); });
    }
    const std::vector<std::unique_ptr<Body>>& bodies_;
    std::vector<btCollisionObject*> order_;
};

// A root has depth 0, its child 1, and so on. syncStructure() sorts bodies by this so that parents
// come before children.
int Depth(const engine::Transform* t)
{
    int d = 0;
    for (; t->parent(); t = t->parent())
        ++d;
    return d;
}
} // namespace

// Puts the first serial in the upper 32 bits and the second in the lower: serials 3 and 7 give 3 *
// 4294967296 + 7 = 12884901895. The result depends on the order of the arguments, so the caller
// passes the lower serial first to get one key per pair.
uint64_t WorldImpl::pairKey(const Collider* a, const Collider* b)
{
    return (uint64_t(a->serial_) << 32) | uint64_t(b->serial_ & 0xffffffffu);
}

WorldImpl::WorldImpl(World& o) : owner(o)
{
    // Each Bullet part takes raw pointers to the ones made before it, so this order of creation
    // has to stay. The world also keeps a reference to bodies, which it walks during the step.
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<Dispatcher>(config.get(), *this);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<GameDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get(),
                                                bodies);
    world->setGravity(btVector3(0, -9.81f, 0));
    // Static town pieces sleep and never have their bounds refreshed; moved ones are refreshed by hand.
    world->setForceUpdateAllAabbs(false);
    // Installed while the world is still empty, so that no pair is ever made without passing
    // through it.
    filter = std::make_unique<Filter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    pairs.reserve(256);
    found.reserve(256);
    events.reserve(64);
}

// Constraints go first, because taking one out of the world still touches the bodies it links. The
// world does not own them, so they are deleted here.
WorldImpl::~WorldImpl()
{
    while (world->getNumConstraints() > 0)
    {
        btTypedConstraint* c = world->getConstraint(0);
        world->removeConstraint(c);
        delete c;
    }
    // Walks from the end, since removing an object moves the last one into its slot; going forward
    // would skip objects. The objects themselves are freed by the Body records afterwards.
    for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
        world->removeCollisionObject(world->getCollisionObjectArray()[i]);
}

// Finds the nearest Rigidbody at or above the collider. One whose body_ is not set is not in the
// simulation, and the search goes on upwards past it, so a collider falls to the next live body or
// to none.
Rigidbody* WorldImpl::owningBody(Collider* c) const
{
    for (engine::Transform* t = &c->transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->body_) return rb;
    return nullptr;
}

// The returned pose has no scale, because the shape is built with the scale already in it. The
// centre does go through transformPoint(), so its offset is scaled and rotated with the object.
btTransform WorldImpl::colliderWorld(const Collider& c) const
{
    const engine::Transform& t = c.transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.transformPoint(c.center_)));
}

// Turns the shape index of a contact point into a collider. With several colliders the index is
// the compound's child number, which matches because rebuild() adds children in the order of this
// list. With a single collider the index may be a triangle of its mesh and is ignored; an index
// out of range falls back to the first collider.
Collider* WorldImpl::colliderAt(const btCollisionObject* o, int index) const
{
    const Body* b = BodyOf(o);
    if (!b || b->colliders.empty()) return nullptr;
    if (b->colliders.size() == 1) return b->colliders[0];
    if (index >= 0 && index < static_cast<int>(b->colliders.size())) return b->colliders[index];
    return b->colliders[0];
}

// The one rule for who may meet whom, asked by the broadphase filter, by the dispatcher and again
// when contacts are gathered. The answer does not depend on the order of the two bodies.
bool WorldImpl::canPair(const Body* a, const Body* b) const
{
    if (a == b) return false;
    // A rigidbody without colliders still has a small placeholder shape in Bullet; this line keeps
    // it from touching anything.
    if (a->colliders.empty() || b->colliders.empty()) return false;
    const bool ra = a->hasBody(), rb = b->hasBody();
    if (!ra && !rb) return false; // nothing moves: statics and lone triggers never meet
    // Also covers a body and a trigger riding on it, and two triggers of the same body.
    if (ra && rb && a->rigidbody == b->rigidbody) return false;
    // Triggers skip the kinematic test below, so a kinematic body still sets off a trigger that it
    // enters.
    if (a->kind != Body::Kind::Trigger && b->kind != Body::Kind::Trigger)
    {
        const bool da = a->kind == Body::Kind::Dynamic && !a->kinematic();
        const bool db = b->kind == Body::Kind::Dynamic && !b->kinematic();
        if (!da && !db) return false; // kinematic against static or kinematic: no contact to solve
    }
    return Layers::collides(a->layer(), b->layer());
}

// --- registration --------------------------------------------------------------------------

void WorldImpl::addCollider(Collider* c)
{
    // The serial is given once and kept when the collider leaves and comes back; zero means none
    // yet. The shape and the Bullet object are made at the next sync, not here.
    if (!c->serial_) c->serial_ = nextSerial++;
    colliders.push_back(c);
    dirtyColliders.push_back(c);
    structureDirty = true;
}

// The order matters. Exits are queued while the collider still has its home, because their
// velocities are read through it. Clearing world_ before dispatching makes other waiting events of
// this collider drop out, while the exits are marked as removals and still arrive. If a dispatch
// is already running, the call below returns at once and the outer loop delivers them.
void WorldImpl::removeCollider(Collider* c)
{
    exitPairsOf(c);
    detach(c);
    colliders.erase(std::remove(colliders.begin(), colliders.end(), c), colliders.end());
    dirtyColliders.erase(std::remove(dirtyColliders.begin(), dirtyColliders.end(), c), dirtyColliders.end());
    c->world_ = nullptr;
    // While the scene is being torn down no callbacks are made; the queued exits are thrown away.
    if (owner.scene().tearingDown())
        events.clear();
    else
        dispatch();
}

// Takes the collider out of its Body now and leaves placing it to the next sync. The touching
// pairs are left alone, so a pair that still touches after the rebuild gets no exit and no second
// enter.
void WorldImpl::colliderChanged(Collider* c)
{
    detach(c);
    // Listed once only, so several changes between two steps cost one rebuild.
    if (std::find(dirtyColliders.begin(), dirtyColliders.end(), c) == dirtyColliders.end())
        dirtyColliders.push_back(c);
    structureDirty = true;
}

void WorldImpl::addRigidbody(Rigidbody* rb)
{
    auto b = std::make_unique<Body>();
    b->kind = Body::Kind::Dynamic;
    b->rigidbody = rb;
    b->transform = &rb->transform();
    // Set before the colliders below are marked, since owningBody() recognises a live rigidbody by
    // this pointer.
    rb->body_ = b.get();
    bodies.push_back(std::move(b));
    // the colliders below it now belong to it, and triggers below it ride on it
    for (Collider* c : rb->gameObject().getComponentsInChildren<Collider>(true))
        if (c->world_) colliderChanged(c);
    orderDirty = structureDirty = vehiclesDirty = jointsDirty = true;
}

// Undoes addRigidbody(): the body's own colliders and the triggers riding on it are marked for
// placing again. At the next sync they join a rigidbody further up, or become still objects if
// there is none.
void WorldImpl::removeRigidbody(Rigidbody* rb)
{
    Body* b = rb->body_;
    if (!b) return;
    // Takes down the vehicle and the joints as well; both hold raw pointers to the Bullet body
    // that is freed below.
    removeFromWorld(*b);
    // A copy, because colliderChanged() detaches each collider and so erases it from the list
    // being walked.
    std::vector<Collider*> homeless = b->colliders;
    for (Collider* c : homeless)
        colliderChanged(c);
    // Triggers have Body records of their own that point at this rigidbody, so they do not appear
    // in its collider list and must be looked for separately.
    for (Collider* c : rb->gameObject().getComponentsInChildren<Collider>(true))
        if (c->world_ && c->home_ && c->home_->kind == Body::Kind::Trigger && c->home_->rigidbody == rb)
            colliderChanged(c);
    for (Collider* c : b->colliders)
        c->home_ = nullptr;
    // From here on owningBody() passes this rigidbody over; it must be cleared before the next
    // sync places the colliders again.
    rb->body_ = nullptr;
    bodies.erase(std::remove_if(bodies.begin(), bodies.end(), [b](const auto& p) { return p.get() == b; }),
                 bodies.end());
    structureDirty = vehiclesDirty = jointsDirty = true;
}

// Changed settings take effect through a full rebuild at the next sync, which carries the present
// velocity over. Without a body there is nothing to do, as a later registration reads the settings
// afresh.
void WorldImpl::rigidbodyChanged(Rigidbody* rb)
{
    if (!rb->body_) return;
    rb->body_->dirty = true;
    structureDirty = true;
}

void WorldImpl::addWheel(WheelCollider* w)
{
    wheels.push_back(w);
    vehiclesDirty = true;
}

// Bullet's vehicle cannot lose a single wheel, so the whole vehicle is taken down and
// buildVehicles() makes it anew from the wheels that are left.
void WorldImpl::removeWheel(WheelCollider* w)
{
    wheels.erase(std::remove(wheels.begin(), wheels.end(), w), wheels.end());
    if (Vehicle* v = w->vehicle_) destroyVehicle(*v);
    vehiclesDirty = true;
}

void WorldImpl::addHinge(HingeJoint* j)
{
    hinges.push_back(j);
    jointsDirty = true;
}

// The world keeps a raw pointer to the constraint, so it is removed there before being deleted. A
// hinge whose constraint was never built, or was dropped with its body, has a null pointer and
// just leaves the list.
void WorldImpl::removeHinge(HingeJoint* j)
{
    if (j->hinge_)
    {
        world->removeConstraint(j->hinge_);
        delete j->hinge_;
        j->hinge_ = nullptr;
    }
    hinges.erase(std::remove(hinges.begin(), hinges.end(), j), hinges.end());
}

void WorldImpl::addCharacterJoint(CharacterJoint* j)
{
    characterJoints.push_back(j);
    jointsDirty = true;
}

// Works like removeHinge(): out of the world first, then deleted, then out of the list.
void WorldImpl::removeCharacterJoint(CharacterJoint* j)
{
    if (j->joint_)
    {
        world->removeConstraint(j->joint_);
        delete j->joint_;
        j->joint_ = nullptr;
    }
    characterJoints.erase(std::remove(characterJoints.begin(), characterJoints.end(), j),
                          characterJoints.end());
}

// --- structure -----------------------------------------------------------------------------

void WorldImpl::watch(Body* b)
{
    b->transform->localToWorld(); // computed now: the next move is told
    // Several colliders on one object each have a Body with the same transform, so the map holds a
    // list per transform.
    watched[b->transform].push_back(b);
    b->transform->setWatcher(this);
}

// Takes the Body out of the queue of moved ones first; otherwise sync() would visit a record that
// destroyStatic() is about to free.
void WorldImpl::unwatch(Body* b)
{
    if (b->moved) moved.erase(std::remove(moved.begin(), moved.end(), b), moved.end());
    b->moved = false;
    auto it = watched.find(b->transform);
    if (it == watched.end()) return;
    std::vector<Body*>& on = it->second;
    on.erase(std::remove(on.begin(), on.end(), b), on.end());
    if (!on.empty()) return;
    watched.erase(it);
    // The watcher is taken off only when the last Body on this transform is gone, and only if it
    // is still this world.
    if (b->transform->watcher() == this) b->transform->setWatcher(nullptr);
}

// Called by a watched transform when it moves. It just queues the bodies; the flag keeps each one
// in the queue once, however often it moves before the next sync.
void WorldImpl::transformMoved(engine::Transform& t)
{
    auto it = watched.find(&t);
    if (it == watched.end()) return;
    for (Body* b : it->second)
        if (!b->moved)
        {
            b->moved = true;
            moved.push_back(b);
        }
}

// Frees the Body at the end, so b must not be used after this call. Its object leaves the world
// before that, as Bullet keeps a raw pointer to it.
void WorldImpl::destroyStatic(Body* b)
{
    if (b->inWorld) world->removeCollisionObject(b->object.get());
    unwatch(b);
    statics.erase(std::remove_if(statics.begin(), statics.end(), [b](const auto& p) { return p.get() == b; }),
                  statics.end());
}

// Breaks the link between a collider and its Body; a collider that is not placed has no home and
// is left as it is. A rigidbody goes on without the collider and is marked for a rebuild, while a
// still object or trigger exists for this one collider and is destroyed.
void WorldImpl::detach(Collider* c)
{
    Body* h = c->home_;
    if (!h) return;
    c->home_ = nullptr;
    c->child_ = -1;
    if (h->kind == Body::Kind::Dynamic)
    {
        h->colliders.erase(std::remove(h->colliders.begin(), h->colliders.end(), c), h->colliders.end());
        h->dirty = true;
        structureDirty = true;
    }
    else
    {
        destroyStatic(h);
    }
}

void WorldImpl::place(Collider* c)
{
    Rigidbody* rb = owningBody(c);
    // A trigger does not become part of the rigidbody's shape even when it sits on one; it gets an
    // object of its own and follows the transform.
    const bool solidOnBody = rb && !c->trigger_;
    c->shapeScale_ = c->transform().lossyScale();
    c->shape_.reset(); // a mesh's old shape reads the arrays the new one rebuilds
    c->shape_ = c->makeShape(c->shapeScale_, solidOnBody);
    // Such a collider stays without a home until something marks it as changed again.
    if (!c->shape_) return; // an empty mesh: nothing to collide with yet
    if (solidOnBody)
    {
        Body* b = rb->body_;
        b->colliders.push_back(c);
        // Sorted by serial, so the child numbers in the compound, and the collider that gives the
        // body its friction and bounce, do not depend on the order of placing.
        std::sort(b->colliders.begin(), b->colliders.end(),
                  [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
        c->home_ = b;
        b->dirty = true;
        return;
    }
    auto b = std::make_unique<Body>();
    b->kind = c->trigger_ ? Body::Kind::Trigger : Body::Kind::Static;
    b->rigidbody = rb;
    b->transform = &c->transform();
    b->colliders.push_back(c);
    b->object = std::make_unique<btCollisionObject>();
    btCollisionObject* o = b->object.get();
    o->setCollisionShape(c->shape_.get());
    o->setWorldTransform(colliderWorld(*c));
    o->setFriction(c->friction_);
    o->setRestitution(c->bounciness_);
    // Has to be set, like the collider list above, before the object is added: the broadphase asks
    // the filter about pairs at that moment, and the filter refuses an object that leads to no
    // Body.
    o->setUserPointer(b.get());
    o->setCompanionId(-2); // as Bullet's island pass leaves a still object, which it never walks here
    if (c->trigger_)
    {
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o->forceActivationState(DISABLE_DEACTIVATION); // a trigger keeps watching sleeping bodies
    }
    else
    {
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->forceActivationState(ISLAND_SLEEPING); // no per-step cost until something touches it
    }
    // The wide Bullet filter lets everything through; layers are judged by the world's own filter
    // and dispatcher instead.
    world->addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    world->updateSingleAabb(o);
    b->inWorld = true;
    b->seenVersion = c->transform().version();
    c->home_ = b.get();
    c->child_ = 0;
    // Still objects report their moves through the transform's watcher, so thousands of them cost
    // nothing per step. Rigidbodies are not watched; sync() compares their transform versions one
    // by one.
    watch(b.get());
    statics.push_back(std::move(b));
}

// Removes all joints attached to the body, also those that belong to the other body's object.
// Removing a constraint from the world takes its reference off both bodies, so the loop comes to
// an end. The joint components get a null pointer and are marked, so that buildJoints() makes them
// again.
void WorldImpl::dropConstraints(Body& b)
{
    btRigidBody* r = b.rigid();
    if (!r) return;
    while (r->getNumConstraintRefs() > 0)
    {
        btTypedConstraint* c = r->getConstraintRef(0);
        world->removeConstraint(c);
        if (c->getUserConstraintType() == kHingeType)
            static_cast<HingeJoint*>(c->getUserConstraintPtr())->hinge_ = nullptr;
        else if (c->getUserConstraintType() == kCharacterType)
            static_cast<CharacterJoint*>(c->getUserConstraintPtr())->joint_ = nullptr;
        delete c;
        jointsDirty = true;
    }
}

// Vehicles and constraints point straight at the Bullet body, so they are taken down before it
// leaves the world. The Body keeps its object, and a second call does nothing more because of the
// inWorld flag.
void WorldImpl::removeFromWorld(Body& b)
{
    for (auto& v : vehicles)
        if (v->rigidbody == b.rigidbody) destroyVehicle(*v);
    dropConstraints(b);
    if (b.inWorld) world->removeRigidBody(b.rigid());
    b.inWorld = false;
}

// Makes the Bullet body anew from the present colliders and settings. Position comes from the
// transform, velocity from the old body, or from the pending values if there was none. Vehicles
// and joints of the body are dropped on the way and built again after all bodies are done.
void WorldImpl::rebuild(Body& b)
{
    Rigidbody* rb = b.rigidbody;
    btVector3 linear = ToBt(rb->pendingVelocity_), angular = ToBt(rb->pendingAngular_);
    if (btRigidBody* old = b.rigid())
    {
        linear = old->getLinearVelocity();
        angular = old->getAngularVelocity();
    }
    removeFromWorld(b);
    vehiclesDirty = true;

    const engine::Transform& t = *b.transform;
    const engine::Vector3 pos = t.position();
    const engine::Quaternion rot = t.rotation();
    // The inverse rotation brings collider poses into the object's axes. Scale is not divided out,
    // so the offsets are in world units, and a centre of mass set by the game is multiplied by the
    // scale below to match.
    const engine::Quaternion inv = glm::inverse(rot);

    // Centre of mass: set by the game, else the volume-weighted centroid of the colliders.
    struct Part
    {
        engine::Vector3 p;
        engine::Quaternion q;
    };
    std::vector<Part> parts;
    parts.reserve(b.colliders.size());
    engine::Vector3 centroid(0.0f);
    float total = 0.0f;
    for (Collider* c : b.colliders)
    {
        const engine::Vector3 wp = c->transform().transformPoint(c->center_);
        Part part{inv * (wp - pos), inv * c->transform().rotation()};
        // The floor gives a collider without volume a tiny weight, so the total cannot be zero
        // when there are colliders. Volumes 1 at x = 0 and 3 at x = 4 give a centroid of 12 / 4 =
        // 3.
        const float v = std::max(1e-6f, c->volume(c->shapeScale_));
        centroid += part.p * v;
        total += v;
        parts.push_back(part);
    }
    if (rb->comSet_)
        b.com = rb->com_ * t.lossyScale();
    else
        b.com = total > 0.0f ? centroid / total : engine::Vector3(0.0f);

    btCollisionShape* shape = nullptr;
    // The old compound can go because the body that used it has already left the world.
    b.compound.reset();
    if (b.colliders.empty())
    {
        // Bullet needs a shape to give the body inertia and bounds even when it has no collider.
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.05f);
        shape = b.placeholder.get();
    }
    else if (b.colliders.size() == 1 && glm::length(parts[0].p - b.com) < 1e-5f &&
             std::abs(std::abs(parts[0].q.w) - 1.0f) < 1e-6f)
    {
        shape = b.colliders[0]->shape_.get(); // one collider on the centre: no compound needed
    }
    else
    {
        // The flag asks for a bounding tree over the children, which is made for more than eight
        // of them; with fewer, testing each child is cheap enough.
        b.compound = std::make_unique<btCompoundShape>(b.colliders.size() > 8);
        for (size_t i = 0; i < b.colliders.size(); ++i)
        {
            // Children are placed relative to the centre of mass, because that is the origin of a
            // Bullet body.
            b.compound->addChildShape(btTransform(ToBt(parts[i].q), ToBt(parts[i].p - b.com)),
                                      b.colliders[i]->shape_.get());
            // The child number equals the place in the collider list, which colliderAt() counts
            // on.
            b.colliders[i]->child_ = static_cast<int>(i);
        }
        shape = b.compound.get();
    }
    if (b.colliders.size() == 1) b.colliders[0]->child_ = 0;

    const bool kinematic = rb->kinematic_;
    // Zero mass is how Bullet marks a body that forces do not move; a dynamic body therefore gets
    // a small minimum, or a mass of zero would turn it into a still one.
    const float mass = kinematic ? 0.0f : std::max(1e-4f, rb->mass_);
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    // The Bullet pose is that of the centre of mass: the object's position plus the rotated
    // offset.
    info.m_startWorldTransform = btTransform(ToBt(rot), ToBt(pos + rot * b.com));
    // A Bullet body has one friction and one bounce, so the collider with the lowest serial
    // decides for all of them.
    info.m_friction = b.colliders.empty() ? 0.6f : b.colliders[0]->friction_;
    info.m_restitution = b.colliders.empty() ? 0.0f : b.colliders[0]->bounciness_;
    // drag as the fraction of speed lost per second
    info.m_linearDamping = std::clamp(1.0f - std::exp(-rb->drag_), 0.0f, 1.0f);
    // Bullet multiplies speed by (1 - damping) to the power of dt. A drag of 1 gives a damping of
    // 1 - e^-1 = 0.632, so a step of 0.02 s leaves e^-0.02, about 98 percent of the speed,
    // whatever the step length adds up to.
    info.m_angularDamping = std::clamp(1.0f - std::exp(-rb->angularDrag_), 0.0f, 1.0f);
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(&b);
    if (kinematic)
    {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Needed before the body is added: Bullet puts a massless body to sleep on adding unless
        // deactivation is disabled, and saveKinematicState() passes sleeping bodies over, so their
        // moves would push nothing.
        body->setActivationState(DISABLE_DEACTIVATION);
    }
    // Set before adding as well, since Bullet hands the world's gravity to a body at that moment
    // unless this flag is there.
    if (!rb->useGravity_) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (rb->freezeRotation_) body->setAngularFactor(0.0f);
    body->setSleepingThresholds(rb->sleepThreshold_, rb->sleepThreshold_ * 1.25f);
    // fast small things (a thrown ball, a bumped sign) must not tunnel through thin walls
    btVector3 c;
    btScalar radius;
    shape->getBoundingSphere(c, radius);
    // Moving further than half the bounding radius in one step switches on the swept test, done
    // with a sphere slightly smaller than that. A radius of 0.2 gives a threshold of 0.1 and a
    // sphere of 0.08, so at 0.02 s per step it starts above 5 units per second.
    body->setCcdMotionThreshold(radius * 0.5f);
    body->setCcdSweptSphereRadius(radius * 0.4f);
    // Frees the old Bullet body, which removeFromWorld() has already taken out of the world.
    b.object = std::move(body);
    btRigidBody* r = b.rigid();
    world->addRigidBody(r, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (!rb->useGravity_) r->setGravity(btVector3(0, 0, 0));
    if (!kinematic)
    {
        r->setLinearVelocity(linear);
        r->setAngularVelocity(rb->freezeRotation_ ? btVector3(0, 0, 0) : angular);
    }
    b.inWorld = true;
    b.dirty = false;
    // Records the version just used, so sync() does not read the rebuild as a move by the game and
    // teleport the body.
    b.seenVersion = t.version();
    b.prevPos = b.curPos = pos;
    b.prevRot = b.curRot = rot;
    // The joints were dropped with the old body and can be built now that a new one exists.
    jointsDirty = true;
}

// Moves a still object or trigger to where its transform is now. Such a Body has exactly one
// collider, given to it in place().
void WorldImpl::syncStatic(Body& b)
{
    Collider* c = b.colliders[0];
    const engine::Vector3 scale = c->transform().lossyScale();
    if (glm::length(scale - c->shapeScale_) > 1e-4f)
    {
        // This destroys the Body that b refers to, so nothing may touch b after the call; hence
        // the immediate return.
        colliderChanged(c); // rebuilt with the new scale at the end of this sync
        return;
    }
    btCollisionObject* o = b.object.get();
    const btTransform to = colliderWorld(*c);
    b.seenVersion = c->transform().version();
    if (!std::isfinite(to.getOrigin().length2())) return; // a broken pose: it stays where it was
    o->setWorldTransform(to);
    // The previous pose is set along with the present one, so the jump does not look like motion.
    o->setInterpolationWorldTransform(o->getWorldTransform());
    world->updateSingleAabb(o);
    b.seenVersion = c->transform().version();
}

// The town's still meshes come in by the thousand when it loads, and each wants its collision
// tree: those trees are built side by side on worker threads before the colliders are placed one
// by one as always. A handful of meshes (a spawned walker, a moved sign) are built in place.
void WorldImpl::prebuildStillMeshes(const std::vector<Collider*>& todo)
{
    constexpr size_t kWorthThreads = 20000; // triangles
    std::vector<std::pair<MeshCollider*, engine::Vector3>> meshes;
    size_t triangles = 0;
    for (Collider* c : todo)
    {
        auto* m = dynamic_cast<MeshCollider*>(c);
        if (!m || m->triangleCount() == 0 || !m->isActiveAndEnabled()) continue;
        Rigidbody* rb = owningBody(c);
        if (rb && !c->trigger_) continue; // on a body it is a hull, made in place
        // The scale is read here, on the calling thread, so the workers do not have to touch
        // transforms.
        meshes.emplace_back(m, c->transform().lossyScale());
        triangles += m->triangleCount();
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Below the limit, or on a single core, nothing is prepared and place() builds each shape
    // itself.
    if (triangles < kWorthThreads || cores < 2) return;
    // No more workers than meshes, cores or eight. With 4 cores and 3 meshes there are 3: two new
    // threads and the calling one.
    const size_t workers = std::min<size_t>(std::min(cores, 8u), meshes.size());
    // the biggest trees first, each worker taking the next mesh left, so none waits on one giant
    std::sort(meshes.begin(), meshes.end(),
              [](const auto& a, const auto& b)
              { return a.first->triangleCount() > b.first->triangleCount(); });
    // Each fetch and increment hands out an index once, so no two workers build the same mesh.
    std::atomic<size_t> next{0};
    auto work = [&]
    {
        for (size_t i = next++; i < meshes.size(); i = next++)
            meshes[i].first->prebuild(meshes[i].second);
    };
    std::vector<std::thread> pool;
    for (size_t w = 1; w < workers; ++w)
        pool.emplace_back(work);
    work();
    // Everything must be joined before returning: the workers use local variables by reference,
    // and the shapes are needed right after this call.
    for (std::thread& t : pool)
        t.join();
}

void WorldImpl::syncStructure()
{
    // Work done in a pass may mark the structure as dirty again, so a second pass picks that up.
    // The limit of two keeps such marks from looping for ever; anything left waits for the next
    // sync.
    for (int pass = 0; pass < 2 && structureDirty; ++pass)
    {
        structureDirty = false;
        std::vector<Collider*> todo;
        // The list is swapped out first, so colliders marked during the loop land in a fresh list
        // instead of changing the one being walked.
        todo.swap(dirtyColliders);
        prebuildStillMeshes(todo);
        for (Collider* c : todo)
        {
            // Makes certain that a collider which already has a home is not placed twice.
            detach(c);
            place(c);
        }
        // Parents have to come before children for writePoses(): writing a parent drags its
        // children along, and each child's own pose is then written over that.
        if (orderDirty)
        {
            for (auto& b : bodies)
                b->depth = Depth(b->transform);
            std::stable_sort(bodies.begin(), bodies.end(),
                             [](const auto& x, const auto& y) { return x->depth < y->depth; });
            orderDirty = false;
        }
        // Comes after all colliders are placed, so a body that gained many colliders is rebuilt
        // once with the full list.
        for (auto& b : bodies)
            if (b->dirty) rebuild(*b);
    }
    // Vehicles and joints come last because they take pointers to Bullet bodies, which the
    // rebuilds above replace.
    if (vehiclesDirty) buildVehicles();
    if (jointsDirty) buildJoints();
}

void WorldImpl::sync()
{
    syncStructure();
    // Transforms moved by the game since the last step: bodies teleport, except kinematic ones
    // moved by movePosition, which glide there during the step (Bullet takes their velocity from
    // the move, so they push what is in the way); statics follow.
    for (auto& bp : bodies)
    {
        Body& b = *bp;
        // An unchanged version means the game has not moved the object since the last pose was
        // written or read.
        if (b.transform->version() == b.seenVersion) continue;
        btRigidBody* r = b.rigid();
        const engine::Vector3 p = b.transform->position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        {
            // a broken pose would poison the whole world: the body stays where it was
            engine::Debug::LogWarning("ignored a non-finite position of " + b.transform->gameObject().name());
            // The version is noted all the same, so the warning comes once per broken move and not
            // each step.
            b.seenVersion = b.transform->version();
            continue;
        }
        const engine::Quaternion rot = b.transform->rotation();
        const btTransform to(ToBt(rot), ToBt(b.transform->position() + rot * b.com));
        r->setWorldTransform(to);
        // For a glide the previous pose is left alone, and Bullet gets the velocity from the
        // difference between the two. The flag holds for one move and is cleared below in any
        // case.
        const bool glide = b.kinematic() && b.rigidbody->glide_;
        b.rigidbody->glide_ = false;
        if (!glide)
        {
            // For a teleport both poses are set to the target, so no velocity comes from the jump;
            // the body is woken in case it now hangs in the air.
            r->setInterpolationWorldTransform(to);
            r->activate(true);
            b.prevPos = b.curPos = b.transform->position();
            b.prevRot = b.curRot = rot;
        }
        // Done by hand, because the world's own refresh skips kinematic bodies and sleeping ones.
        world->updateSingleAabb(r);
        b.seenVersion = b.transform->version();
    }
    std::vector<Body*> due;
    // Swapped out before the walk: syncStatic() may destroy a Body, which also edits the moved
    // list.
    due.swap(moved);
    for (Body* b : due)
    {
        // Cleared first, so a move that comes later queues the Body again.
        b->moved = false;
        if (b->transform->version() != b->seenVersion)
            syncStatic(*b);
        else
            b->transform->localToWorld(); // read, so that its next move is told
    }
    if (structureDirty) syncStructure(); // a static changed scale: placed again with its new size
}

// --- vehicles ------------------------------------------------------------------------------

void WorldImpl::destroyVehicle(Vehicle& v)
{
    // Takes down the Bullet vehicle and frees its wheels, but leaves the entry in the list.
    // Callers loop over that list while calling this, so erasing is left to buildVehicles().
    v.vehicle.reset();
    for (WheelCollider* w : v.wheels)
    {
        w->vehicle_ = nullptr;
        w->index_ = -1;
    }
    v.wheels.clear();
    v.dirty = true;
    vehiclesDirty = true;
}

void WorldImpl::buildVehicles()
{
    // which wheels each car has now
    std::vector<std::pair<Rigidbody*, std::vector<WheelCollider*>>> cars;
    for (WheelCollider* w : wheels)
    {
        Rigidbody* rb = w->attachedRigidbody();
        // Wheels without a live, moving body are left out; a kinematic car is not driven by its
        // wheels.
        if (!rb || !rb->body_ || !rb->body_->inWorld || rb->kinematic_) continue;
        auto it = std::find_if(cars.begin(), cars.end(), [rb](const auto& p) { return p.first == rb; });
        if (it == cars.end())
            cars.push_back({rb, {w}});
        else
            it->second.push_back(w);
    }
    // Ordered by place under the parent, so the comparison with the old wheel list below does not
    // depend on the order in which wheels were registered.
    for (auto& [rb, list] : cars)
        std::stable_sort(list.begin(), list.end(),
                         [](WheelCollider* a, WheelCollider* b)
                         { return a->transform().siblingIndex() < b->transform().siblingIndex(); });

    for (auto& v : vehicles)
    {
        auto it =
            std::find_if(cars.begin(), cars.end(), [&](const auto& p) { return p.first == v->rigidbody; });
        // A vehicle survives only if its car is still there with the very same wheels; otherwise
        // it is taken down and built again.
        if (it == cars.end() || it->second != v->wheels || !v->vehicle) destroyVehicle(*v);
    }
    vehicles.erase(std::remove_if(vehicles.begin(), vehicles.end(),
                                  [&](const auto& v)
                                  {
                                      return !v->vehicle && std::none_of(cars.begin(), cars.end(),
                                                                         [&](const auto& p)
                                                                         { return p.first == v->rigidbody; });
                                  }),
                   vehicles.end());
    for (auto& [rb, list] : cars)
    {
        auto it = std::find_if(vehicles.begin(), vehicles.end(),
                               [rb = rb](const auto& v) { return v->rigidbody == rb; });
        Vehicle* v = nullptr;
        if (it == vehicles.end())
        {
            vehicles.push_back(std::make_unique<Vehicle>());
            v = vehicles.back().get();
            v->rigidbody = rb;
        }
        else
        {
            v = it->get();
        }
        // An intact vehicle is kept as it is, and so keeps its suspension and wheel rotation.
        if (v->vehicle) continue;
        btRigidBody* chassis = rb->body_->rigid();
        v->raycaster = std::make_unique<VehicleRaycaster>(*this, rb);
        btRaycastVehicle::btVehicleTuning tuning;
        v->vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, v->raycaster.get());
        // Tells Bullet which axes point right, up and forward: x, y and z.
        v->vehicle->setCoordinateSystem(0, 1, 2);
        const btTransform& ct = chassis->getWorldTransform();
        const engine::Quaternion carRot = rb->transform().rotation();
        for (WheelCollider* w : list)
        {
            const engine::Vector3 top = w->transform().position() + carRot * w->center_;
            // Bullet wants the mounting point in the chassis' own space, whose origin is the
            // centre of mass and not the object's position. Using the chassis transform takes care
            // of that offset.
            const btVector3 local = ct.invXform(ToBt(top));
            const float d = std::max(0.01f, w->suspensionDistance_);
            // The wheel's ray goes straight down in the chassis' space and its axle lies along -x.
            btWheelInfo& info = v->vehicle->addWheel(local, btVector3(0, -1, 0), btVector3(-1, 0, 0), d,
                                                     std::max(0.01f, w->radius_), tuning, false);
            // Set so high that Bullet does not cut off the spring force under a heavy load or a
            // hard landing.
            info.m_maxSuspensionForce = 1e7f;
            w->vehicle_ = v;
            w->index_ = v->vehicle->getNumWheels() - 1;
        }
        v->wheels = list;
        v->dirty = false;
        // Keeps the chassis from falling asleep, so that it answers at once to motor and steering.
        chassis->forceActivationState(DISABLE_DEACTIVATION);
        // Gives the wheels a valid pose before the first step has run.
        for (int i = 0; i < v->vehicle->getNumWheels(); ++i)
            v->vehicle->updateWheelTransform(i, false);
    }
    vehiclesDirty = false; // last: tearing down an old vehicle above marks it again
}

// Copies the wheel settings into Bullet at each step, so changes to spring, grip, torque or
// steering need no rebuild.
void WorldImpl::applyVehicleInputs(float dt)
{
    for (auto& vp : vehicles)
    {
        btRaycastVehicle* v = vp->vehicle.get();
        if (!v) continue;
        // The mass is a divisor below, hence the floor.
        const float mass = std::max(1.0f, vp->rigidbody->mass_);
        for (WheelCollider* w : vp->wheels)
        {
            btWheelInfo& info = v->getWheelInfo(w->index_);
            const float d = std::max(0.01f, w->suspensionDistance_);
            const float r = std::max(0.01f, w->radius_);
            // The spring carries the car from full extension up to the top of its travel; Bullet
            // counts stiffness and damping per kilogram of chassis.
            info.m_suspensionRestLength1 = d;
            info.m_maxSuspensionTravelCm = d * 100.0f;
            info.m_wheelsRadius = r;
            // Bullet multiplies by the chassis mass again. A spring of 35000 on a car of 1400 is
            // passed as 25; pressed in by 0.1 it gives 25 * 0.1 * 1400 = 3500, the same as 35000 *
            // 0.1.
            info.m_suspensionStiffness = w->spring_.spring / mass;
            info.m_wheelsDampingCompression = w->spring_.damper / mass;
            info.m_wheelsDampingRelaxation = w->spring_.damper / mass;
            info.m_frictionSlip = std::max(0.0f, w->grip_);
            info.m_rollInfluence = 0.1f; // keeps the car on its wheels in hard corners
            v->setSteeringValue(w->steerAngle_ * engine::kDeg2Rad, w->index_);
            if (w->brakeTorque_ > 0.0f)
            {
                // Bullet takes the brake as the largest impulse per step that stops the wheel;
                // it ignores the brake on a driven wheel, so a braked wheel is not driven.
                v->applyEngineForce(0.0f, w->index_);
                // Torque over radius is the force at the rim, and times dt the impulse of one
                // step: 600 / 0.3 * 0.02 = 40.
                v->setBrake(w->brakeTorque_ / r * dt, w->index_);
            }
            else
            {
                // A torque of 300 on a radius of 0.3 pushes with 1000. With no torque, a car of
                // mass 1200 at 0.02 s per step gets a brake of 0.015 * 9.81 * 1200 / 4 * 0.02,
                // about 0.88 per wheel.
                v->applyEngineForce(w->motorTorque_ / r, w->index_);
                // rolling resistance: a coasting car slows down instead of rolling for ever
                v->setBrake(w->motorTorque_ == 0.0f ? 0.015f * 9.81f * mass / 4.0f * dt : 0.0f, w->index_);
            }
        }
    }
}

// --- joints --------------------------------------------------------------------------------

namespace
{
// The matrix is filled row by row, so p, q and z end up as its columns. Bullet's hinge turns about
// the z axis of its frame. The vector must have length one, or the result is no rotation.
btMatrix3x3 BasisWithZ(const btVector3& z)
{
    btVector3 p, q;
    btPlaneSpace1(z, p, q);
    return btMatrix3x3(p.x(), q.x(), z.x(), p.y(), q.y(), z.y(), p.z(), q.z(), z.z());
}
// The same with the given vector as the first column, since the cone-twist joint twists about x.
btMatrix3x3 BasisWithX(const btVector3& x)
{
    btVector3 p, q;
    btPlaneSpace1(x, p, q);
    return btMatrix3x3(x.x(), p.x(), q.x(), x.y(), p.y(), q.y(), x.z(), p.z(), q.z());
}
} // namespace

// Gives the Bullet body a joint may be attached to, or null if there is none yet. A body waiting
// for a rebuild counts as not ready, because its present object is about to be replaced.
btRigidBody* WorldImpl::ready(Rigidbody* rb)
{
    if (!rb || !rb->body_ || !rb->body_->inWorld || rb->body_->dirty) return nullptr;
    return rb->body_->rigid();
}

namespace
{
btTransform ObjectPose(const engine::Transform& t)
{
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// A joint frame kept in an object's space, as Bullet wants it: relative to the body's centre of mass.
btTransform InBody(const engine::Vector3& p, const engine::Quaternion& q, const Body& b)
{
    // Shifts the frame by the offset of the centre of mass: with com (0, 1, 0), an anchor at (0,
    // 1, 0) lands on Bullet's origin.
    return btTransform(btQuaternion::getIdentity(), ToBt(-b.com)) * btTransform(ToBt(q), ToBt(p));
}

// A character joint's frame in the world: its twist axis along the joint's axis, at its anchor.
btTransform CharacterPose(const CharacterJoint& j)
{
    const engine::Transform& t = j.transform();
    engine::Vector3 axisW = t.transformDirection(j.axis());
    // An axis of no length cannot be normalised, so the object's up direction stands in for it.
    if (glm::length(axisW) < 1e-6f) axisW = t.up();
    return btTransform(BasisWithX(ToBt(glm::normalize(axisW))), ToBt(t.transformPoint(j.anchor())));
}

} // namespace

// Fixes where the joint sits on each object, once. When a body is rebuilt later, the joint comes
// back with its first rest pose and not with whatever bent pose the objects have by then. Without
// a second body, the other frame is the pose in the world.
template <class J> void WorldImpl::frame(J& j, Rigidbody& self, Rigidbody* other, const btTransform& pose)
{
    if (j.framed_) return;
    const btTransform a = ObjectPose(self.transform()).inverse() * pose;
    const btTransform b = other ? ObjectPose(other->transform()).inverse() * pose : pose;
    j.framePosA_ = FromBt(a.getOrigin());
    j.frameRotA_ = FromBt(a.getRotation());
    j.framePosB_ = FromBt(b.getOrigin());
    j.frameRotB_ = FromBt(b.getRotation());
    j.framed_ = true;
}

// Turns the kept frames into Bullet's at each build. They are stored relative to the objects and
// not to the centre of mass, so they stay valid when that moves with a change of colliders.
template <class J>
void WorldImpl::frames(const J& j, Rigidbody& self, Rigidbody* other, btTransform& a, btTransform& b)
{
    a = InBody(j.framePosA_, j.frameRotA_, *self.body_);
    b = other ? InBody(j.framePosB_, j.frameRotB_, *other->body_)
              : btTransform(ToBt(j.frameRotB_), ToBt(j.framePosB_));
}

// Takes the frame again from the present pose, overriding the one kept. A constraint that already
// exists is not touched; the new frame counts when the joint is next built.
void CharacterJoint::fixFrame()
{
    Rigidbody* self = gameObject().getComponent<Rigidbody>();
    if (!self) return;
    framed_ = false;
    WorldImpl::frame(*this, *self, connected_.get(), CharacterPose(*this));
}

void WorldImpl::buildJoints()
{
    // A joint skipped below is not marked again here; the rebuild that makes its body ready sets
    // the flag.
    jointsDirty = false;
    for (HingeJoint* h : hinges)
    {
        if (h->hinge_) continue;
        Rigidbody* self = h->gameObject().getComponent<Rigidbody>();
        btRigidBody* a = ready(self);
        if (!a) continue;
        Rigidbody* other = h->connected_.get();
        btRigidBody* b = other ? ready(other) : nullptr;
        // The joint names another body that is not ready, so it waits; going on would tie it to
        // the world instead.
        if (other && !b) continue;
        const engine::Transform& t = h->transform();
        engine::Vector3 axisW = t.transformDirection(h->axis_);
        if (glm::length(axisW) < 1e-6f) axisW = t.right();
        frame(*h, *self, other,
              btTransform(BasisWithZ(ToBt(glm::normalize(axisW))), ToBt(t.transformPoint(h->anchor_))));
        btTransform fa, fb;
        frames(*h, *self, other, fa, fb);
        btHingeConstraint* c = b ? new btHingeConstraint(*a, *b, fa, fb) : new btHingeConstraint(*a, fa);
        if (!b) c->setFrames(fa, fb); // hinged to the world where it was first built
        c->setUserConstraintType(kHingeType);
        c->setUserConstraintPtr(h);
        h->hinge_ = c;
        // Called after hinge_ is set, since it has to reach the new constraint.
        h->changed(); // limits now
        // The second argument turns off collisions between the two linked bodies, which usually
        // overlap at the hinge.
        world->addConstraint(c, true);
        a->activate(true);
    }
    for (CharacterJoint* j : characterJoints)
    {
        if (j->joint_) continue;
        Rigidbody* self = j->gameObject().getComponent<Rigidbody>();
        btRigidBody* a = ready(self);
        if (!a) continue;
        Rigidbody* other = j->connected_.get();
        btRigidBody* b = other ? ready(other) : nullptr;
        if (other && !b) continue;
        frame(*j, *self, other, CharacterPose(*j));
        btTransform fa, fb;
        frames(*j, *self, other, fa, fb);
        btConeTwistConstraint* c =
            b ? new btConeTwistConstraint(*a, *b, fa, fb) : new btConeTwistConstraint(*a, fa);
        // As with the hinge, the frame kept from the first build replaces the one Bullet took from
        // the body's present pose.
        if (!b) c->setFrames(fa, fb);
        // Both swing limits are equal, so the limb moves within a round cone; the third limit is
        // the twist about its own axis.
        c->setLimit(j->swing_ * engine::kDeg2Rad, j->swing_ * engine::kDeg2Rad, j->twist_ * engine::kDeg2Rad);
        c->setUserConstraintType(kCharacterType);
        c->setUserConstraintPtr(j);
        j->joint_ = c;
        world->addConstraint(c, true);
    }
}

// Turns the hinge spring into a torque by hand: stiffness times the angle still to go, in radians,
// less damping times the turning speed. With spring 10, target 90 degrees, angle 0, damper 1 and
// rate 2, that is 15.71 - 2 = 13.71. It must run before the simulation, which uses up the torques
// and clears them.
void WorldImpl::applyHingeSprings()
{
    for (HingeJoint* h : hinges)
    {
        btHingeConstraint* c = h->hinge_;
        if (!c || !h->useSpring_) continue;
        btRigidBody& a = c->getRigidBodyA();
        btRigidBody& b = c->getRigidBodyB();
        // The hinge axis in the world: the z column of the joint frame, turned with body A.
        const btVector3 axis = a.getWorldTransform().getBasis() * c->getAFrame().getBasis().getColumn(2);
        const float angle = c->getHingeAngle();
        const float rate = (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis);
        const float torque = h->spring_.spring * (h->spring_.targetPosition * engine::kDeg2Rad - angle) -
                             h->spring_.damper * rate;
        // A spring at rest is left alone, so that it does not keep waking its body.
        if (std::abs(torque) < 1e-6f) continue;
        a.applyTorque(axis * torque);
        // The other side gets the opposite torque, unless it is the world or a kinematic body,
        // which torque cannot turn.
        if (!b.isStaticOrKinematicObject()) b.applyTorque(-axis * torque);
        a.activate();
    }
}

// --- the step ------------------------------------------------------------------------------

void WorldImpl::step(float dt)
{
    lastDt = dt;
    sync();
    for (auto& b : bodies)
    {
        // Kept from before the solver, so collision events report the speed of the impact and not
        // what is left after the bounce.
        b->preVelocity = b->rigid()->getLinearVelocity();
        b->prevPos = b->curPos;
        b->prevRot = b->curRot;
    }
    applyVehicleInputs(dt);
    // The wheels push before the step rather than after it (as a Bullet action would), so that
    // a car at rest reads a velocity of zero instead of one step of gravity.
    for (auto& v : vehicles)
        if (v->vehicle) v->vehicle->updateVehicle(dt);
    applyHingeSprings();
    // With zero substeps Bullet makes one step of exactly dt instead of dividing time by its own
    // clock.
    world->stepSimulation(dt, 0, dt);
    // Poses are written before any event goes out, so callbacks see objects where the step has put
    // them. Events come last because callbacks may change the world.
    writePoses();
    gatherContacts();
    diffPairs();
    dispatch();
}

// Carries the simulated poses to the transforms. It relies on bodies being sorted parents first.
void WorldImpl::writePoses()
{
    for (auto& bp : bodies)
    {
        Body& b = *bp;
        btRigidBody* r = b.rigid();
        // The game places kinematic bodies, so here the pose goes the other way, from the
        // transform into the record.
        if (b.kinematic())
        {
            b.curPos = b.transform->position();
            b.curRot = b.transform->rotation();
            continue;
        }
        if (!r->isActive()) continue; // asleep: nothing moved
        const btTransform& t = r->getWorldTransform();
        b.curRot = FromBt(t.getRotation());
        b.curPos = ObjectPosition(t, b);
        b.transform->setPositionAndRotation(b.curPos, b.curRot);
    }
    // after all writes, so that a parent bone moving its children does not read as a teleport
    for (auto& b : bodies)
        b->seenVersion = b->transform->version();
    // The chassis has moved since the wheels were last placed, so their poses are worked out again
    // from it.
    for (auto& v : vehicles)
        if (v->vehicle)
            for (int i = 0; i < v->vehicle->getNumWheels(); ++i)
            {
                // Bullet clears the contact flag when it places a wheel; the flag is this step's
                btWheelInfo& info = v->vehicle->getWheelInfo(i);
                const bool contact = info.m_raycastInfo.m_isInContact;
                v->vehicle->updateWheelTransform(i, false);
                info.m_raycastInfo.m_isInContact = contact;
            }
}

// Collects what touches now, as one entry per pair of colliders, sorted by key and with up to four
// points. The sorting is what diffPairs() needs to compare two steps in one walk.
void WorldImpl::gatherContacts()
{
    found.clear();
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i)
    {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const Body* ba = BodyOf(m->getBody0());
        const Body* bb = BodyOf(m->getBody1());
        // Asked again here, because a contact made earlier may outlive a change of layers.
        if (!ba || !bb || !canPair(ba, bb)) continue;
        const bool trigger = ba->kind == Body::Kind::Trigger || bb->kind == Body::Kind::Trigger;
        for (int j = 0; j < np; ++j)
        {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (trigger && pt.getDistance() > 0.0f) continue; // a trigger counts real overlap only
            Collider* ca = colliderAt(m->getBody0(), pt.m_index0);
            Collider* cb = colliderAt(m->getBody1(), pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            ContactPoint cp;
            // The collider with the lower serial becomes a, so a pair looks the same whichever way
            // Bullet lists it. Bullet's normal points from its second body to its first; with the
            // swap and the sign change it points from b to a in both cases, and the point lies on
            // b.
            if (ca->serial_ < cb->serial_)
            {
                cp.point = FromBt(pt.getPositionWorldOnB());
                cp.normal = FromBt(pt.m_normalWorldOnB);
            }
            else
            {
                std::swap(ca, cb);
                cp.point = FromBt(pt.getPositionWorldOnA());
                cp.normal = -FromBt(pt.m_normalWorldOnB);
            }
            cp.separation = pt.getDistance();
            const uint64_t key = pairKey(ca, cb);
            // Compares with the last entry only, which is enough for points that follow one
            // another; repeats further apart are merged after the sort.
            if (found.empty() || found.back().key != key)
            {
                PairContact pc;
                pc.a = ca;
                pc.b = cb;
                pc.key = key;
                pc.trigger = trigger;
                found.push_back(pc);
            }
            PairContact& pc = found.back();
            // Points beyond the fourth are dropped.
            if (pc.count < 4) pc.points[pc.count++] = cp;
        }
    }
    std::sort(found.begin(), found.end(),
              [](const PairContact& x, const PairContact& y) { return x.key < y.key; });
    // merge the manifolds of one pair (a compound meets a mesh through several)
    size_t w = 0;
    // Closes up the list in place, with w as the next free slot: keys 5, 5, 9 become 5, 9. Two
    // entries with 3 and 2 points give one with 4.
    for (size_t r = 0; r < found.size(); ++r)
    {
        if (w > 0 && found[w - 1].key == found[r].key)
        {
            PairContact& into = found[w - 1];
            for (int k = 0; k < found[r].count && into.count < 4; ++k)
                into.points[into.count++] = found[r].points[k];
            continue;
        }
        if (w != r) found[w] = found[r];
        ++w;
    }
    found.resize(w);
}

// Goes through the rigidbody and not the home itself, so a trigger riding on a body reports that
// body's speed. Anything without a live body counts as standing still. Spin is not included.
btVector3 WorldImpl::velocityOf(const Collider* c)
{
    const Body* h = c->home_;
    if (!h || !h->rigidbody || !h->rigidbody->body_) return {0, 0, 0};
    return h->rigidbody->body_->preVelocity;
}

// Velocities and points are copied now, because by the time the event is delivered the collider
// may have lost its body.
Event WorldImpl::makeEvent(Event::Kind kind, const PairContact& p, bool removal)
{
    Event e{kind, p.a, p.b};
    e.velocityA = velocityOf(p.a);
    e.velocityB = velocityOf(p.b);
    e.count = p.count;
    e.points = p.points;
    e.removal = removal;
    return e;
}

// Walks last step's pairs and this step's side by side, both sorted by key. With old keys 2, 5 and
// new keys 5, 8, pair 2 gets an exit, pair 8 an enter, and pair 5 a stay if it is a trigger; a
// solid pair that goes on touching gets no event.
void WorldImpl::diffPairs()
{
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < found.size())
    {
        if (j == found.size() || (i < pairs.size() && pairs[i].key < found[j].key))
        {
            const PairContact& p = pairs[i++];
            events.push_back(
                makeEvent(p.trigger ? Event::Kind::TriggerExit : Event::Kind::CollisionExit, p, false));
        }
        else if (i == pairs.size() || found[j].key < pairs[i].key)
        {
            const PairContact& p = found[j++];
            events.push_back(
                makeEvent(p.trigger ? Event::Kind::TriggerEnter : Event::Kind::CollisionEnter, p, false));
        }
        else
        {
            const PairContact& old = pairs[i++];
            const PairContact& now = found[j++];
            // A collider was switched between solid and trigger while touching: the old kind of
            // contact ends and the new one begins.
            if (old.trigger != now.trigger)
            {
                events.push_back(makeEvent(
                    old.trigger ? Event::Kind::TriggerExit : Event::Kind::CollisionExit, old, false));
                events.push_back(makeEvent(
                    now.trigger ? Event::Kind::TriggerEnter : Event::Kind::CollisionEnter, now, false));
            }
            else if (now.trigger)
            {
                events.push_back(makeEvent(Event::Kind::TriggerStay, now, false));
            }
        }
    }
    // The new pairs become the ones to compare with next time, and swapping keeps the memory of
    // both lists in use.
    pairs.swap(found);
}

// Ends all pairs of a collider that is leaving and drops them from the list. The rest move up
// without changing order, so the list stays sorted.
void WorldImpl::exitPairsOf(Collider* c)
{
    size_t w = 0;
    for (size_t r = 0; r < pairs.size(); ++r)
    {
        if (pairs[r].a == c || pairs[r].b == c)
        {
            // an enter still waiting in this pass is withdrawn instead: no exit without an enter
            bool withdrawn = false;
            if (dispatching)
                for (size_t k = dispatchAt + 1; k < events.size(); ++k)
                {
                    Event& e = events[k];
                    if ((e.kind == Event::Kind::TriggerEnter || e.kind == Event::Kind::CollisionEnter) &&
                        e.a.get() == pairs[r].a && e.b.get() == pairs[r].b)
                    {
                        // An event without its first collider is skipped by dispatch().
                        e.a = nullptr;
                        withdrawn = true;
                    }
                }
            if (withdrawn) continue;
            // Marked as a removal, so it is delivered although the collider has left the world by
            // then.
            events.push_back(makeEvent(
                pairs[r].trigger ? Event::Kind::TriggerExit : Event::Kind::CollisionExit, pairs[r], true));
            continue;
        }
        if (w != r) pairs[w] = pairs[r];
        ++w;
    }
    pairs.resize(w);
}

// Delivers the queue to both sides of each pair. A call from within a callback returns at once,
// and the loop already running picks up whatever was added, since it checks the size anew each
// time.
void WorldImpl::dispatch()
{
    if (dispatching) return;
    dispatching = true;
    // callbacks may disable colliders, which appends their exits to this same queue
    for (dispatchAt = 0; dispatchAt < events.size(); ++dispatchAt)
    {
        // A copy, since a callback may add events and so move the whole queue in memory.
        const Event e = events[dispatchAt];
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        if (!e.removal && (!a->world_ || !b->world_)) continue; // left the world earlier in this pass
        const bool trigger = e.kind == Event::Kind::TriggerEnter || e.kind == Event::Kind::TriggerStay ||
                             e.kind == Event::Kind::TriggerExit;
        for (int side = 0; side < 2; ++side)
        {
            Collider* self = side == 0 ? a : b;
            Collider* other = side == 0 ? b : a;
            // Looked at again for the second side, as the callbacks of the first may have
            // destroyed either collider.
            if (!e.a || !e.b) break;
            Collision c;
            if (!trigger)
            {
                c.collider = other;
                c.rigidbody = other->attachedRigidbody();
                // Names the object with the rigidbody if there is one, not the child that carries
                // the collider.
                c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other->gameObject();
                const btVector3 vo = side == 0 ? e.velocityB : e.velocityA;
                const btVector3 vs = side == 0 ? e.velocityA : e.velocityB;
                c.velocity = FromBt(vo);
                // The other's velocity less one's own: running into a wall at 5 along x reads as
                // -5.
                c.relativeVelocity = FromBt(vo - vs);
                c.contactCount = e.count;
                c.contacts = e.points;
                // The stored normal points towards a, so it is turned round for b; each side thus
                // sees a normal pointing from the other towards itself.
                if (side == 1)
                    for (int k = 0; k < e.count; ++k)
                        c.contacts[k].normal = -c.contacts[k].normal;
            }
            // Both receivers are noted before any callback runs, because a callback may destroy
            // the objects or take the collider off its body.
            engine::Ref<engine::GameObject> own(&self->gameObject());
            Rigidbody* rb = self->attachedRigidbody();
            // Left null when the rigidbody sits on the collider's own object, which would
            // otherwise get the event twice.
            engine::Ref<engine::GameObject> bodyObject(
                rb && &rb->gameObject() != &self->gameObject() ? &rb->gameObject() : nullptr);
            Deliver(own.get(), e.kind, *other, c);
            if (!e.a || !e.b) break;
            Deliver(bodyObject.get(), e.kind, *other, c);
        }
    }
    events.clear();
    dispatching = false;
}

// --- World ---------------------------------------------------------------------------------

World::World(engine::Scene& scene) : scene_(scene), impl_(std::make_unique<WorldImpl>(*this)) {}
// Defined where WorldImpl is a complete type, as the owning pointer needs that to delete it.
World::~World() = default;

void World::fixedStep(float dt)
{
    impl_->step(dt);
}

engine::Vector3 World::gravity() const
{
    return FromBt(impl_->world->getGravity());
}

// Bullet passes new gravity on to its active bodies only, so the loop sets it on the sleeping ones
// too and wakes them. Bodies that do not use gravity are left out.
void World::setGravity(const engine::Vector3& g)
{
    impl_->world->setGravity(ToBt(g));
    for (auto& b : impl_->bodies)
        if (btRigidBody* r = b->rigid(); r && b->rigidbody->useGravity())
        {
            r->setGravity(ToBt(g));
            r->activate();
        }
}

int World::bodyCount() const
{
    return static_cast<int>(impl_->bodies.size());
}
// Triggers are counted as well, since place() keeps them in the same list as the still objects.
int World::staticCount() const
{
    return static_cast<int>(impl_->statics.size());
}
int World::vehicleCount() const
{
    // Entries whose vehicle has been taken down and not built again are not counted.
    int n = 0;
    for (auto& v : impl_->vehicles)
        n += v->vehicle != nullptr;
    return n;
}

} // namespace physics
