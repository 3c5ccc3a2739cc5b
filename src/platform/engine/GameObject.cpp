/*
 * Keeps an object's name, tag, active state and components in step with the scene's own records.
 * An object is active in the hierarchy only if its own flag and its parent's state both allow it;
 * a change of either is worked out over the whole subtree before the scene hears of it. The object
 * owns its components, and the scene receives raw pointers to them.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Scene.h"

namespace engine
{

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this)
{
}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name)
{
    if (name == name_) return;
    // Both names are passed before name_ is overwritten, because the index still files the object
    // under the old one. setTag keeps the same order.
    scene_.reindex(scene_.byName_, *this, name_, name);
    name_ = std::move(name);
}

void GameObject::setTag(std::string tag)
{
    if (tag == tag_) return;
    scene_.reindex(scene_.byTag_, *this, tag_, tag);
    tag_ = std::move(tag);
}

void GameObject::setLayerRecursively(int layer)
{
    layer_ = layer;
    for (Transform* c : transform_.children())
        c->gameObject().setLayerRecursively(layer);
}

std::string GameObject::path() const
{
    std::string p = name_;
    // Climbs to the root, putting each ancestor in front: Door under House under Town gives
    // "Town/House/Door".
    for (const Transform* t = transform_.parent(); t; t = t->parent())
        p = t->gameObject().name() + "/" + p;
    return p;
}

// Looks below this object only, depth first: a match deep under the first child is returned before
// the second child is looked at.
GameObject* GameObject::findDescendant(std::string_view name) const
{
    // each child is tried before its own children, so a name near the top wins over a deeper one
    for (Transform* c : transform_.children())
    {
        if (c->gameObject().name() == name) return &c->gameObject();
        if (GameObject* g = c->gameObject().findDescendant(name)) return g;
    }
    return nullptr;
}

void GameObject::setActive(bool active)
{
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent only activeSelf_ changes; the effective state stays false and the
    // scene is told nothing.
    applyActiveChange();
}

void GameObject::onParentChanged()
{
    applyActiveChange();
}

void GameObject::applyActiveChange()
{
    // Flags settle over the whole subtree first, so that Awake and OnEnable see the final state.
    std::vector<GameObject*> activated, deactivated;
    const Transform* parent = transform_.parent();
    // An object without a parent is treated as if its parent were active.
    refreshActive(parent ? parent->gameObject().activeInHierarchy_ : true, activated, deactivated);
    // Deactivations are reported before activations, and within each list a parent comes before
    // its children.
    for (GameObject* o : deactivated)
        scene_.onDeactivated(*o);
    for (GameObject* o : activated)
        scene_.onActivated(*o);
}

void GameObject::refreshActive(bool parentActive, std::vector<GameObject*>& activated,
                               std::vector<GameObject*>& deactivated)
{
    const bool now = parentActive && activeSelf_;
    // Compares with the old state before the next line overwrites it, so only objects whose
    // effective state changed are listed.
    if (now != activeInHierarchy_) (now ? activated : deactivated).push_back(this);
    activeInHierarchy_ = now;
    for (Transform* c : transform_.children())
        c->gameObject().refreshActive(now, activated, deactivated);
}

void GameObject::attach(std::unique_ptr<Component> c, uint8_t phases)
{
    c->owner_ = this;
    // Points into this object, so the component may read it only while the object lives at the
    // same address.
    c->ownerActive_ = &activeInHierarchy_;
    c->phases_ = phases;
    // The raw pointer is taken first because c is null after the move.
    Component* raw = c.get();
    components_.push_back(std::move(c));
    ++componentsVersion_;
    // Registering comes last, so the scene receives a component whose owner, flag pointer and
    // phases are already set.
    scene_.registerComponent(raw);
}

Component* GameObject::componentByType(std::string_view typeName) const
{
    // Compares the most derived class name, so asking for a base class does not find a derived
    // component. The name is rebuilt for each component tried, which makes this costly in a
    // per-frame loop.
    for (const auto& c : components_)
        if (!c->destroying_ && c->typeName() == typeName) return c.get();
    return nullptr;
}

void SetActive(const Ref<GameObject>& object, bool active)
{
    if (GameObject* o = object.get()) o->setActive(active); // setActive itself skips an unchanged flag
}

} // namespace engine
