#include "platform/anim/AnimatorSystem.h"

#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"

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

// Room around a person for the limbs, the shadow on the ground (the sun stands at least 45 degrees
// high) and a camera turning before the next pose.
constexpr float kSightMargin = 2.0f;
// A person filling less of the picture's height than this is posed every second frame; below
// half of it every third. At 60 frames a second that is 30 or 20 poses a second for someone
// 25 or 12 pixels tall in a 720-line picture.
constexpr float kSmallOnScreen = 0.035f;

} // namespace

// Whether the rig is posed this frame: always for AlwaysAnimate; for CullUpdateTransforms only
// while some camera could see the person, and less often while they are small in its picture.
bool AnimatorSystem::poseNow(Animator& a, const HumanoidRig& rig, const std::vector<render::CameraView>& views)
{
    if (a.cullingMode() == AnimatorCullingMode::AlwaysAnimate) return true;
    const engine::Vector3 at = a.transform().position();
    const float h = rig.look().height, r = 0.5f * h;
    render::Bounds b;
    b.min = at + engine::Vector3(-r, 0.0f, -r) - engine::Vector3(kSightMargin);
    b.max = at + engine::Vector3(r, h, r) + engine::Vector3(kSightMargin);
    const int layer = a.gameObject().layer();
    float largest = -1.0f;
    for (const render::CameraView& v : views)
        if (v.sees(b, layer)) largest = std::max(largest, v.heightOnScreen(h, at));
    const bool seenBefore = a.seen_;
    a.seen_ = largest >= 0.0f;
    if (!a.seen_) return false;
    if (!seenBefore || --a.poseWait_ <= 0)
    {
        // coming into sight: posed now, then at the rate its size on screen allows
        a.poseWait_ = largest >= kSmallOnScreen ? 1 : largest >= 0.5f * kSmallOnScreen ? 2 : 3;
        return true;
    }
    return false;
}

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
    // The cameras as they stand after Update, looked at once for every animator that asks.
    std::vector<render::CameraView> views;
    bool looked = false;
    for (const engine::Ref<Animator>& ref : list)
    {
        Animator* a = ref.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        a->update(dt);
        // Who takes OnAnimatorMove is looked up when the object's components change, not every
        // frame: a walker carries a dozen components and only one of them steers by its root.
        engine::GameObject& owner = a->gameObject();
        if (a->handlersVersion_ != owner.componentsVersion())
        {
            a->moveHandlers_.clear();
            for (const auto& c : owner.components())
                if (OverridesAnimatorMove(*c)) a->moveHandlers_.push_back(c.get());
            a->handlersVersion_ = owner.componentsVersion();
        }
        bool handled = false;
        for (size_t i = 0; i < a->moveHandlers_.size(); ++i)
        {
            engine::Component* c = a->moveHandlers_[i];
            if (!c->isActiveAndEnabled()) continue;
            handled = true;
            c->OnAnimatorMove();
            if (!ref) break;
            // it added or removed a component: the rest wait for the next frame's fresh list
            if (a->handlersVersion_ != owner.componentsVersion()) break;
        }
        a = ref.get();
        if (!a) continue;
        if (!handled && a->applyRootMotion()) a->ApplyBuiltinRootMotion();
        // The rig is looked for again only when the object's components change: a coin's spin
        // has none, and a walker keeps the one it has.
        auto* rig = static_cast<HumanoidRig*>(a->rig_.get());
        if (a->rigVersion_ != a->gameObject().componentsVersion())
        {
            rig = a->gameObject().getComponent<HumanoidRig>();
            a->rig_ = rig;
            a->rigVersion_ = a->gameObject().componentsVersion();
        }
        if (!rig || !rig->isActiveAndEnabled()) continue;
        if (a->cullingMode() != AnimatorCullingMode::AlwaysAnimate && !looked)
        {
            for (render::Camera* c : render::Camera::allCameras())
                views.emplace_back(*c);
            looked = true;
        }
        if (poseNow(*a, *rig, views)) rig->applyPose(*a);
    }
}

} // namespace anim
