#include "platform/anim/AnimatorSystem.h"

#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <cstring>

namespace anim
{

namespace
{

// A component that keeps the engine's own (empty) OnAnimatorMove.
class PlainComponent : public engine::Component
{
};

// The code address a virtual call of OnAnimatorMove would reach on this object. Member function
// pointers to virtuals hold the vtable offset (Itanium C++ ABI: low bit of ptr; ARM: low bit of adj).
const void* AnimatorMoveSlot(const engine::Component& c)
{
    struct Pmf
    {
        uintptr_t ptr;
        ptrdiff_t adj;
    };
    void (engine::Component::*m)() = &engine::Component::OnAnimatorMove;
    static_assert(sizeof(m) == sizeof(Pmf), "unexpected member pointer layout");
    Pmf pmf;
    std::memcpy(&pmf, &m, sizeof(pmf));
#if defined(__arm__) || defined(__aarch64__)
    const uintptr_t offset = pmf.ptr;
#else
    const uintptr_t offset = pmf.ptr - 1;
#endif
    void* const* vtable = *reinterpret_cast<void* const* const*>(&c);
    return vtable[offset / sizeof(void*)];
}

} // namespace

bool AnimatorSystem::OverridesAnimatorMove(const engine::Component& c)
{
    // Two loads and a compare: cheap enough to ask of every component of every animated object
    // each frame, so there is nothing to look up or lock.
    static const PlainComponent plain;
    static const void* const plainSlot = AnimatorMoveSlot(plain);
    return AnimatorMoveSlot(c) != plainSlot;
}

void AnimatorSystem::add(Animator* a)
{
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimatorSystem::remove(Animator* a)
{
    animators_.erase(std::remove(animators_.begin(), animators_.end(), a), animators_.end());
}

void AnimatorSystem::animate(float dt)
{
    // Handlers may disable or destroy animators: work on handles taken before the first call.
    std::vector<engine::Ref<Animator>> list(animators_.begin(), animators_.end());
    for (const engine::Ref<Animator>& ref : list)
    {
        Animator* a = ref.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        a->update(dt);
        bool handled = false;
        for (const auto& c : a->gameObject().components())
        {
            if (!c->isActiveAndEnabled() || !OverridesAnimatorMove(*c)) continue;
            handled = true;
            c->OnAnimatorMove();
            if (!ref) break;
        }
        a = ref.get();
        if (!a) continue;
        if (!handled && a->applyRootMotion()) a->ApplyBuiltinRootMotion();
        // The rig is looked for until found, then kept while it lives on the object.
        auto* rig = static_cast<HumanoidRig*>(a->rig_.get());
        if (!rig || &rig->gameObject() != &a->gameObject())
        {
            rig = a->gameObject().getComponent<HumanoidRig>();
            a->rig_ = rig;
        }
        if (rig && rig->isActiveAndEnabled()) rig->applyPose(*a);
    }
}

} // namespace anim
