/*
 * Turns box, sphere, capsule and mesh settings into Bullet shapes with the world scale baked in.
 * Enabling registers a collider with the scene's World; from then on its setters store a value and
 * report the change, and makeShape and volume later supply the new shape and its weight in the
 * centre of mass. A still mesh's shape reads arrays held by the collider, so they have to outlive
 * it.
 */
#include "platform/physics/Internal.h"

#include "platform/engine/Debug.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace physics
{
namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr float kMargin = 0.04f; // Bullet's usual collision margin

engine::Vector3 Abs(const engine::Vector3& v)
{
    return glm::abs(v);
}
} // namespace

// Defined where Bullet's headers are included, since the header's forward declarations are not
// enough to run the destructors.
void BulletDeleter::operator()(btCollisionShape* p) const
{
    delete p;
}

void BulletDeleter::operator()(btTriangleIndexVertexArray* p) const
{
    delete p;
}

Collider::~Collider()
{
    if (world_) world_->impl().removeCollider(this);
}

void Collider::OnEnable()
{
    world_ = &scene().system<World>();
    world_->impl().addCollider(this);
}

void Collider::OnDisable()
{
    if (world_) world_->impl().removeCollider(this);
}

void Collider::leaveWorld()
{
    // The world lets go first, because its Bullet object refers to shape_ as long as the collider
    // is registered.
    if (world_) world_->impl().removeCollider(this);
    shape_.reset();
}

void Collider::shapeChanged()
{
    if (world_) world_->impl().colliderChanged(this);
}

void Collider::setTrigger(bool on)
{
    if (trigger_ == on) return;
    trigger_ = on;
    shapeChanged();
}

void Collider::setCenter(const engine::Vector3& c)
{
    center_ = c;
    shapeChanged();
}

void Collider::setFriction(float f)
{
    friction_ = std::max(0.0f, f);
    shapeChanged();
}

void Collider::setBounciness(float b)
{
    bounciness_ = std::clamp(b, 0.0f, 1.0f);
    shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const
{
    // Climbs from the collider's own object, so the nearest active body wins; a disabled one is
    // passed over and a body higher up may be found instead.
    for (engine::Transform* t = &transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

engine::Vector3 Collider::worldCenter() const
{
    return transform().transformPoint(center_);
}

// --- box -----------------------------------------------------------------------------------

void BoxCollider::setSize(const engine::Vector3& s)
{
    size_ = glm::abs(s);
    shapeChanged();
}

// Bullet takes half extents. A board of 1 x 1 x 0.1 at scale 1 has halves 0.5, 0.5 and 0.05, so
// its margin is 0.01 instead of 0.04.
ShapePtr BoxCollider::makeShape(const engine::Vector3& scale, bool)
{
    // Absolute values accept a mirrored scale, and the floor turns a zero size into a half extent
    // of 0.001.
    const engine::Vector3 half = glm::max(Abs(size_ * scale) * 0.5f, engine::Vector3(1e-3f));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // a thin board keeps its thickness: the margin may not eat more than a fifth of it
    box->setMargin(std::min(kMargin, 0.2f * std::min({half.x, half.y, half.z})));
    return ShapePtr(box.release());
}

float BoxCollider::volume(const engine::Vector3& scale) const
{
    const engine::Vector3 s = Abs(size_ * scale);
    return s.x * s.y * s.z;
}

// --- sphere --------------------------------------------------------------------------------

void SphereCollider::setRadius(float r)
{
    radius_ = std::abs(r);
    shapeChanged();
}

// A Bullet sphere has a single radius, so uneven scale uses its largest axis: radius 0.5 under
// scale (1, 2, 3) gives 1.5.
ShapePtr SphereCollider::makeShape(const engine::Vector3& scale, bool)
{
    const engine::Vector3 s = Abs(scale);
    return ShapePtr(new btSphereShape(std::max(1e-3f, radius_ * std::max({s.x, s.y, s.z}))));
}

float SphereCollider::volume(const engine::Vector3& scale) const
{
    const engine::Vector3 s = Abs(scale);
    const float r = radius_ * std::max({s.x, s.y, s.z});
    return 4.0f / 3.0f * kPi * r * r * r;
}

// --- capsule -------------------------------------------------------------------------------

void CapsuleCollider::setRadius(float r)
{
    radius_ = std::abs(r);
    shapeChanged();
}

void CapsuleCollider::setHeight(float h)
{
    height_ = std::abs(h);
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis)
{
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}

namespace
{
// Radius follows the larger scale across the axis, height the scale along it. Radius 0.5 and
// height 2 at scale 1 give r = 0.5 and h = 1; doubling the x scale of an upright capsule gives r =
// 1 and h = 0, a sphere.
void CapsuleDims(float radius, float height, int dir, const engine::Vector3& scale, float& r, float& h)
{
    const engine::Vector3 s = glm::abs(scale);
    const float along = s[dir];
    const float across = std::max(s[(dir + 1) % 3], s[(dir + 2) % 3]);
    r = std::max(1e-3f, radius * across);
    h = std::max(0.0f, height * along - 2.0f * r); // the straight part between the caps
}
} // namespace

ShapePtr CapsuleCollider::makeShape(const engine::Vector3& scale, bool)
{
    float r, h;
    CapsuleDims(radius_, height_, direction_, scale, r, h);
    if (direction_ == 0) return ShapePtr(new btCapsuleShapeX(r, h));
    if (direction_ == 2) return ShapePtr(new btCapsuleShapeZ(r, h));
    return ShapePtr(new btCapsuleShape(r, h));
}

float CapsuleCollider::volume(const engine::Vector3& scale) const
{
    float r, h;
    CapsuleDims(radius_, height_, direction_, scale, r, h);
    // The cylinder plus both caps as one sphere, with pi r squared factored out.
    return kPi * r * r * (h + 4.0f / 3.0f * r);
}

// --- mesh ----------------------------------------------------------------------------------

MeshCollider::~MeshCollider()
{
    // Must happen here: when the base destructor runs, the arrays and index view that shape_ reads
    // are already gone.
    leaveWorld();
}

void MeshCollider::setMesh(std::vector<engine::Vector3> vertices, std::vector<uint32_t> indices)
{
    // Leftover indices that make no whole triangle are dropped: 8 become 6.
    indices.resize(indices.size() / 3 * 3);
    const size_t n = vertices.size();
    for (uint32_t i : indices)
        if (i >= n)
        {
            // a broken mesh collides with nothing rather than reading past its end
            engine::Debug::LogError("mesh collider on " + gameObject().name() + ": vertex index " +
                                    std::to_string(i) + " past its " + std::to_string(n) + " vertices");
            indices.clear();
            break;
        }
    // A tree built ahead views the old index array, so it goes before that array is replaced.
    prebuilt_.reset();
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    shapeChanged();
}

std::vector<float> MeshCollider::scaledVertices(const engine::Vector3& scale) const
{
    std::vector<float> out(vertices_.size() * 3);
    for (size_t i = 0; i < vertices_.size(); ++i)
    {
        const engine::Vector3 v = vertices_[i] * scale;
        out[i * 3] = v.x;
        out[i * 3 + 1] = v.y;
        out[i * 3 + 2] = v.z;
    }
    return out;
}

// StillShape's member order matters: destruction runs backwards, so the tree goes before the mesh
// view it reads, and the view before its vertices.
MeshCollider::StillShape MeshCollider::build(const engine::Vector3& scale) const
{
    StillShape out;
    out.scale = scale;
    out.scaled = scaledVertices(scale);
    // Bullet reads the indices as ints; they stay this collider's, unchanged while the shape lives
    out.mesh = MeshPtr(new btTriangleIndexVertexArray(
        static_cast<int>(indices_.size() / 3), reinterpret_cast<int*>(const_cast<uint32_t*>(indices_.data())),
        static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(vertices_.size()), out.scaled.data(),
        static_cast<int>(3 * sizeof(float))));
    out.shape = ShapePtr(new btBvhTriangleMeshShape(out.mesh.get(), true));
    return out;
}

void MeshCollider::prebuild(const engine::Vector3& scale)
{
    if (vertices_.empty() || indices_.empty()) return;
    prebuilt_ = std::make_unique<StillShape>(build(scale));
}

ShapePtr MeshCollider::makeShape(const engine::Vector3& scale, bool dynamic)
{
    // Taken out whatever follows, so a prebuilt tree serves one call at most and is discarded if
    // the mesh is dynamic or its scale differs.
    std::unique_ptr<StillShape> ahead = std::move(prebuilt_);
    if (vertices_.empty() || indices_.empty()) return nullptr;
    if (dynamic)
    {
        scaled_ = scaledVertices(scale);
        auto hull = std::make_unique<btConvexHullShape>(scaled_.data(), static_cast<int>(vertices_.size()),
                                                        static_cast<int>(3 * sizeof(float)));
        // Drops points inside the hull, leaving fewer vertices for collision tests.
        hull->optimizeConvexHull();
        return ShapePtr(hull.release());
    }
    StillShape still = ahead && ahead->scale == scale ? std::move(*ahead) : build(scale);
    // the moved vector keeps its buffer, so the index view still points at these vertices
    scaled_ = std::move(still.scaled);
    mesh_ = std::move(still.mesh);
    return std::move(still.shape);
}

// Uses the bounding box as the volume: vertices spanning 2 x 1 x 3 at scale 2 give 4 x 2 x 6 = 48,
// and a flat mesh aligned with an axis plane gives 0.
float MeshCollider::volume(const engine::Vector3& scale) const
{
    if (vertices_.empty()) return 0.0f;
    engine::Vector3 lo(vertices_[0] * scale), hi(lo);
    for (const auto& v : vertices_)
    {
        lo = glm::min(lo, v * scale);
        hi = glm::max(hi, v * scale);
    }
    const engine::Vector3 d = hi - lo;
    return d.x * d.y * d.z;
}

} // namespace physics
