// The town's pedestrians: ten looks of different ages, builds and clothes on the humanoid rig,
// with the pedestrian animator controller and a navigation agent; and the bottle and phone they
// take in the right hand.
#include "scenes/templates/CarParts.h"
#include "scenes/templates/PeopleParts.h"
#include "scenes/templates/Templates.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Controllers.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Mesh.h"

namespace templates
{

namespace
{
// Pairs the name that goes into the object's name with the look handed to BuildPerson.
struct Look
{
    const char* name;
    PersonLook look;
};

// Builds the table that every look number indexes. The vector is sized first and the slots are
// then filled by fixed index, so kPedestrianLookCount must be at least 10. A larger count would
// leave slots whose name is null, and PedestrianTemplate appends that name to a string; raise the
// count and add a block together.
std::vector<Look> MakeLooks()
{
    std::vector<Look> v(kPedestrianLookCount);
    {
        // The assignment returns the slot itself, so l refers to the stored look and the lines
        // below write straight into the table. Fields a block doesn't set keep PersonLook's
        // defaults; this one keeps the default skin, bulk and trousers.
        PersonLook& l = (v[0] = {"student", {}}).look; // green hoodie, jeans, orange backpack
        l.height = 1.78f, l.hairStyle = Hair::Short, l.hair = {0.35f, 0.22f, 0.1f, 1};
        l.topStyle = Top::Hoodie, l.top = {0.2f, 0.6f, 0.3f, 1}, l.accent = {0.95f, 0.55f, 0.1f, 1};
        l.bottom = {0.2f, 0.3f, 0.55f, 1}, l.shoes = {0.95f, 0.95f, 0.95f, 1}, l.backpack = true;
    }
    {
        PersonLook& l = (v[1] = {"office_worker", {}}).look; // grey suit, red tie, glasses
        l.height = 1.82f, l.hairStyle = Hair::Short, l.hair = {0.25f, 0.17f, 0.1f, 1};
        l.topStyle = Top::Suit, l.top = {0.35f, 0.36f, 0.4f, 1}, l.accent = {0.97f, 0.97f, 0.97f, 1};
        l.bottom = {0.33f, 0.34f, 0.38f, 1}, l.shoes = {0.05f, 0.05f, 0.05f, 1}, l.glasses = true;
    }
    {
        PersonLook& l = (v[2] = {"pensioner", {}}).look; // brown cardigan, flat cap, grey beard
        l.height = 1.7f, l.belly = 0.5f, l.skin = {0.9f, 0.72f, 0.62f, 1};
        // The hair colour matters even for a bald head: it also paints the beard and the fringe of
        // hair round the skull.
        l.hairStyle = Hair::Bald, l.hair = {0.75f, 0.75f, 0.74f, 1}, l.beard = true;
        l.hat = Headwear::FlatCap, l.headwear = {0.4f, 0.38f, 0.34f, 1};
        l.topStyle = Top::Cardigan, l.top = {0.45f, 0.3f, 0.18f, 1}, l.accent = {0.85f, 0.8f, 0.65f, 1};
        l.bottom = {0.72f, 0.65f, 0.5f, 1}, l.shoes = {0.2f, 0.12f, 0.08f, 1};
    }
    {
        PersonLook& l = (v[3] = {"babushka", {}}).look; // navy coat, long skirt, red headscarf
        l.height = 1.6f, l.bulk = 1.05f, l.belly = 0.45f, l.hips = 1.2f, l.skin = {0.92f, 0.75f, 0.66f, 1};
        l.hairStyle = Hair::Bun, l.hair = {0.7f, 0.7f, 0.7f, 1};
        l.hat = Headwear::Headscarf, l.headwear = {0.8f, 0.12f, 0.15f, 1};
        // No accent is set, because a coat has no accent-coloured detail.
        l.topStyle = Top::Coat, l.top = {0.15f, 0.2f, 0.38f, 1};
        l.bottomStyle = Bottom::LongSkirt, l.bottom = {0.38f, 0.25f, 0.18f, 1},
        l.shoes = {0.1f, 0.08f, 0.07f, 1};
    }
    {
        PersonLook& l = (v[4] = {"young_woman", {}}).look; // yellow summer dress, long blonde hair
        l.height = 1.68f, l.bulk = 0.84f, l.hips = 1.05f, l.skin = {0.95f, 0.8f, 0.7f, 1};
        l.hairStyle = Hair::Long, l.hair = {0.92f, 0.8f, 0.45f, 1};
        // Top::Dress is enough to get a skirt: the builder colours hips and skirt from top and
        // leaves the legs bare, so bottom and bottomStyle stay at their defaults without showing.
        l.topStyle = Top::Dress, l.top = {1.0f, 0.85f, 0.2f, 1}, l.shoes = {0.9f, 0.3f, 0.4f, 1};
    }
    {
        PersonLook& l = (v[5] = {"teenager", {}}).look; // orange t-shirt, blue shorts, red cap
        l.height = 1.62f, l.bulk = 0.9f, l.skin = {0.7f, 0.5f, 0.36f, 1};
        l.hairStyle = Hair::Buzz, l.hair = {0.1f, 0.07f, 0.05f, 1};
        l.hat = Headwear::Cap, l.headwear = {0.85f, 0.1f, 0.1f, 1};
        l.topStyle = Top::TShirt, l.top = {1.0f, 0.55f, 0.1f, 1};
        l.bottomStyle = Bottom::Shorts, l.bottom = {0.2f, 0.35f, 0.85f, 1},
        l.shoes = {0.95f, 0.95f, 0.95f, 1};
    }
    {
        PersonLook& l = (v[6] = {"road_worker", {}}).look; // hi-vis vest, yellow hard hat, beard
        l.height = 1.86f, l.bulk = 1.18f, l.belly = 0.3f, l.skin = {0.82f, 0.6f, 0.45f, 1};
        l.hairStyle = Hair::Short, l.hair = {0.3f, 0.2f, 0.12f, 1}, l.beard = true;
        l.hat = Headwear::HardHat, l.headwear = {1.0f, 0.85f, 0.1f, 1};
        // The accent is the colour of the reflective bands, which BuildPerson also makes glow for
        // this top.
        l.topStyle = Top::HiVis, l.top = {1.0f, 0.45f, 0.05f, 1}, l.accent = {0.85f, 0.88f, 0.85f, 1};
        l.bottom = {0.12f, 0.18f, 0.35f, 1}, l.shoes = {0.2f, 0.15f, 0.1f, 1};
    }
    {
        PersonLook& l = (v[7] = {"schoolgirl", {}}).look; // purple jacket, grey skirt, black bob
        l.height = 1.58f, l.bulk = 0.82f, l.skin = {0.95f, 0.82f, 0.72f, 1};
        l.hairStyle = Hair::Bob, l.hair = {0.05f, 0.04f, 0.05f, 1};
        l.topStyle = Top::Jacket, l.top = {0.5f, 0.25f, 0.7f, 1}, l.accent = {1.0f, 0.5f, 0.7f, 1};
        l.bottomStyle = Bottom::Skirt, l.bottom = {0.45f, 0.45f, 0.48f, 1}, l.shoes = {0.1f, 0.1f, 0.1f, 1};
        // The backpack is painted in the accent colour, so it matches the jacket's pink strip.
        l.backpack = true;
    }
    {
        PersonLook& l = (v[8] = {"jogger", {}}).look; // blue tracksuit with white stripes, headband
        l.height = 1.76f, l.skin = {0.55f, 0.38f, 0.27f, 1};
        l.hairStyle = Hair::Buzz, l.hair = {0.05f, 0.04f, 0.04f, 1};
        l.hat = Headwear::Headband, l.headwear = {0.97f, 0.97f, 0.97f, 1};
        l.topStyle = Top::Tracksuit, l.top = {0.1f, 0.25f, 0.75f, 1}, l.accent = {0.97f, 0.97f, 0.97f, 1};
        l.bottom = {0.1f, 0.25f, 0.75f, 1}, l.shoes = {0.95f, 0.2f, 0.2f, 1};
    }
    {
        PersonLook& l = (v[9] = {"big_man", {}}).look; // navy polo, khaki shorts, bald with a beard
        // Belly 1.0 is the round end of the range. It deepens the waist from 0.19 to 0.31 and
        // pushes it forward, before scaling by height.
        l.height = 1.78f, l.bulk = 1.25f, l.belly = 1.0f, l.hips = 1.15f, l.skin = {0.9f, 0.68f, 0.55f, 1};
        l.hairStyle = Hair::Bald, l.hair = {0.3f, 0.2f, 0.12f, 1}, l.beard = true;
        l.topStyle = Top::TShirt, l.top = {0.12f, 0.16f, 0.35f, 1};
        l.bottomStyle = Bottom::Shorts, l.bottom = {0.7f, 0.62f, 0.42f, 1}, l.shoes = {0.3f, 0.2f, 0.12f, 1};
    }
    return v;
}

// The table is built on the first call and never changed afterwards, so references and name
// pointers taken from it stay valid until the program ends.
const std::vector<Look>& Looks()
{
    static const std::vector<Look> looks = MakeLooks();
    return looks;
}
} // namespace

// A number outside the table gives an empty string instead of reading past the end. The returned
// pointer is to a string literal, so the caller has nothing to free.
const char* PedestrianLookName(int look)
{
    return look >= 0 && look < kPedestrianLookCount ? Looks()[look].name : "";
}

// Returns a recipe, not a person: nothing is built until the template is run with a scene, and
// each run builds a new pedestrian.
engine::Template PedestrianTemplate(int look)
{
    // A number out of range falls back to the student at index 0. It is settled here, before the
    // capture, so the lambda can index the table without a check.
    const int i = look >= 0 && look < kPedestrianLookCount ? look : 0;
    return [i](engine::Scene& s)
    {
        const Look& l = Looks()[i];
        // The name also prefixes the person's material names, for example Pedestrian_jogger_top.
        engine::GameObject* p = BuildPerson(s, std::string("Pedestrian_") + l.name, "Human", l.look,
                                            anim::PedestrianController());
        // street people far off or out of sight keep their last pose; their steps go on
        p->getComponent<anim::Animator>()->setCullingMode(anim::AnimatorCullingMode::CullUpdateTransforms);
        // The agent comes on top of the Rigidbody and capsule that BuildPerson has already added.
        // Its height is the look's own, the same value the capsule uses, so the two agree for
        // short and tall people.
        auto* agent = p->addComponent<nav::NavMeshAgent>();
        agent->setSpeed(1.3f);
        agent->setStoppingDistance(0.5f);
        agent->setRadius(0.3f);
        agent->setHeight(l.look.height);
        return p;
    };
}

// Templates come out in table order, so the position in this vector is the number
// PedestrianLookName takes.
std::vector<engine::Template> PedestrianTemplates()
{
    std::vector<engine::Template> out;
    for (int i = 0; i < kPedestrianLookCount; ++i)
        out.push_back(PedestrianTemplate(i));
    return out;
}

// The materials are function statics: they are made when the first bottle is built and shared by
// the later ones.
engine::Template BottleTemplate()
{
    return [](engine::Scene& s)
    {
        static const MaterialPtr glass = Mat("bottle_glass", {0.15f, 0.55f, 0.25f, 1}, 0.9f);
        static const MaterialPtr label = Mat("bottle_label", {0.95f, 0.85f, 0.3f, 1}, 0.3f);
        static const MaterialPtr cap = Mat("bottle_cap", {0.85f, 0.85f, 0.85f, 1}, 0.8f);
        engine::GameObject* b = s.createObject("Bottle");
        // the grip is the origin; the bottle stands up out of the fist
        Piece(s, *b, "Glass", render::Mesh::Cylinder(0.035f, 0.18f, 12), glass, {0, 0.02f, 0});
        // The label's radius is 2 mm more than the glass, so it shows on the outside instead of
        // flickering in the same surface.
        Piece(s, *b, "Label", render::Mesh::Cylinder(0.037f, 0.07f, 12), label, {0, 0.0f, 0});
        // The parts stack along y: the glass runs from -0.07 to 0.11, the neck from 0.11 to 0.18,
        // and the cap from 0.175 to 0.195, overlapping the neck's end. Changing one height means
        // moving the parts above it.
        Piece(s, *b, "Neck", render::Mesh::Cylinder(0.014f, 0.07f, 8), glass, {0, 0.145f, 0});
        Piece(s, *b, "Cap", render::Mesh::Cylinder(0.017f, 0.02f, 8), cap, {0, 0.185f, 0});
        return b;
    };
}

// Like the bottle, the phone shares its materials between copies. Its origin is the middle of the
// shell.
engine::Template PhoneTemplate()
{
    return [](engine::Scene& s)
    {
        static const MaterialPtr shell = Mat("phone_shell", {0.08f, 0.08f, 0.1f, 1}, 0.7f);
        static const MaterialPtr screen =
            Mat("phone_screen", {0.4f, 0.7f, 1.0f, 1}, 0.9f, {0.3f, 0.55f, 0.9f, 1});
        engine::GameObject* p = s.createObject("Phone");
        Piece(s, *p, "Shell", render::Mesh::Box({0.07f, 0.14f, 0.012f}), shell);
        // The shell's front face is at z 0.006 and the screen spans 0.005 to 0.009, so it is sunk
        // in by 1 mm and stands out by 3 mm.
        Piece(s, *p, "Screen", render::Mesh::Box({0.06f, 0.12f, 0.004f}), screen, {0, 0, 0.007f});
        return p;
    };
}

} // namespace templates
