/*
 * Creates the town's objects under shared, named parents. Groups and collider holders are made on
 * first request and reused from then on, so builders can ask for them in whatever order suits.
 */
#include "scenes/town/TownContext.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"

#include <cmath>

namespace town
{

// Members are initialised in the order the class declares them, so looks must be declared before
// meshes and minimap, which take it.
TownContext::TownContext(engine::Scene& s, const TownData& d, const StreetPlan& p)
    : scene(s), data(d), plan(p), looks(Looks::Make()), meshes(looks), minimap(looks),
      root(s.createObject("Town"))
{
}

engine::GameObject* TownContext::group(const std::string& name)
{
    auto it = groups_.find(name);
    if (it != groups_.end()) return it->second;
    engine::GameObject* g = scene.createObject(name, &root->transform());
    groups_[name] = g;
    return g;
}

engine::GameObject* TownContext::object(const std::string& name, engine::GameObject* parent, const Pose& pose)
{
    engine::GameObject* o = scene.createObject(name, parent ? &parent->transform() : nullptr);
    // Set after parenting and not through the local setter, so the pose is a world one.
    o->transform().setPosition(pose.position);
    o->transform().setRotation(engine::Euler(0.0f, pose.yaw, 0.0f));
    return o;
}

engine::GameObject* TownContext::object(const std::string& name, const std::string& groupName,
                                        const Pose& pose)
{
    return object(name, group(groupName), pose);
}

void TownContext::solid(const Vector3& center, const Vector3& size, const std::string& tag)
{
    // Floor, not a bare cast, keeps blocks apart around zero: -0.5 gives block -1, where a cast
    // would give 0.
    const int bx = static_cast<int>(std::floor(center.x / kBlockSize));
    const int bz = static_cast<int>(std::floor(center.z / kBlockSize));
    // A new key yields a null slot, and the reference lets the holder created below be stored
    // straight into it.
    engine::GameObject*& holder = solids_[{bx, bz, tag}];
    if (!holder)
    {
        holder = scene.createObject("Solids_" + tag + "_" + std::to_string(bx) + "_" + std::to_string(bz),
                                    &group("Solids")->transform());
        holder->setTag(tag);
    }
    auto* box = holder->addComponent<physics::BoxCollider>();
    box->setCenter(center);
    box->setSize(size);
}

} // namespace town
