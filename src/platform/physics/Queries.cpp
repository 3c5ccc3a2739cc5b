/*
 * Answers ray casts, sphere sweeps and sphere overlaps through Bullet and turns the results back
 * into colliders and engine vectors. The free functions find the active scene's World and pass the
 * question on. Each World query brings the collider structure up to date with syncStructure(),
 * then filters twice: SeesBody passes over whole objects before their shapes are tested, and the
 * callback's addSingleResult checks the one collider that was struck. For the two casts, Fill then
 * copies the nearest accepted hit out to the caller.
 */
#include "platform/physics/Internal.h"

#include "platform/engine/Application.h"

#include <algorithm>

namespace physics
{
namespace
{
constexpr float kFar = 100000.0f; // an "infinite" cast reaches well past the town

// Null counts as unseen, so the callbacks can hand over whatever colliderAt() returns without a
// test of their own.
bool SeesCollider(const Collider* c, uint32_t mask)
{
    return c && (mask & LayerBit(c->gameObject().layer()));
}

// Asked for every object whose bounds the query crosses, before its shape is looked at: an object
// with no collider on the layers asked for is passed over there, so a cast for cars and people
// does not sweep through the triangles of every street and house it flies over.
bool SeesBody(const btBroadphaseProxy* proxy, QueryTriggers triggers, uint32_t mask)
{
    const Body* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!b || b->colliders.empty()) return false;
    // Leaving triggers out is settled here for the whole object, so addSingleResult does not ask
    // again.
    if (triggers == QueryTriggers::Ignore && b->kind == Body::Kind::Trigger) return false;
    // One collider on a wanted layer lets the whole body through. A body with colliders on layers
    // 3 and 8 passes a mask for 8 alone, so a hit on its layer 3 collider still has to be turned
    // down later.
    return std::any_of(b->colliders.begin(), b->colliders.end(),
                       [mask](const Collider* c) { return SeesCollider(c, mask); });
}

void Fill(RaycastHit* hit, Collider* c, const btVector3& point, const btVector3& normal, float distance)
{
    // Null when the caller wants only a yes or no. The collider itself must not be null, which
    // both casts check first.
    if (!hit) return;
    hit->point = FromBt(point);
    hit->normal = engine::Normalized(FromBt(normal));
    hit->distance = distance;
    hit->collider = c;
    hit->rigidbody = c->attachedRigidbody();
    hit->gameObject = &c->gameObject();
}

World* ActiveWorld()
{
    engine::Scene* s = engine::Application::activeScene();
    return s ? &s->system<World>() : nullptr;
}
} // namespace

bool World::raycast(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance,
                    RaycastHit* hit, uint32_t layerMask, QueryTriggers triggers)
{
    const float len = glm::length(direction);
    // The direction need not be of unit length, but one near zero has no heading to divide out.
    // Written as !(maxDistance > 0), the test also turns away NaN, which maxDistance <= 0 would
    // let through.
    if (len < 1e-9f || !(maxDistance > 0.0f)) return false;
    impl_->syncStructure();
    // Infinity must be cut down before use: infinity times a zero component of the direction is
    // NaN, and the end point would be too. Infinity becomes 100000 here, while 50 stays 50.
    const float dist = std::min(maxDistance, kFar);
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction / len * dist);
    // Logged before the test, so misses are recorded as well as hits; a ray is entered with radius
    // 0.
    if (castLog_)
        castLog_->push_back(
            {origin, origin + direction / len * dist, 0.0f, layerMask, triggers == QueryTriggers::Collide});
    struct Callback : btCollisionWorld::ClosestRayResultCallback
    {
        Callback(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            return SeesBody(proxy, triggers, mask);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override
        {
            // For a compound shape Bullet puts the child's index in m_triangleIndex; colliderAt()
            // needs it to tell the colliders of one body apart.
            const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            Collider* c = impl->colliderAt(r.m_collisionObject, index);
            // Returning the fraction unchanged leaves the ray its present reach, so a collider on
            // an unwanted layer does not hide a wanted one behind it.
            if (!SeesCollider(c, mask)) return m_closestHitFraction;
            // Bullet reports only hits nearer than the closest so far, so the last collider stored
            // belongs to the same hit as the point and normal kept by the base class.
            collider = c;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
        WorldImpl* impl = nullptr;
        uint32_t mask = 0;
        QueryTriggers triggers = QueryTriggers::Collide;
        Collider* collider = nullptr;
    };
    Callback cb(from, to);
    cb.impl = impl_.get();
    cb.mask = layerMask;
    cb.triggers = triggers;
    impl_->world->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.collider) return false;
    // The fraction runs from 0 to 1 along the shortened ray, so it is scaled by dist and not by
    // maxDistance: 0.25 of a 40 metre cast is 10 metres.
    Fill(hit, cb.collider, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * dist);
    return true;
}

bool World::sphereCast(const engine::Vector3& origin, float radius, const engine::Vector3& direction,
                       float maxDistance, RaycastHit* hit, uint32_t layerMask, QueryTriggers triggers)
{
    const float len = glm::length(direction);
    if (len < 1e-9f || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
    impl_->syncStructure();
    const float dist = std::min(maxDistance, kFar);
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction / len * dist);
    if (castLog_)
        castLog_->push_back(
            {origin, origin + direction / len * dist, radius, layerMask, triggers == QueryTriggers::Collide});
    struct Callback : btCollisionWorld::ClosestConvexResultCallback
    {
        Callback(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            return SeesBody(proxy, triggers, mask);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override
        {
            // a collider the sphere already overlaps where it starts is not in its way
            if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
            const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            Collider* c = impl->colliderAt(r.m_hitCollisionObject, index);
            if (!SeesCollider(c, mask)) return m_closestHitFraction;
            collider = c;
            return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
        }
        WorldImpl* impl = nullptr;
        uint32_t mask = 0;
        QueryTriggers triggers = QueryTriggers::Collide;
        Collider* collider = nullptr;
    };
    Callback cb(from, to);
    cb.impl = impl_.get();
    cb.mask = layerMask;
    cb.triggers = triggers;
    btSphereShape sphere(radius);
    // A sphere is the same whichever way it is turned, so both ends use the identity rotation and
    // only the centre travels.
    impl_->world->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.hasHit() || !cb.collider) return false;
    // The point lies on the surface that was touched, but the distance is the centre's travel: a
    // sphere of radius 0.5 sent straight at a wall 10 metres off gives 9.5.
    Fill(hit, cb.collider, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * dist);
    return true;
}

void World::overlapSphere(const engine::Vector3& center, float radius, std::vector<Collider*>& out,
                          uint32_t layerMask, QueryTriggers triggers)
{
    // Cleared before the radius check, so a refused query leaves an empty list and not the
    // caller's old contents.
    out.clear();
    if (!(radius > 0.0f)) return;
    impl_->syncStructure();
    btSphereShape sphere(radius);
    // The probe is never added to the world; contactTest takes it directly, and it and its shape
    // need to live only until that call returns.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    struct Callback : btCollisionWorld::ContactResultCallback
    {
        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            return SeesBody(proxy, triggers, mask);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override
        {
            // Bullet can also report pairs that are near but still apart: a positive distance is a
            // gap, zero or less is contact.
            if (cp.getDistance() > 0.0f) return 0;
            // The probe may come as either half of the pair, so it is found by address. Object and
            // index must be taken from the same side, or the wrong collider would be named.
            const bool firstIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObject* o = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
            Collider* c = impl->colliderAt(o, firstIsProbe ? index1 : index0);
            // One collider can touch the probe at several points, each reported by its own call,
            // so it is added only the first time.
            if (SeesCollider(c, mask) && std::find(out->begin(), out->end(), c) == out->end())
                out->push_back(c);
            return 0;
        }
        WorldImpl* impl = nullptr;
        const btCollisionObject* probe = nullptr;
        uint32_t mask = 0;
        QueryTriggers triggers = QueryTriggers::Collide;
        std::vector<Collider*>* out = nullptr;
    };
    Callback cb;
    cb.impl = impl_.get();
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.out = &out;
    impl_->world->contactTest(&probe, cb);
    // Contacts arrive in the order Bullet happens to visit them; sorting by serial_ makes the
    // result independent of that.
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->serial_ < b->serial_; });
}

bool Raycast(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance,
             RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers)
{
    World* w = ActiveWorld();
    return w && w->raycast(origin, direction, maxDistance, &hit, layerMask, triggers);
}

bool Raycast(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance,
             uint32_t layerMask, QueryTriggers triggers)
{
    World* w = ActiveWorld();
    return w && w->raycast(origin, direction, maxDistance, nullptr, layerMask, triggers);
}

bool SphereCast(const engine::Vector3& origin, float radius, const engine::Vector3& direction,
                float maxDistance, RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers)
{
    World* w = ActiveWorld();
    return w && w->sphereCast(origin, radius, direction, maxDistance, &hit, layerMask, triggers);
}

std::vector<Collider*> OverlapSphere(const engine::Vector3& center, float radius, uint32_t layerMask,
                                     QueryTriggers triggers)
{
    std::vector<Collider*> out;
    // With no active scene the list stays empty, the same answer as nothing found.
    if (World* w = ActiveWorld()) w->overlapSphere(center, radius, out, layerMask, triggers);
    return out;
}

engine::Transform* RaycastHit::transform() const
{
    return gameObject ? &gameObject->transform() : nullptr;
}

engine::Transform& Collision::transform() const
{
    return gameObject->transform();
}

} // namespace physics
