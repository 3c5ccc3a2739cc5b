// A humanoid pose: the hips' offset from their rest place and each bone's local rotation as
// Euler degrees (x pitches: a hanging limb swings back for +x, the spine leans forward for +x;
// z raises the right arm sideways for +z, the left for -z).
#pragma once

#include "platform/engine/Math.h"

#include <array>

namespace anim
{

using engine::Vector3;

enum class Bone
{
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    Count
};

inline constexpr int kBoneCount = static_cast<int>(Bone::Count);

struct Pose
{
    Vector3 hips{0.0f}; // offset of the hips from their standing place, in the character's frame
    std::array<Vector3, kBoneCount> euler{};

    Vector3& operator[](Bone b) { return euler[static_cast<int>(b)]; }
    const Vector3& operator[](Bone b) const { return euler[static_cast<int>(b)]; }
    void addWeighted(const Pose& other, float weight); // this += other * weight
};

const char* BoneName(Bone b);   // "Hips", "LeftUpperArm", "RightHand" …
Bone BoneParent(Bone b);        // the bone it hangs from; Count for the hips (the character's root)
Vector3 BoneRestOffset(Bone b); // its standing place from the parent, for a person 1.8 m tall

} // namespace anim
