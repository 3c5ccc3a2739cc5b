// Ray and sphere casts and sphere overlaps against the active scene's physics world. Colliders
// added, removed or resized are seen at once; objects the game moved are seen where the last
// physics step left them until the next step (a cast never costs a pass over the whole town).
#pragma once

#include "platform/physics/Layers.h"

#include "platform/engine/Math.h"

#include <limits>
#include <vector>

namespace engine
{
class GameObject;
class Transform;
} // namespace engine

namespace physics
{

class Collider;
class Rigidbody;

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct RaycastHit
{
    engine::Vector3 point{0.0f};
    engine::Vector3 normal{0.0f};
    float distance = 0.0f; // along the ray from its origin (for a sphere, to the sphere's centre)
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;           // the body the collider belongs to, or null
    engine::GameObject* gameObject = nullptr; // the collider's object
    engine::Transform* transform() const;
};

bool Raycast(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance,
             RaycastHit& hit, uint32_t layerMask = Layers::kDefaultRaycast,
             QueryTriggers triggers = QueryTriggers::Collide); // the nearest hit
bool Raycast(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance = kInfinity,
             uint32_t layerMask = Layers::kDefaultRaycast, QueryTriggers triggers = QueryTriggers::Collide);
bool SphereCast(const engine::Vector3& origin, float radius, const engine::Vector3& direction,
                float maxDistance, RaycastHit& hit, uint32_t layerMask = Layers::kDefaultRaycast,
                QueryTriggers triggers = QueryTriggers::Collide); // a sphere swept along the ray
std::vector<Collider*> OverlapSphere(const engine::Vector3& center, float radius,
                                     uint32_t layerMask = Layers::kAll,
                                     QueryTriggers triggers = QueryTriggers::Collide); // creation order

} // namespace physics
