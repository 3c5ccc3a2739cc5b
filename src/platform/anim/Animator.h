// Plays an animator controller on its object: parameters (bool, float, int, trigger), one layer
// of states with cross-faded transitions, and root motion. The scene's AnimatorSystem steps it
// after Update; then either the object's OnAnimatorMove handlers run (when a component overrides
// it) or, with applyRootMotion on, the frame's delta moves and turns the object.
#pragma once

#include "platform/anim/AnimatorController.h"
#include "platform/anim/Motion.h"
#include "platform/engine/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace anim
{

using engine::Quaternion;

// What a rigged person's animator does while no camera can see the person. The state machine and
// root motion run either way, so game code reading states or positions never notices.
enum class AnimatorCullingMode
{
    AlwaysAnimate,       // the rig is posed every frame, seen or not
    CullUpdateTransforms // unseen: the rig keeps its last pose; far: posed every second or third frame
};

struct AnimatorStateInfo
{
    std::string name;
    float normalizedTime = 0.0f; // whole cycles played plus the fraction of the current one
    float length = 0.0f;         // seconds per cycle
    float speed = 1.0f;
    bool loop = true;
    bool IsName(std::string_view n) const { return name == n; }
};

// A motion playing now with its weight (the current state and, during a cross-fade, the next).
struct MotionSample
{
    const Motion* motion = nullptr;
    MotionTime time;
    float weight = 0.0f;
};

class Animator : public engine::Component
{
public:
    ControllerPtr runtimeAnimatorController() const { return controller_; }
    void setRuntimeAnimatorController(
        ControllerPtr c); // starts at the entry state; same-named parameters keep their values

    void SetFloat(std::string_view name, float value);
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime); // critically damped
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const; // empty name outside a transition
    bool IsInTransition(int layer) const;
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f); // at once, no fade

    float speed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    AnimatorCullingMode cullingMode() const { return cullingMode_; }
    void setCullingMode(AnimatorCullingMode m) { cullingMode_ = m; }
    bool applyRootMotion() const { return applyRootMotion_; }
    void setApplyRootMotion(bool on) { applyRootMotion_ = on; }
    engine::Vector3 deltaPosition() const { return deltaPosition_; } // this frame's root motion, world
    Quaternion deltaRotation() const { return deltaRotation_; }
    engine::Vector3 velocity() const; // deltaPosition over the frame time
    void ApplyBuiltinRootMotion();    // moves the object by this frame's delta (from OnAnimatorMove)

    void update(float dt); // one step of the state machine and root motion
    const std::vector<MotionSample>& samples() const { return samples_; }
    float parameter(int index) const { return values_[index]; } // raw value by the controller's index
    // A float parameter's value, or the fallback when the controller has no parameter of that name.
    float FloatOr(std::string_view name, float fallback) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Layer
    {
        int state = -1;
        float time = 0.0f; // normalised
        float seconds = 0.0f;
        int next = -1; // target of the cross-fade
        float nextTime = 0.0f;
        float nextSeconds = 0.0f;
        float fade = 0.0f; // seconds of the fade so far
        float fadeLength = 0.0f;
    };
    int param(std::string_view name, ParamType type) const; // warns once about an unknown name
    float stateLength(int state) const;
    float stateRate(int state) const;
    AnimatorStateInfo stateInfo(int state, float normalizedTime) const; // empty for no state (-1)
    void enter(int state, float fade);
    void advance(float dt);

    struct Resolved;
    struct Lookup; // the controller's names turned into indices, shared by its animators
    bool conditionsHold(const Resolved& r) const;
    void consumeTriggers(const Resolved& r);

    ControllerPtr controller_;
    std::shared_ptr<const Lookup> lookup_;
    friend class AnimatorSystem;
    engine::Ref<engine::Component> rig_; // the object's rig, looked for at rigVersion_
    uint32_t rigVersion_ = 0;            // the object's components version when last looked for
    // The object's components that take OnAnimatorMove, in their order, as of componentsVersion
    // (never 0 on an object that holds an animator, so the first frame always looks).
    std::vector<engine::Component*> moveHandlers_;
    uint32_t handlersVersion_ = 0;
    AnimatorCullingMode cullingMode_ = AnimatorCullingMode::AlwaysAnimate;
    int poseWait_ = 0;    // frames left before a far person is posed again
    bool seen_ = false;   // a camera could see the person last frame
    std::vector<float> values_;
    std::vector<float> dampVelocity_;
    Layer layer_;
    float speed_ = 1.0f;
    bool applyRootMotion_ = true;
    engine::Vector3 deltaPosition_{0.0f};
    Quaternion deltaRotation_{1, 0, 0, 0};
    float lastDt_ = 0.0f;
    std::vector<MotionSample> samples_;
    mutable std::vector<std::string> warned_;
};

} // namespace anim
