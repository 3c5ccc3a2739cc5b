// A scene object: name, tag, layer, active flag, a transform and components.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{

class Scene;

// Components are owned here through unique_ptr, the transform is held by value, and parent and
// child links are walked through that transform. A component marked destroying_ can still sit in
// components_, so the typed lookups below test for it.
class GameObject : public Object
{
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name); // the scene's name index follows
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag); // the scene's tag index follows
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    void setLayerRecursively(int layer);
    std::string path() const;                                // "root/child/this"
    GameObject* findDescendant(std::string_view name) const; // below this one, never itself; active or not

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }
    bool destroyed() const { return destroyed_; } // Destroy was called; gone at the end of the frame

    // The phases are worked out here because attach receives a plain Component pointer and no
    // longer knows the concrete type. The returned pointer does not own the component.
    template <class T, class... Args> T* addComponent(Args&&... args)
    {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c), Component::PhasesOf<T>());
        return raw;
    }
    // Matches by dynamic_cast, so T may also be a base class. The first match in list order wins,
    // and null means there was none.
    template <class T> T* getComponent() const
    {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const
    {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    // Searches depth first: this object, then the first child's whole branch before the second
    // child. Unless includeInactive is set, an inactive object returns null at once and its branch
    // is not entered.
    template <class T> T* getComponentInChildren(bool includeInactive = false)
    {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false)
    {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // Starts at this object itself and climbs until there is no parent. Unlike the search through
    // the children, it does not look at the active flags.
    template <class T> T* getComponentInParent()
    {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }
    // The raw list: it can hold components already marked destroying_, which getComponent would
    // pass over.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added or removed, so that a list made from them can be kept.
    uint32_t componentsVersion() const { return componentsVersion_; }
    Component* componentByType(std::string_view typeName) const;

private:
    friend class Transform;
    friend class Scene;
    friend class Component;
    // Appends to one shared vector while recursing, so results come out parent before child
    // without merging a vector for each level.
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive)
    {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : getComponents<T>())
            out.push_back(t);
        for (Transform* c : transform_.children())
            c->gameObject().collectInChildren<T>(out, includeInactive);
    }
    void attach(std::unique_ptr<Component> c, uint8_t phases);
    void onParentChanged();
    void refreshActive(bool parentActive, std::vector<GameObject*>& activated,
                       std::vector<GameObject*>& deactivated);
    void applyActiveChange();

    // A reference cannot be rebound, so an object stays with one scene for its whole life.
    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // The object's own switch. activeInHierarchy_ is the stored answer the searches read, so they
    // need not climb the parents.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    uint64_t serial_ = 0; // creation order within the scene, for the name and tag indexes
    // Declared before components_: members are destroyed in reverse order, so the transform still
    // exists while that vector is torn down.
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t componentsVersion_ = 0;
};

void SetActive(const Ref<GameObject>& object, bool active); // shows or hides; skips a missing one

} // namespace engine
