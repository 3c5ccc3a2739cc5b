// A procedural person: bones as child objects found by name (Hips, Spine, Chest, Neck, Head,
// Left/RightUpperArm, Left/RightLowerArm, Left/RightHand, Left/RightUpperLeg,
// Left/RightLowerLeg, Left/RightFoot), each with a primitive body part, posed every frame from
// the animator's states. A hand is where props go: rig->bone(Bone::RightHand).
#pragma once

#include "platform/anim/Pose.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

#include <array>
#include <string_view>

namespace engine
{
class GameObject;
class Transform;
} // namespace engine

namespace anim
{

class Animator;

struct HumanoidLook
{
    engine::Color skin{0.87f, 0.68f, 0.55f, 1.0f};
    engine::Color hair{0.25f, 0.17f, 0.1f, 1.0f};
    engine::Color shirt{0.25f, 0.45f, 0.7f, 1.0f};
    engine::Color trousers{0.2f, 0.22f, 0.3f, 1.0f};
    engine::Color shoes{0.12f, 0.1f, 0.08f, 1.0f};
    float height = 1.8f;   // metres, head to heel
    bool longHair = false; // hair down to the shoulders
    bool visuals = true;   // primitive body parts on the bones
};

class HumanoidRig : public engine::Component
{
public:
    HumanoidRig() = default;
    explicit HumanoidRig(const HumanoidLook& look) : look_(look) {}

    const HumanoidLook& look() const { return look_; }
    engine::Transform* bone(Bone b) const; // null before Awake or if removed
    engine::Transform* boneByName(std::string_view name) const;
    void applyPose(const Animator& animator); // the weighted pose of its playing motions
    void applyPose(const Pose& pose);
    const Pose& pose() const { return pose_; } // the last pose applied

    void Awake() override; // finds the bones by name or builds them

private:
    void build();
    HumanoidLook look_;
    std::array<engine::Ref<engine::GameObject>, kBoneCount> bones_{};
    std::array<Vector3, kBoneCount> rest_{};
    Pose pose_;
};

} // namespace anim
