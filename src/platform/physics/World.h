// The scene's physics world on Bullet: scene.system<physics::World>(), made on first use. It is
// stepped at the fixed step after the components' FixedUpdate; Bullet only records contacts, and
// after each step the world calls OnTriggerEnter/Stay/Exit and OnCollisionEnter/Exit on every
// component of both objects, pairs in the order their colliders were made.
#pragma once

#include "platform/physics/Layers.h"
#include "platform/physics/Queries.h"

#include "platform/engine/Scene.h"

#include <memory>
#include <vector>

namespace physics
{

struct WorldImpl;

// One ray (radius 0) or sphere cast the game asked of the world, as it was asked.
struct CastRecord
{
    engine::Vector3 from{0.0f}, to{0.0f};
    float radius = 0.0f;
    uint32_t layerMask = 0;
    bool triggers = false; // triggers were asked to count
};

class World : public engine::SceneSystem
{
public:
    explicit World(engine::Scene& scene);
    ~World() override;

    int order() const override { return -100; } // before navigation and animators
    void fixedStep(float dt) override;

    engine::Vector3 gravity() const;
    void setGravity(const engine::Vector3& g); // (0, -9.81, 0) at start

    bool raycast(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance,
                 RaycastHit* hit, uint32_t layerMask, QueryTriggers triggers);
    bool sphereCast(const engine::Vector3& origin, float radius, const engine::Vector3& direction,
                    float maxDistance, RaycastHit* hit, uint32_t layerMask, QueryTriggers triggers);
    void overlapSphere(const engine::Vector3& center, float radius, std::vector<Collider*>& out,
                       uint32_t layerMask, QueryTriggers triggers); // clears out first

    int bodyCount() const;   // rigid bodies in the world
    int staticCount() const; // static and trigger objects
    int vehicleCount() const;
    engine::Scene& scene() const { return scene_; }

    WorldImpl& impl() { return *impl_; } // for the room's components

    // Every ray and sphere cast from now on is appended to `log` (null: none are kept), so that a
    // measurement can ask the same of a bare world.
    void recordCasts(std::vector<CastRecord>* log) { castLog_ = log; }

private:
    engine::Scene& scene_;
    std::unique_ptr<WorldImpl> impl_;
    std::vector<CastRecord>* castLog_ = nullptr;
};

} // namespace physics
