// A loaded scene: its objects, its systems (physics world, navigation, animators …), and the
// per-frame dispatch of the component lifecycle.
#pragma once

#include "platform/engine/GameObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine
{

// A per-scene service with hooks into the frame; created on first use by scene.system<T>().
class SceneSystem
{
public:
    virtual ~SceneSystem() = default;
    virtual int order() const { return 0; } // lower runs first within a phase
    virtual void fixedStep(float /*dt*/) {} // after the components' FixedUpdate
    virtual void animate(float /*dt*/) {}   // after Update and the routines
    virtual void lateFrame() {}             // after LateUpdate, before destruction
    virtual void pausedFrame() {}           // each frame of a paused game, in place of the others
};

// Builds an object tree and returns its root; Instantiate places and wakes it.
using Template = std::function<GameObject*(Scene&)>;

class Scene
{
public:
    explicit Scene(int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }
    bool tearingDown() const { return tearingDown_; } // the scene is being destroyed

    GameObject* createObject(std::string name, Transform* parent = nullptr);
    GameObject* instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    void destroy(GameObject* object, float delaySeconds = 0.0f);
    void destroy(Component* component);

    GameObject* find(std::string_view nameOrPath) const;                 // the active object, or null
    GameObject* findAny(std::string_view nameOrPath) const;              // active or not
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const; // active ones
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> roots() const;
    size_t objectCount() const { return objects_.size(); }
    template <class T> T* findObjectOfType() const
    {
        for (Component* c : components_)
            if (c && !c->destroying_ && c->gameObject().activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const
    {
        std::vector<T*> out;
        for (Component* c : components_)
            if (c && !c->destroying_ && (includeInactive || c->gameObject().activeInHierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    template <class T> T& system()
    {
        auto it = systems_.find(typeid(T));
        if (it == systems_.end()) it = addSystem(typeid(T), std::make_unique<T>(*this));
        return static_cast<T&>(*it->second);
    }
    template <class T> T* findSystem() const
    {
        auto it = systems_.find(typeid(T));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Components added inside a batch wake together when it closes, so that a template or a
    // scene builder's components can find each other in Awake.
    void beginBatch() { ++batchDepth_; }
    void endBatch();

    // The frame's phases, called by the application in order.
    void runStarts();
    void runFixedUpdate();
    void runFixedSystems(float dt);
    void runUpdate();
    void runRoutinesAndInvokes();
    void runAnimate(float dt);
    void runOnAnimatorMove();
    void runLateUpdate();
    void runDestruction();
    void sendApplicationQuit();
    // A paused game's frame: Update and LateUpdate of the components that run while paused,
    // then each system's pausedFrame.
    void runPausedUpdate();
    void runPausedLateFrame();

    // Each component in wake order; null slots are destroyed ones waiting for compaction.
    const std::vector<Component*>& components() const { return components_; }

private:
    friend class GameObject;
    friend class Component;
    // Objects by name (or tag), each list in creation order: finding by name looks at the objects
    // of that name only, never at the whole scene.
    using Index = std::map<std::string, std::vector<GameObject*>, std::less<>>;
    static void indexAdd(Index& index, GameObject& o, const std::string& key);
    static void indexRemove(Index& index, GameObject& o, const std::string& key);
    void reindex(Index& index, GameObject& o, const std::string& from, const std::string& to);
    void unlist(Component* c); // out of every per-frame list, before it is freed
    void relist();             // the lists closed up after destruction
    struct RoutineEntry
    {
        Ref<Component> owner;
        std::string name;
        std::unique_ptr<Routine> routine;
    };
    // What the frame's pass reads of every routine, kept apart from the entries (routineWakes_[i]
    // is routines_[i]'s) and copied from the routine each time it suspends: the pass skips the
    // many sleeping routines (a second for each of 600 coins) reading only this small array,
    // neither the entries nor the coroutines.
    struct RoutineWake
    {
        double wakeTime = 0.0;        // Routine::Wait's, copied
        long long notBeforeFrame = 0; // likewise
        bool conditional = true;      // likewise
        bool over = false;            // stopped, or finished when it last suspended
    };
    void noteSuspended(size_t i); // routineWakes_[i] taken from routines_[i] after it ran
    struct InvokeEntry
    {
        Ref<Component> owner;
        std::string name;
        double due;
        float repeat; // 0: once
    };
    struct PendingDestroy
    {
        Ref<Object> target;
        bool isObject;
        double due;
    };

    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>>::iterator
    addSystem(std::type_index type, std::unique_ptr<SceneSystem> s);
    void registerComponent(Component* c);
    void wake(Component* c);
    void onActivated(GameObject& o);
    void onDeactivated(GameObject& o);
    void startRoutine(Component* owner, const std::string& name, Routine r);
    void stopRoutines(const Component* owner, const std::string* name);
    bool isRoutineRunning(const Component* owner, const std::string& name) const;
    void addInvoke(Component* owner, const std::string& name, float delay, float repeat);
    void cancelInvokes(const Component* owner, const std::string* name);
    bool isInvoking(const Component* owner, const std::string& name) const;
    void destroyNow(GameObject* o);
    void destroyComponentNow(Component* c);
    template <class F> void forEachLive(int phase, F&& f)
    {
        // components woken during the loop wait for the next frame
        const std::vector<Component*>& list = phaseLists_[phase];
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i)
        {
            Component* c = list[i];
            if (c && c->started_ && c->enabled_ && !c->destroying_ && c->owner_->activeInHierarchy_) f(c);
        }
    }

    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_; // creation order
    std::unordered_map<const GameObject*, size_t> objectIndex_;
    std::vector<Component*> components_;
    std::vector<Component*> phaseLists_[3]; // FixedUpdate, Update, LateUpdate: wake order, as components_
    Index byName_;
    Index byTag_;
    uint64_t nextSerial_ = 1;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<RoutineEntry> routines_;
    std::vector<RoutineWake> routineWakes_;
    bool routinesEnded_ = false; // one was stopped or ended since the lists last closed up
    std::vector<InvokeEntry> invokes_;
    std::vector<PendingDestroy> pendingDestroy_;
    // No later than the earliest due time in each list, so that a frame with nothing due looks at
    // neither list.
    double nextInvokeDue_ = 0.0;
    double nextDestroyDue_ = 0.0;
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> systemOrder_;
    int batchDepth_ = 0;
    bool tearingDown_ = false;
};

} // namespace engine
