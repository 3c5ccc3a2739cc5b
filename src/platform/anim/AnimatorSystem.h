// Steps the scene's animators in the animate phase, after the navigation crowd: each animator
// advances its states, then the object's components that override OnAnimatorMove are called
// (they take the root motion themselves), or with applyRootMotion on the object is moved by
// the frame's delta; last the object's rig, if it has one, takes the pose (unless the animator
// culls it: no camera sees the person, or they are small in the picture and were posed lately).
#pragma once

#include "platform/engine/Scene.h"

#include <vector>

namespace render
{
struct CameraView;
}

namespace anim
{

class Animator;
class HumanoidRig;

class AnimatorSystem : public engine::SceneSystem
{
public:
    explicit AnimatorSystem(engine::Scene& scene) : scene_(scene) {}

    int order() const override { return 0; }
    void animate(float dt) override;
    int animatorCount() const { return static_cast<int>(animators_.size()); }

    static bool
    OverridesAnimatorMove(const engine::Component& c); // true if its class has its own OnAnimatorMove

private:
    friend class Animator;
    void add(Animator* a);
    void remove(Animator* a);
    static bool poseNow(Animator& a, const HumanoidRig& rig, const std::vector<render::CameraView>& views);

    engine::Scene& scene_;
    std::vector<Animator*> animators_;
};

} // namespace anim
