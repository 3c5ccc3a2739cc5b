// Position, rotation and scale of a scene object, local to its parent, with world values derived.
#pragma once

#include "platform/engine/Math.h"

#include <string_view>
#include <vector>

namespace engine
{

class GameObject;
class Transform;

// Told when a transform's world pose may have changed: once each time it goes from computed to
// waiting to be computed (a set on it or on a parent), so whoever keeps a few moving objects among
// thousands of still ones hears of the ones that moved without looking at the rest.
class TransformWatcher
{
public:
    virtual void transformMoved(Transform& t) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform
{
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    // Hierarchy
    Transform* parent() const { return parent_; }
    void setParent(Transform* parent, bool keepWorldPose = true); // null makes it a root
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    Transform* find(std::string_view path) const; // "a/b/c" below this one, active or not
    Transform* root();
    bool isChildOf(const Transform* ancestor) const; // true for itself too
    int siblingIndex() const;
    void setSiblingIndex(int index);

    // Local pose
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void setLocalEulerAngles(const Vector3& degrees) { setLocalRotation(Euler(degrees)); }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(const Vector3& s);

    // World pose
    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void setEulerAngles(const Vector3& degrees) { setRotation(Euler(degrees)); }
    void setPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

    const Matrix4& localToWorld() const; // cached until the pose of this or a parent changes
    Matrix4 worldToLocal() const;
    Vector3 transformPoint(const Vector3& p) const;
    Vector3 inverseTransformPoint(const Vector3& p) const;
    Vector3 transformDirection(const Vector3& d) const;        // rotation only
    Vector3 inverseTransformDirection(const Vector3& d) const; // rotation only

    void translate(const Vector3& delta, bool inWorld = false);     // local axes unless inWorld
    void rotate(const Vector3& eulerDegrees, bool inWorld = false); // about local axes unless inWorld
    void lookAt(const Vector3& target, const Vector3& up = {0, 1, 0});

    // Moves whenever the world pose may have changed (a set on this transform or any parent, or a new
    // parent); equal versions mean an unchanged pose. Cheap: a clean transform answers at once, a dirty
    // one asks its parents up to the first clean one.
    unsigned long long version() const
    {
        if (!dirty_) return version_;
        const unsigned long long above = parent_ ? parent_->version() : 0;
        return above > stamp_ ? above : stamp_;
    }

    // One watcher per transform (null: none). It hears of the next move only once the pose has
    // been read since the last one, so it reads the pose when told.
    void setWatcher(TransformWatcher* w) { watcher_ = w; }
    TransformWatcher* watcher() const { return watcher_; }

private:
    void markDirty();
    void markSubtreeDirty();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1.0f};
    mutable Matrix4 world_{1.0f};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    // A dirty transform's world values wait to be computed on the next read. Every child of a dirty
    // transform is dirty too (a child is only computed after its parent), so marking stops at the
    // first transform already dirty instead of walking the whole subtree on every set.
    mutable bool dirty_ = false;
    TransformWatcher* watcher_ = nullptr;
    unsigned long long stamp_ = 0;           // when this transform's own pose or parent last changed
    mutable unsigned long long version_ = 0; // the newest stamp of it and its parents, once clean
};

} // namespace engine
