/*
 * Builds a complete person from a PersonLook: a skeleton of named bones, clothes and hair made of
 * simple shapes, then physics, animation, a voice and a ragdoll. BuildPerson drives it all: it
 * creates the bones first, because Dress hangs the shapes on them and AddRagdoll ties its bodies
 * to them. Sizes are written for a person 1.8 m tall and multiplied by height / 1.8, a factor that
 * bones, clothes and ragdoll must share to stay fitted to each other.
 */
#include "scenes/templates/PeopleParts.h"

#include "scenes/templates/CarParts.h"

#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <array>

namespace templates
{

using anim::Bone;
using render::Mesh;

namespace
{
// A box narrower or wider at the bottom (skirts, coats, a belly).
MeshPtr Tapered(const Vector3& size, float bottomScale)
{
    // The bottom is picked out as the vertices with y below zero, which works because the box is
    // centred on its origin. Only x and z are scaled, so the height stays. A skirt 0.36 wide with
    // scale 1.3 ends up 0.468 wide at the hem. The normals are left as the box made them.
    auto m = Mesh::Box(size);
    for (render::Vertex& v : m->vertices)
        if (v.position.y < 0.0f) v.position.x *= bottomScale, v.position.z *= bottomScale;
    // The vertices were edited directly, so the mesh has to be told.
    m->markChanged();
    return m;
}

// The materials of one person, made once in BuildPerson and shared by the shapes on all the bones.
struct Paints
{
    MaterialPtr skin, hair, top, accent, bottom, shoes, hat, dark;
};

// Lists the short-sleeved tops, so a new Top value counts as long-sleeved until it is added here.
// The answer only picks the forearm's material, cloth or skin.
bool LongSleeves(Top t)
{
    return t != Top::TShirt && t != Top::HiVis && t != Top::Dress;
}

// Collects coloured shapes into one batch per bone and builds the batches at the end. Positions
// are local to the bone they hang on, so each shape moves with its bone when the person is
// animated. The bones array must be full and indexed by Bone.
void Dress(engine::Scene& s, const std::array<engine::GameObject*, anim::kBoneCount>& bones,
           const PersonLook& l, const Paints& p)
{
    // A height of 1.62 gives 0.9, so each measure below shrinks by a tenth.
    const float k = l.height / 1.8f;
    // S scales whole vectors. Radii and lengths passed as plain numbers don't go through it and
    // need their own * k.
    auto S = [&](Vector3 v) { return v * k; };
    std::array<MeshBatch, anim::kBoneCount> batch;
    auto B = [&](Bone b) -> MeshBatch& { return batch[static_cast<int>(b)]; };

    // A dress counts as a skirt whatever bottomStyle says, since looks with a dress leave that at
    // trousers.
    const bool skirted =
        l.bottomStyle == Bottom::Skirt || l.bottomStyle == Bottom::LongSkirt || l.topStyle == Top::Dress;
    const MaterialPtr& legTop = l.topStyle == Top::Dress ? p.top : p.bottom;
    // Torso: hips, belly and chest; the chest's width is the build.
    B(Bone::Hips)
        .box(l.topStyle == Top::Dress ? p.top : p.bottom, S({0.32f * l.hips, 0.18f, 0.2f}),
             S({0, -0.03f, 0}));
    // The belly grows mostly forward. At 1.8 m, belly 0 puts the waist's front at 0.095 and its
    // back at -0.095; belly 1 gives 0.175 and -0.135, because the depth grows by 0.12 and the
    // centre moves by 0.02.
    B(Bone::Spine)
        .add(p.top,
             *Tapered(S({0.3f * l.bulk + 0.05f * l.belly, 0.24f, 0.19f + 0.12f * l.belly}),
                      1.0f + 0.08f * l.belly),
             S({0, 0.1f, 0.02f * l.belly}));
    B(Bone::Chest)
        .add(p.top, *Tapered(S({0.4f * l.bulk, 0.26f, 0.22f + 0.04f * l.belly}), 0.88f), S({0, 0.11f, 0}));
    B(Bone::Neck).add(p.skin, *Mesh::Cylinder(0.05f * k, 0.12f * k, 10), S({0, 0.04f, 0}));

    // Arms: sleeves in the top's colour, forearms bare under short sleeves.
    for (Bone upper : {Bone::LeftUpperArm, Bone::RightUpperArm})
        B(upper).add(p.top, *Mesh::Capsule(0.056f * k * l.bulk, 0.32f * k, 10), S({0, -0.14f, 0}));
    for (Bone lower : {Bone::LeftLowerArm, Bone::RightLowerArm})
        B(lower).add(LongSleeves(l.topStyle) ? p.top : p.skin, *Mesh::Capsule(0.046f * k, 0.29f * k, 10),
                     S({0, -0.125f, 0}));
    for (Bone hand : {Bone::LeftHand, Bone::RightHand})
        B(hand).box(p.skin, S({0.07f, 0.1f, 0.045f}), S({0, -0.05f, 0}));

    // Legs: trousers to the ankle, shorts to the knee, bare legs under skirts.
    const bool bareLower = l.bottomStyle == Bottom::Shorts || skirted;
    // Shorts bare only the lower leg, while a skirt or dress bares the whole leg beneath it.
    const bool bareUpper = skirted;
    for (Bone upper : {Bone::LeftUpperLeg, Bone::RightUpperLeg})
        B(upper).add(bareUpper ? p.skin : p.bottom, *Mesh::Capsule(0.078f * k, 0.5f * k, 10),
                     S({0, -0.22f, 0}));
    for (Bone lower : {Bone::LeftLowerLeg, Bone::RightLowerLeg})
        B(lower).add(bareLower ? p.skin : p.bottom, *Mesh::Capsule(0.06f * k, 0.47f * k, 10),
                     S({0, -0.215f, 0}));
    for (Bone foot : {Bone::LeftFoot, Bone::RightFoot})
        B(foot).box(p.shoes, S({0.11f, 0.09f, 0.27f}), S({0, -0.04f, 0.05f}));
    // A wider, shorter capsule over the thigh, 0.088 against 0.078, gives the shorts a loose leg.
    if (l.bottomStyle == Bottom::Shorts)
        for (Bone upper : {Bone::LeftUpperLeg, Bone::RightUpperLeg})
            B(upper).add(p.bottom, *Mesh::Capsule(0.088f * k, 0.4f * k, 10), S({0, -0.16f, 0}));

    // Skirts and coats hang from the hips.
    if (skirted)
    {
        const bool longOne = l.bottomStyle == Bottom::LongSkirt;
        // The centre is set half the length below -0.06, so the waist stays put for both lengths:
        // the short skirt hangs from -0.06 to -0.52 and the long one to -0.84.
        const float h = longOne ? 0.78f : 0.46f;
        B(Bone::Hips)
            .add(legTop, *Tapered(S({0.36f * l.hips, h, 0.26f}), longOne ? 1.45f : 1.3f),
                 S({0, -0.06f - h * 0.5f, 0}));
    }
    if (l.topStyle == Top::Coat)
        B(Bone::Hips).add(p.top, *Tapered(S({0.38f * l.bulk, 0.6f, 0.27f}), 1.2f), S({0, -0.3f, 0}));

    // Details of the top.
    switch (l.topStyle)
    {
    case Top::Suit:
        // At belly 0 the chest's front reaches 0.11 at its top edge. The shirt front ends at 0.117
        // and the tie at 0.124, so each layer shows over the one behind it.
        B(Bone::Chest).box(p.accent, S({0.12f, 0.2f, 0.01f}), S({0, 0.14f, 0.112f}));
        B(Bone::Chest).box(p.dark, S({0.045f, 0.26f, 0.012f}), S({0, 0.08f, 0.118f}), {0, 0, 0});
        break;
    case Top::Cardigan:
    case Top::Jacket:
        B(Bone::Chest).box(p.accent, S({0.03f, 0.26f, 0.01f}), S({0, 0.11f, 0.112f}));
        B(Bone::Spine).box(p.accent, S({0.03f, 0.24f, 0.01f}), S({0, 0.1f, 0.1f + 0.06f * l.belly}));
        break;
    case Top::Hoodie:
        // The hood is a ball in the top's own colour, half sunk into the upper back behind the
        // neck.
        B(Bone::Chest).add(p.top, *Mesh::Sphere(0.12f * k, 12, 8), S({0, 0.25f, -0.1f}));
        B(Bone::Spine).box(p.accent, S({0.22f, 0.08f, 0.012f}), S({0, 0.06f, 0.1f}));
        break;
    case Top::HiVis:
        // The bands are boxes right round the chest, slightly larger than it: 0.41 against 0.4 in
        // width and 0.235 against 0.22 in depth.
        for (float y : {0.05f, 0.16f})
            B(Bone::Chest).box(p.accent, S({0.41f * l.bulk, 0.035f, 0.235f}), S({0, y, 0}));
        // Repeats the waist's width and depth formulas with 0.01 added to each, so the band
        // follows bulk and belly. Change the two together.
        B(Bone::Spine)
            .box(p.accent, S({0.31f * l.bulk + 0.05f * l.belly, 0.035f, 0.2f + 0.12f * l.belly}),
                 S({0, 0.1f, 0.02f * l.belly}));
        break;
    case Top::Tracksuit:
        for (Bone b : {Bone::LeftUpperArm, Bone::RightUpperArm, Bone::LeftLowerArm, Bone::RightLowerArm})
        {
            // The left side is -x, so this sign puts the stripe on the outside of each arm. At
            // 0.052 plus half its thickness it reaches 0.058, just beyond the sleeve's 0.056 at
            // normal bulk.
            const float side = (b == Bone::LeftUpperArm || b == Bone::LeftLowerArm) ? -1.0f : 1.0f;
            B(b).box(p.accent, S({0.012f, 0.26f, 0.03f}), S({side * 0.052f, -0.13f, 0}));
        }
        for (Bone b : {Bone::LeftUpperLeg, Bone::RightUpperLeg, Bone::LeftLowerLeg, Bone::RightLowerLeg})
        {
            const float side = (b == Bone::LeftUpperLeg || b == Bone::LeftLowerLeg) ? -1.0f : 1.0f;
            B(b).box(p.accent, S({0.012f, 0.4f, 0.035f}), S({side * 0.075f, -0.21f, 0}));
        }
        break;
    default:
        break;
    }
    // Stands outside the switch, so a backpack goes with any top. Its front face is at -0.105,
    // just inside the slim chest's back at -0.11, which leaves no gap.
    if (l.backpack) B(Bone::Chest).box(p.accent, S({0.3f, 0.38f, 0.15f}), S({0, 0.06f, -0.18f}));

    // Head, face, hair and headwear.
    MeshBatch& h = B(Bone::Head);
    h.add(p.skin, *Mesh::Sphere(0.115f * k, 16, 12), S({0, 0.12f, 0.01f}));
    h.box(p.skin, S({0.035f, 0.05f, 0.05f}), S({0, 0.1f, 0.12f})); // nose
    for (float side : {-1.0f, 1.0f})
        h.box(p.dark, S({0.025f, 0.025f, 0.01f}), S({side * 0.042f, 0.14f, 0.122f})); // eyes
    // Most styles start from a ball a little larger than the skull, moved up and back. For short
    // hair the top is at 0.267 over the skull's 0.235, but the front is at 0.107 behind the
    // skull's 0.125, which leaves the face bare.
    switch (l.hairStyle)
    {
    case Hair::Short:
        h.add(p.hair, *Mesh::Sphere(0.122f * k, 16, 12), S({0, 0.145f, -0.015f}));
        break;
    case Hair::Buzz:
        h.add(p.hair, *Mesh::Sphere(0.118f * k, 16, 12), S({0, 0.14f, -0.012f}));
        break;
    case Hair::Long:
        h.add(p.hair, *Mesh::Sphere(0.124f * k, 16, 12), S({0, 0.145f, -0.012f}));
        h.add(p.hair, *Tapered(S({0.24f, 0.34f, 0.1f}), 1.1f), S({0, 0.0f, -0.08f}));
        break;
    case Hair::Ponytail:
        h.add(p.hair, *Mesh::Sphere(0.123f * k, 16, 12), S({0, 0.145f, -0.014f}));
        h.add(p.hair, *Mesh::Sphere(0.045f * k, 10, 8), S({0, 0.17f, -0.13f}));
        h.add(p.hair, *Mesh::Capsule(0.04f * k, 0.26f * k, 8), S({0, 0.04f, -0.15f}), {12, 0, 0});
        break;
    case Hair::Bun:
        h.add(p.hair, *Mesh::Sphere(0.122f * k, 16, 12), S({0, 0.145f, -0.015f}));
        h.add(p.hair, *Mesh::Sphere(0.06f * k, 12, 8), S({0, 0.25f, -0.08f}));
        break;
    case Hair::Bob:
        h.add(p.hair, *Mesh::Sphere(0.13f * k, 16, 12), S({0, 0.14f, -0.02f}));
        h.add(p.hair, *Tapered(S({0.27f, 0.16f, 0.2f}), 1.08f), S({0, 0.08f, -0.04f}));
        break;
    case Hair::Bald:
        // Here the ball is moved down and back instead. Its top is at 0.213, under the skull's
        // 0.235, so the crown stays bare and hair shows only round the back and sides.
        h.add(p.hair, *Mesh::Sphere(0.118f * k, 16, 12), S({0, 0.095f, -0.04f}));
        break;
    }
    // Headwear is added over the hair, not in its place, so its sizes have to be judged against
    // the hair shapes above.
    switch (l.hat)
    {
    case Headwear::Cap:
        h.add(p.hat, *Mesh::Cylinder(0.125f * k, 0.08f * k, 16), S({0, 0.215f, -0.01f}));
        h.box(p.hat, S({0.17f, 0.015f, 0.12f}), S({0, 0.185f, 0.14f}));
        break;
    case Headwear::FlatCap:
        h.add(p.hat, *Tapered(S({0.26f, 0.06f, 0.28f}), 0.95f), S({0, 0.225f, 0.01f}), {-6, 0, 0});
        h.box(p.hat, S({0.2f, 0.02f, 0.07f}), S({0, 0.2f, 0.15f}));
        break;
    case Headwear::Headscarf:
        h.add(p.hat, *Mesh::Sphere(0.132f * k, 16, 12), S({0, 0.14f, -0.035f}));
        h.add(p.hat, *Tapered(S({0.2f, 0.12f, 0.1f}), 1.3f), S({0, 0.0f, -0.07f}));
        break;
    case Headwear::HardHat:
        h.add(p.hat, *Mesh::Sphere(0.135f * k, 16, 10), S({0, 0.18f, 0}));
        h.add(p.hat, *Mesh::Cylinder(0.16f * k, 0.02f * k, 18), S({0, 0.18f, 0.01f}));
        break;
    case Headwear::Headband:
        h.add(p.hat, *Mesh::Cylinder(0.126f * k, 0.04f * k, 18), S({0, 0.18f, -0.005f}));
        break;
    case Headwear::Beanie:
        h.add(p.hat, *Mesh::Sphere(0.127f * k, 16, 12), S({0, 0.165f, -0.012f}));
        // The bobble is centred at 0.3, near the beanie's top at 0.292, so about half of it sticks
        // out.
        h.add(p.hat, *Mesh::Sphere(0.04f * k, 8, 6), S({0, 0.3f, -0.01f}));
        break;
    case Headwear::None:
        break;
    }
    // Uses the hair material and narrows to 0.7 at the bottom, towards the chin.
    if (l.beard) h.add(p.hair, *Tapered(S({0.16f, 0.1f, 0.08f}), 0.7f), S({0, 0.04f, 0.08f}));
    if (l.glasses) h.box(p.dark, S({0.17f, 0.03f, 0.02f}), S({0, 0.14f, 0.125f}));

    // Runs last, once clothes, hair and extras are all in the batches; a shape added after this
    // loop would never be built.
    for (int i = 0; i < anim::kBoneCount; ++i)
        batch[i].build(s, *bones[i], "Look");
}

// Describes the body as eleven capsule-like parts joined parent to child. Spine, neck, hands and
// feet get no part of their own, so the chest joins straight to the hips and the head to the
// chest. Radii and lengths are scaled by k, but masses are not: they add up to 68 for every
// height.
void AddRagdoll(physics::Ragdoll& r, const std::array<engine::GameObject*, anim::kBoneCount>& bones, float k)
{
    auto bone = [&](Bone b) { return bones[static_cast<int>(b)]; };
    const Vector3 up{0, 1, 0}, down{0, -1, 0};
    struct Spec
    {
        // Bone::Count as the parent marks the root, which here is the hips.
        Bone b, parent;
        float mass, radius, length;
        Vector3 axis;
        float swing, twist;
    };
    // Each parent's row comes before its children's. Arms and legs point down from their joint,
    // the trunk and head up. Left and right rows carry the same numbers and should be changed in
    // pairs.
    const Spec specs[] = {
        {Bone::Hips, Bone::Count, 14, 0.14f, 0.26f, up, 0, 0},
        {Bone::Chest, Bone::Hips, 16, 0.16f, 0.34f, up, 25, 15},
        {Bone::Head, Bone::Chest, 5, 0.12f, 0.26f, up, 35, 30},
        {Bone::LeftUpperArm, Bone::Chest, 2.5f, 0.06f, 0.28f, down, 80, 30},
        {Bone::LeftLowerArm, Bone::LeftUpperArm, 2, 0.05f, 0.34f, down, 60, 20},
        {Bone::RightUpperArm, Bone::Chest, 2.5f, 0.06f, 0.28f, down, 80, 30},
        {Bone::RightLowerArm, Bone::RightUpperArm, 2, 0.05f, 0.34f, down, 60, 20},
        {Bone::LeftUpperLeg, Bone::Hips, 8, 0.08f, 0.44f, down, 50, 15},
        {Bone::LeftLowerLeg, Bone::LeftUpperLeg, 4, 0.06f, 0.46f, down, 60, 10},
        {Bone::RightUpperLeg, Bone::Hips, 8, 0.08f, 0.44f, down, 50, 15},
        {Bone::RightLowerLeg, Bone::RightUpperLeg, 4, 0.06f, 0.46f, down, 60, 10},
    };
    for (const Spec& sp : specs)
    {
        physics::RagdollBone rb;
        rb.bone = bone(sp.b);
        // Count has to be caught before the lookup, because it is not a bone and has no entry in
        // the array.
        rb.parent = sp.parent == Bone::Count ? nullptr : bone(sp.parent);
        rb.mass = sp.mass;
        rb.radius = sp.radius * k;
        rb.length = sp.length * k;
        rb.axis = sp.axis;
        rb.swing = sp.swing;
        rb.twist = sp.twist;
        r.addBone(rb);
    }
}
} // namespace

// Creates the root, then skeleton, materials, clothes, physics, rig with animator, voice and
// ragdoll, in that order. The look's height must be above zero, as it scales everything. The
// controller is taken by value and moved into the Animator.
engine::GameObject* BuildPerson(engine::Scene& s, const std::string& name, const std::string& tag,
                                const PersonLook& look, anim::ControllerPtr controller)
{
    engine::GameObject* root = s.createObject(name);
    root->setTag(tag);
    const float k = look.height / 1.8f;
    std::array<engine::GameObject*, anim::kBoneCount> bones{};
    // the rig's skeleton, made here so the clothes can hang on it; the rig finds these bones by name
    for (int i = 0; i < anim::kBoneCount; ++i)
    {
        // Walks the bones in enum order and takes each parent from the array, so a parent must
        // have a lower number than its children; otherwise its entry would still be null here.
        // Bones without a parent hang on the root.
        const Bone b = static_cast<Bone>(i);
        const Bone up = anim::BoneParent(b);
        engine::GameObject* parent = up == Bone::Count ? root : bones[static_cast<int>(up)];
        bones[i] = Node(s, *parent, anim::BoneName(b), anim::BoneRestOffset(b) * k);
    }
    Paints p;
    // Material names start with the person's name, so two people built with the same name ask for
    // the same names. Only the dark material, for eyes, tie and glasses, has a name common to
    // everyone.
    p.skin = Mat(name + "_skin", look.skin, 0.2f);
    p.hair = Mat(name + "_hair", look.hair, 0.35f);
    p.top = Mat(name + "_top", look.top, 0.2f);
    p.accent = Mat(name + "_accent", look.accent, 0.3f);
    p.bottom = Mat(name + "_bottom", look.bottom, 0.15f);
    p.shoes = Mat(name + "_shoes", look.shoes, 0.4f);
    p.hat = Mat(name + "_hat", look.headwear, 0.3f);
    p.dark = Mat("person_dark", {0.06f, 0.05f, 0.05f, 1}, 0.5f);
    // The glow is on the accent material as a whole, so a backpack worn with this top would glow
    // as well.
    if (look.topStyle == Top::HiVis) p.accent->setEmission({0.25f, 0.25f, 0.22f, 1});
    Dress(s, bones, look, p);

    auto* rb = root->addComponent<physics::Rigidbody>();
    rb->setMass(70.0f);
    // Keeps the upright capsule from tipping over when it is pushed.
    rb->setFreezeRotation(true);
    auto* capsule = root->addComponent<physics::CapsuleCollider>();
    // Slim builds keep the full 0.28 radius and only broad ones widen it: bulk 0.84 still gives
    // 0.28, bulk 1.25 gives 0.35.
    capsule->setRadius(0.28f * std::max(1.0f, look.bulk));
    capsule->setHeight(look.height);
    // Half the height up, so the capsule's bottom is at the root's origin, on the ground.
    capsule->setCenter({0, look.height * 0.5f, 0});

    anim::HumanoidLook rigLook;
    // The same height that scaled the bones above, so the rig and the skeleton it finds agree.
    rigLook.height = look.height;
    rigLook.visuals = false; // the bones above carry the clothes
    root->addComponent<anim::HumanoidRig>(rigLook);
    root->addComponent<anim::Animator>()->setRuntimeAnimatorController(std::move(controller));

    // No clip is set here; the source is only prepared as a positional voice that stays silent at
    // the start.
    auto* voice = root->addComponent<audio::AudioSource>();
    voice->setPlayOnAwake(false);
    voice->setSpatialBlend(1.0f);
    voice->setMinDistance(2.0f);
    voice->setMaxDistance(40.0f);

    AddRagdoll(*root->addComponent<physics::Ragdoll>(), bones, k);
    return root;
}

} // namespace templates
