// Colliders: box, sphere, capsule and triangle mesh. One with a rigid body on its object or above
// it belongs to that body (several make a compound); one without is static and follows its
// transform when the game moves it. Centre and size may change at run time; a trigger reports
// enter, stay and exit instead of colliding.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionShape;
class btTriangleIndexVertexArray;

namespace physics
{

// Bullet's types stay out of this header: their deleters live in the room's source.
struct BulletDeleter
{
    void operator()(btCollisionShape* p) const;
    void operator()(btTriangleIndexVertexArray* p) const;
};
using ShapePtr = std::unique_ptr<btCollisionShape, BulletDeleter>;
using MeshPtr = std::unique_ptr<btTriangleIndexVertexArray, BulletDeleter>;

class Rigidbody;
class World;
struct Body;

class Collider : public engine::Component
{
public:
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on); // at once: a collider leaving trigger mode exits its pairs
    engine::Vector3 center() const { return center_; } // local to the object
    void setCenter(const engine::Vector3& c);
    Rigidbody* attachedRigidbody() const; // the body it belongs to, or null when static
    engine::Vector3 worldCenter() const;  // centre in world space
    float friction() const { return friction_; }
    void setFriction(float f); // 0..1+, Bullet's combined friction (default 0.6)
    float bounciness() const { return bounciness_; }
    void setBounciness(float b); // 0 (dead) .. 1 (elastic)

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    void leaveWorld();   // a shape that reads the subclass's data goes before that data
    void shapeChanged(); // a size setter calls this; the shape is rebuilt before the next step or query
    // The Bullet shape for this collider with the object's world scale baked in (centre excluded).
    virtual ShapePtr makeShape(const engine::Vector3& scale, bool dynamic) = 0;
    virtual float volume(const engine::Vector3& scale) const = 0; // for the body's centre of mass

private:
    friend class World;
    friend struct WorldImpl;
    bool trigger_ = false;
    engine::Vector3 center_{0.0f};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    // Kept by the world while the collider is registered.
    uint64_t serial_ = 0; // creation order: the stable order of callbacks
    World* world_ = nullptr;
    Body* home_ = nullptr; // the Bullet object that carries this collider
    int child_ = -1;       // its index inside that object's compound
    ShapePtr shape_;       // owned here, referenced by the home
    engine::Vector3 shapeScale_{1.0f};
};

class BoxCollider : public Collider
{
public:
    engine::Vector3 size() const { return size_; }
    void setSize(const engine::Vector3& s); // full extents, local units

private:
    ShapePtr makeShape(const engine::Vector3& scale, bool dynamic) override;
    float volume(const engine::Vector3& scale) const override;
    engine::Vector3 size_{1.0f};
};

class SphereCollider : public Collider
{
public:
    float radius() const { return radius_; }
    void setRadius(float r);

private:
    ShapePtr makeShape(const engine::Vector3& scale, bool dynamic) override;
    float volume(const engine::Vector3& scale) const override;
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider
{
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; } // end to end, caps included
    void setHeight(float h);
    int direction() const { return direction_; } // 0 x, 1 y, 2 z
    void setDirection(int axis);

private:
    ShapePtr makeShape(const engine::Vector3& scale, bool dynamic) override;
    float volume(const engine::Vector3& scale) const override;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// A triangle mesh in the object's local space. Static ground, buildings and roads; on a rigid
// body it acts as the convex hull of its vertices.
class MeshCollider : public Collider
{
public:
    ~MeshCollider() override;
    void setMesh(std::vector<engine::Vector3> vertices, std::vector<uint32_t> indices); // 3 per triangle
    size_t triangleCount() const { return indices_.size() / 3; }

private:
    friend struct WorldImpl;
    // A still mesh's tree built ahead of its placing, so the world can build the town's many
    // trees side by side. Touches only this collider's own arrays: safe on a worker thread while
    // no other thread touches this collider.
    void prebuild(const engine::Vector3& scale);
    ShapePtr makeShape(const engine::Vector3& scale, bool dynamic) override;
    float volume(const engine::Vector3& scale) const override;
    // scaled vertices, their index view and the tree over them, as Bullet reads them
    struct StillShape
    {
        engine::Vector3 scale{1.0f};
        std::vector<float> scaled;
        MeshPtr mesh;
        ShapePtr shape;
    };
    StillShape build(const engine::Vector3& scale) const;
    std::vector<float> scaledVertices(const engine::Vector3& scale) const; // x, y, z for Bullet
    std::vector<engine::Vector3> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<float> scaled_; // vertices with the world scale applied, as Bullet reads them
    MeshPtr mesh_;
    std::unique_ptr<StillShape> prebuilt_;
};

} // namespace physics
