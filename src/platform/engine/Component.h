// A behaviour attached to a scene object. The scene calls the lifecycle in this order:
// Awake at creation (or on first activation), Start before the first frame it is active,
// FixedUpdate per physics step, trigger and collision callbacks after each step, Update,
// LateUpdate, OnAnimatorMove after the animators, OnApplicationQuit, OnDestroy.
#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace physics
{
class Collider;
struct Collision;
} // namespace physics

namespace engine
{

class GameObject;
class Transform;
class Scene;

class Component : public Object
{
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return enabled_ && !destroying_ && *ownerActive_; }
    std::string typeName() const; // the class name without namespaces, as scripts name it

    // Lifecycle, overridden by game components.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnAnimatorMove() {}
    virtual void OnDisable() {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(physics::Collider&) {}
    virtual void OnTriggerStay(physics::Collider&) {}
    virtual void OnTriggerExit(physics::Collider&) {}
    virtual void OnCollisionEnter(const physics::Collision&) {}
    virtual void OnCollisionExit(const physics::Collision&) {}

    // Timed routines by name.
    template <class C> void RegisterRoutine(const std::string& name, Routine (C::*routine)())
    {
        C* self = static_cast<C*>(this);
        routines_[name] = [self, routine] { return (self->*routine)(); };
    }
    void RegisterRoutine(const std::string& name, std::function<Routine()> factory);
    bool StartRoutine(const std::string& name);            // a registered routine; false if unknown
    void StartRoutine(const std::string& name, Routine r); // runs at once up to its first wait
    void StopRoutine(const std::string& name);             // every running routine of that name
    void StopAllRoutines();
    bool IsRoutineRunning(const std::string& name) const;

    // Named operations: what buttons, animation events, delayed calls and scripts call.
    template <class C> void Expose(const std::string& name, void (C::*op)())
    {
        C* self = static_cast<C*>(this);
        operations_[name] = [self, op](std::string_view)
        {
            (self->*op)();
            return true;
        };
    }
    template <class C, class A> void Expose(const std::string& name, void (C::*op)(A))
    {
        C* self = static_cast<C*>(this);
        operations_[name] = [self, op](std::string_view arg)
        {
            using T = std::remove_cvref_t<A>;
            T value{};
            if (!ParseArgument(arg, value)) return false;
            (self->*op)(value);
            return true;
        };
    }
    void Expose(const std::string& name, std::function<void()> op);
    bool HasOperation(const std::string& name) const;
    bool Call(const std::string& name, std::string_view argument = {}); // false if unknown or bad argument
    // Call for what is bound to an operation by its name (a button, an animation event, a delayed
    // call): a name this component does not expose is logged once, with the object's path and who
    // called, so a misspelt name never silently does nothing.
    bool CallBound(const std::string& name, std::string_view argument, const char* caller);
    std::vector<std::string> OperationNames() const;

    // Delayed calls of named operations.
    void Invoke(const std::string& name, float delaySeconds);
    void InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // The per-frame phases a component class takes part in: the scene lists a component only in
    // the loops of the phases its class (or a base between it and Component) overrides, so the
    // frame never visits the many components that only react to events.
    static constexpr uint8_t kFixedUpdatePhase = 1, kUpdatePhase = 2, kLateUpdatePhase = 4, kAllPhases = 7;
    template <class T> static constexpr uint8_t PhasesOf()
    {
        uint8_t p = 0;
        // an override the engine cannot see (not public) counts as one
        if constexpr (requires { &T::FixedUpdate; })
            p |= HasOwn(&T::FixedUpdate, kFixedUpdatePhase);
        else
            p |= kFixedUpdatePhase;
        if constexpr (requires { &T::Update; })
            p |= HasOwn(&T::Update, kUpdatePhase);
        else
            p |= kUpdatePhase;
        if constexpr (requires { &T::LateUpdate; })
            p |= HasOwn(&T::LateUpdate, kLateUpdatePhase);
        else
            p |= kLateUpdatePhase;
        return p;
    }
    // Update and LateUpdate also run while the game is paused (menus over a paused game).
    bool updatesWhilePaused() const { return updatesWhilePaused_; }
    void setUpdatesWhilePaused(bool on) { updatesWhilePaused_ = on; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    // &T::Update has the type of the class that last declared it: Component's own means "not overridden"
    template <class M> static constexpr uint8_t HasOwn(M, uint8_t bit)
    {
        return std::is_same_v<M, void (Component::*)()> ? 0 : bit;
    }
    static bool ParseArgument(std::string_view text, int& out);
    static bool ParseArgument(std::string_view text, float& out);
    static bool ParseArgument(std::string_view text, bool& out);
    static bool ParseArgument(std::string_view text, std::string& out);

    GameObject* owner_ = nullptr;
    const bool* ownerActive_ = nullptr; // the owner's active-in-hierarchy flag, read without a call
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroying_ = false;
    uint8_t phases_ = kAllPhases;
    uint32_t slot_ = 0;          // place in the scene's list of components
    uint32_t phaseSlot_[3] = {}; // place in each phase's list it is in
    bool updatesWhilePaused_ = false;
    std::map<std::string, std::function<Routine()>, std::less<>> routines_;
    std::map<std::string, std::function<bool(std::string_view)>, std::less<>> operations_;
    std::set<std::string, std::less<>> reportedMissing_; // unknown operations already logged
};

} // namespace engine
