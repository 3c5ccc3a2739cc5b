#include "platform/anim/HumanoidRig.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>
#include <cstring>
#include <map>

namespace anim
{

namespace
{

struct BoneSpec
{
    Bone bone;
    Bone parent;    // Count: the character's root
    Vector3 offset; // from the parent at 1.8 m tall
};

// Standing at the origin facing +z: hips 1.0 m up, ankles 0.08 m, head top about 1.8 m. In Bone
// order, each parent before its children.
const BoneSpec kSpecs[kBoneCount] = {
    {Bone::Hips, Bone::Count, {0, 1.0f, 0}},
    {Bone::Spine, Bone::Hips, {0, 0.10f, 0}},
    {Bone::Chest, Bone::Spine, {0, 0.20f, 0}},
    {Bone::Neck, Bone::Chest, {0, 0.22f, 0}},
    {Bone::Head, Bone::Neck, {0, 0.08f, 0}},
    {Bone::LeftUpperArm, Bone::Chest, {-0.19f, 0.17f, 0}},
    {Bone::LeftLowerArm, Bone::LeftUpperArm, {0, -0.28f, 0}},
    {Bone::LeftHand, Bone::LeftLowerArm, {0, -0.25f, 0}},
    {Bone::RightUpperArm, Bone::Chest, {0.19f, 0.17f, 0}},
    {Bone::RightLowerArm, Bone::RightUpperArm, {0, -0.28f, 0}},
    {Bone::RightHand, Bone::RightLowerArm, {0, -0.25f, 0}},
    {Bone::LeftUpperLeg, Bone::Hips, {-0.10f, -0.05f, 0}},
    {Bone::LeftLowerLeg, Bone::LeftUpperLeg, {0, -0.44f, 0}},
    {Bone::LeftFoot, Bone::LeftLowerLeg, {0, -0.43f, 0}},
    {Bone::RightUpperLeg, Bone::Hips, {0.10f, -0.05f, 0}},
    {Bone::RightLowerLeg, Bone::RightUpperLeg, {0, -0.44f, 0}},
    {Bone::RightFoot, Bone::RightLowerLeg, {0, -0.43f, 0}},
};

const char* const kNames[kBoneCount] = {
    "Hips",         "Spine",    "Chest",         "Neck",          "Head",      "LeftUpperArm",
    "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg",
    "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot"};

engine::Matrix4 At(const Vector3& p)
{
    return engine::TRS(p, engine::Quaternion(1, 0, 0, 0), Vector3(1.0f));
}

constexpr int kHairPart = kBoneCount;
constexpr int kLongHairPart = kBoneCount + 1;

std::shared_ptr<render::Mesh> PartMesh(int part, float s)
{
    using render::Mesh;
    auto m = std::make_shared<Mesh>();
    if (part == kHairPart || part == kLongHairPart)
    {
        m->append(*Mesh::Sphere(0.122f * s, 16, 12), At(Vector3(0, 0.145f, -0.015f) * s));
        if (part == kLongHairPart)
            m->append(*Mesh::Box(Vector3(0.23f, 0.24f, 0.08f) * s), At(Vector3(0, 0.05f, -0.08f) * s));
        m->markChanged();
        return m;
    }
    switch (static_cast<Bone>(part))
    {
    case Bone::Hips:
        m->append(*Mesh::Box(Vector3(0.32f, 0.21f, 0.2f) * s), At(Vector3(0, 0.0f, 0) * s));
        break;
    case Bone::Spine:
        m->append(*Mesh::Box(Vector3(0.3f, 0.22f, 0.18f) * s), At(Vector3(0, 0.1f, 0) * s));
        break;
    case Bone::Chest:
        m->append(*Mesh::Box(Vector3(0.38f, 0.25f, 0.22f) * s), At(Vector3(0, 0.11f, 0) * s));
        break;
    case Bone::Neck:
        m->append(*Mesh::Cylinder(0.05f * s, 0.1f * s, 10), At(Vector3(0, 0.04f, 0) * s));
        break;
    case Bone::Head:
        m->append(*Mesh::Sphere(0.115f * s, 16, 12), At(Vector3(0, 0.12f, 0.01f) * s));
        m->append(*Mesh::Box(Vector3(0.04f, 0.05f, 0.05f) * s), At(Vector3(0, 0.1f, 0.12f) * s)); // nose
        break;
    case Bone::LeftUpperArm:
    case Bone::RightUpperArm:
        m->append(*Mesh::Capsule(0.052f * s, 0.32f * s, 10), At(Vector3(0, -0.14f, 0) * s));
        break;
    case Bone::LeftLowerArm:
    case Bone::RightLowerArm:
        m->append(*Mesh::Capsule(0.045f * s, 0.29f * s, 10), At(Vector3(0, -0.125f, 0) * s));
        break;
    case Bone::LeftHand:
    case Bone::RightHand:
        m->append(*Mesh::Box(Vector3(0.07f, 0.1f, 0.04f) * s), At(Vector3(0, -0.05f, 0) * s));
        break;
    case Bone::LeftUpperLeg:
    case Bone::RightUpperLeg:
        m->append(*Mesh::Capsule(0.075f * s, 0.5f * s, 10), At(Vector3(0, -0.22f, 0) * s));
        break;
    case Bone::LeftLowerLeg:
    case Bone::RightLowerLeg:
        m->append(*Mesh::Capsule(0.058f * s, 0.47f * s, 10), At(Vector3(0, -0.215f, 0) * s));
        break;
    case Bone::LeftFoot:
    case Bone::RightFoot:
        m->append(*Mesh::Box(Vector3(0.1f, 0.08f, 0.26f) * s), At(Vector3(0, -0.04f, 0.05f) * s));
        break;
    default:
        break;
    }
    m->markChanged();
    return m;
}

// Body parts of one size are shared by every person of that height while any of them lives.
std::shared_ptr<render::Mesh> SharedPart(int part, float s)
{
    static std::map<std::pair<int, int>, std::weak_ptr<render::Mesh>> cache;
    const std::pair<int, int> key(part, static_cast<int>(std::lround(s * 1000.0f)));
    if (auto m = cache[key].lock()) return m;
    auto m = PartMesh(part, s);
    cache[key] = m;
    return m;
}

} // namespace

const char* BoneName(Bone b)
{
    const int i = static_cast<int>(b);
    return i >= 0 && i < kBoneCount ? kNames[i] : "";
}

Bone BoneParent(Bone b)
{
    const int i = static_cast<int>(b);
    return i >= 0 && i < kBoneCount ? kSpecs[i].parent : Bone::Count;
}

Vector3 BoneRestOffset(Bone b)
{
    const int i = static_cast<int>(b);
    return i >= 0 && i < kBoneCount ? kSpecs[i].offset : Vector3(0.0f);
}

void Pose::addWeighted(const Pose& other, float weight)
{
    hips += other.hips * weight;
    for (int i = 0; i < kBoneCount; ++i)
        euler[i] += other.euler[i] * weight;
}

engine::Transform* HumanoidRig::bone(Bone b) const
{
    const int i = static_cast<int>(b);
    if (i < 0 || i >= kBoneCount) return nullptr;
    engine::GameObject* o = bones_[i].get();
    return o ? &o->transform() : nullptr;
}

engine::Transform* HumanoidRig::boneByName(std::string_view name) const
{
    for (int i = 0; i < kBoneCount; ++i)
        if (name == kNames[i]) return bone(static_cast<Bone>(i));
    return nullptr;
}

void HumanoidRig::Awake()
{
    build();
}

void HumanoidRig::build()
{
    const float s = look_.height / 1.8f;
    engine::Scene& sc = scene();
    // One material per colour of this person, so that a script can recolour a shirt alone.
    std::shared_ptr<render::Material> skin, hair, shirt, trousers, shoes;
    if (look_.visuals)
    {
        skin = render::Material::Create("Skin", look_.skin);
        hair = render::Material::Create("Hair", look_.hair);
        shirt = render::Material::Create("Shirt", look_.shirt);
        trousers = render::Material::Create("Trousers", look_.trousers);
        shoes = render::Material::Create("Shoes", look_.shoes);
    }
    for (const BoneSpec& spec : kSpecs)
    {
        const int i = static_cast<int>(spec.bone);
        engine::Transform* parent = spec.parent == Bone::Count ? &transform() : bone(spec.parent);
        rest_[i] = spec.offset * s;
        // A template may already hold the bone (a prop was put in a hand): keep it.
        engine::Transform* found = parent ? parent->find(kNames[i]) : nullptr;
        engine::GameObject* o = found ? &found->gameObject() : nullptr;
        if (!o)
        {
            o = sc.createObject(kNames[i], parent);
            o->setLayer(gameObject().layer());
            o->transform().setLocalPosition(rest_[i]);
            if (look_.visuals)
            {
                std::shared_ptr<render::Material> m = shirt;
                switch (spec.bone)
                {
                case Bone::Hips:
                case Bone::LeftUpperLeg:
                case Bone::RightUpperLeg:
                case Bone::LeftLowerLeg:
                case Bone::RightLowerLeg:
                    m = trousers;
                    break;
                case Bone::Neck:
                case Bone::Head:
                case Bone::LeftLowerArm:
                case Bone::RightLowerArm:
                case Bone::LeftHand:
                case Bone::RightHand:
                    m = skin;
                    break;
                case Bone::LeftFoot:
                case Bone::RightFoot:
                    m = shoes;
                    break;
                default:
                    break;
                }
                o->addComponent<render::MeshRenderer>(SharedPart(i, s), m);
                if (spec.bone == Bone::Head) // a cap of hair above and behind the face
                    sc.createObject("Hair", &o->transform())
                        ->addComponent<render::MeshRenderer>(
                            SharedPart(look_.longHair ? kLongHairPart : kHairPart, s), hair);
            }
        }
        else
            o->transform().setLocalPosition(rest_[i]);
        bones_[i] = o;
    }
}

void HumanoidRig::applyPose(const Animator& animator)
{
    Pose blended;
    float total = 0.0f;
    for (const MotionSample& s : animator.samples())
    {
        if (!s.motion || !s.motion->pose || s.weight <= 0.0f) continue;
        Pose p;
        s.motion->pose(animator, s.time, p);
        blended.addWeighted(p, s.weight);
        total += s.weight;
    }
    if (total <= 0.0f) return; // nothing playing: the rig keeps its last pose
    if (total < 0.999f)
    {
        Pose scaled;
        scaled.addWeighted(blended, 1.0f / total);
        blended = scaled;
    }
    applyPose(blended);
}

void HumanoidRig::applyPose(const Pose& pose)
{
    pose_ = pose;
    const float s = look_.height / 1.8f;
    for (int i = 0; i < kBoneCount; ++i)
    {
        engine::Transform* t = bone(static_cast<Bone>(i));
        if (!t) continue;
        t->setLocalRotation(engine::Euler(pose.euler[i]));
        if (i == static_cast<int>(Bone::Hips)) t->setLocalPosition(rest_[i] + pose.hips * s);
    }
}

} // namespace anim
