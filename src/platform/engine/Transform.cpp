/*
 * Keeps a tree of poses. Setters store local values and mark the subtree dirty, and localToWorld()
 * works out the world values on the next read, parents first. World setters convert their argument
 * through the parent, so a set leaves only local values behind. Each change takes a number from
 * one shared clock, from which the versions are built.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/GameObject.h"

#include <algorithm>

namespace engine
{

Transform* Transform::child(int index) const
{
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

// Takes one name per step: "a/b" looks for a child "a", then for "b" among its children. The first
// child of that name wins, with no return to a later twin. An empty path gives this transform, a
// missing name null.
Transform* Transform::find(std::string_view path) const
{
    const Transform* at = this;
    while (!path.empty())
    {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject().name() == part)
            {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::root()
{
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// A null ancestor gives false, since the walk ends before null is compared.
bool Transform::isChildOf(const Transform* ancestor) const
{
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

int Transform::siblingIndex() const
{
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::setSiblingIndex(int index)
{
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // With this one already taken out, size() is the last valid place: among four siblings 9
    // becomes 3, the end, and -1 becomes 0.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::setParent(Transform* parent, bool keepWorldPose)
{
    if (parent == parent_ || (parent && parent->isChildOf(this))) return; // no cycles
    // Read before parent_ changes, while the world values still come from the old chain.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    if (parent_)
    {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPose)
    {
        if (parent_)
        {
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRot);
            localPosition_ = parent_->inverseTransformPoint(worldPos);
            const Vector3 ps = parent_->lossyScale();
            // Divides out the parent's scale and keeps its sign: world 2 under parent -4 gives 2 /
            // 4 * -1 = -0.5. The floor prevents a division by zero; a parent scale of 0 gives 0 on
            // that axis.
            localScale_ = worldScale / glm::max(glm::abs(ps), Vector3(1e-6f)) * glm::sign(ps);
        }
        else
        {
            localRotation_ = worldRot;
            localPosition_ = worldPos;
            localScale_ = worldScale;
        }
    }
    markDirty();
    owner_.onParentChanged();
}

namespace
{
// One clock for every transform, so that a version read under a new parent is never an old one.
// Transforms belong to the main thread.
unsigned long long g_poseClock = 0;
} // namespace

void Transform::markDirty()
{
    // The stamp moves even when the transform is already dirty, so version() changes on every set
    // although the walk below stops at once.
    stamp_ = ++g_poseClock;
    markSubtreeDirty();
}

void Transform::markSubtreeDirty()
{
    if (dirty_) return; // its children are dirty already
    dirty_ = true;
    // The flag is set first, so a watcher reading the pose here gets the new one and leaves this
    // transform clean, ready to report the next move.
    if (watcher_) watcher_->transformMoved(*this);
    for (Transform* c : children_)
        c->markSubtreeDirty();
}

void Transform::setLocalPosition(const Vector3& p)
{
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(const Quaternion& q)
{
    localRotation_ = glm::normalize(q);
    markDirty();
}

void Transform::setLocalScale(const Vector3& s)
{
    localScale_ = s;
    markDirty();
}

const Matrix4& Transform::localToWorld() const
{
    if (dirty_)
    {
        const Matrix4 local = TRS(localPosition_, localRotation_, localScale_);
        if (parent_)
        {
            // This call brings the parent up to date, so it must come before the direct reads of
            // its worldRotation_ and version_ below.
            world_ = parent_->localToWorld() * local;
            worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
            // The newer number wins: parent version 7 and own stamp 9 give 9, and a later parent
            // move at 10 gives 10.
            version_ = parent_->version_ > stamp_ ? parent_->version_ : stamp_;
        }
        else
        {
            world_ = local;
            worldRotation_ = localRotation_;
            version_ = stamp_;
        }
        dirty_ = false;
    }
    return world_;
}

Matrix4 Transform::worldToLocal() const
{
    return glm::inverse(localToWorld());
}

Vector3 Transform::position() const
{
    return Vector3(localToWorld()[3]);
}

void Transform::setPosition(const Vector3& p)
{
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    markDirty();
}

Quaternion Transform::rotation() const
{
    localToWorld();
    return worldRotation_;
}

void Transform::setRotation(const Quaternion& q)
{
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    markDirty();
}

void Transform::setPositionAndRotation(const Vector3& p, const Quaternion& q)
{
    if (parent_)
    {
        localPosition_ = parent_->inverseTransformPoint(p);
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    }
    else
    {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    markDirty();
}

Vector3 Transform::lossyScale() const
{
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vector3 Transform::transformPoint(const Vector3& p) const
{
    return Vector3(localToWorld() * Vector4(p, 1.0f));
}
Vector3 Transform::inverseTransformPoint(const Vector3& p) const
{
    return Vector3(worldToLocal() * Vector4(p, 1.0f));
}
Vector3 Transform::transformDirection(const Vector3& d) const
{
    return rotation() * d;
}
Vector3 Transform::inverseTransformDirection(const Vector3& d) const
{
    return glm::inverse(rotation()) * d;
}

void Transform::translate(const Vector3& delta, bool inWorld)
{
    setPosition(position() + (inWorld ? delta : rotation() * delta));
}

void Transform::rotate(const Vector3& eulerDegrees, bool inWorld)
{
    const Quaternion r = Euler(eulerDegrees);
    // The order picks the axes: r on the left turns about the world's, on the right about the
    // object's own.
    setRotation(inWorld ? r * rotation() : rotation() * r);
}

void Transform::lookAt(const Vector3& target, const Vector3& up)
{
    const Vector3 d = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays.
    if (glm::dot(d, d) > 1e-12f) setRotation(LookRotation(d, up));
}

} // namespace engine
