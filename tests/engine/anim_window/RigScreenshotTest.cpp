// Under a display: four people on a lawn, walking, running, crouched and dancing, seen from the
// side; one picture of the row and a close-up of each, checked where the body should be.
#include "platform/anim/Animator.h"
#include "platform/anim/Controllers.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screenshot.h"
#include "support/WindowShots.h"

#include <gtest/gtest.h>

using engine::Vector3;

namespace
{

// BuildLawn names each object "Person_" plus this name, and the test finds it again by the same
// string and puts the name in the picture's file name, so names must be unique.
struct Shot
{
    const char* name;
    float z;
    // A plain function pointer, so the lambdas in kShots capture nothing and work only through the
    // Animator they are handed. They run in the test, not while the scene is built.
    void (*setup)(anim::Animator&);
};

// The row is centred on z 0 with 3 between neighbours, so the camera for the whole row aims at z
// 0. The order also picks the shirts, hair and heights in BuildLawn.
const Shot kShots[] = {
    {"walk", -4.5f,
     [](anim::Animator& a)
     {
         a.SetFloat("Forward", 0.5f);
         a.Play("Grounded", 0, 3.05f);
     }},
    {"run", -1.5f,
     [](anim::Animator& a)
     {
         a.SetFloat("Forward", 1.0f);
         a.Play("Grounded", 0, 3.45f);
     }},
    {"crouch", 1.5f,
     [](anim::Animator& a)
     {
         a.SetBool("Crouch", true);
         a.SetFloat("Forward", 0.4f);
         a.Play("Crouching", 0, 2.2f);
     }},
    {"dance", 4.5f,
     [](anim::Animator& a)
     {
         a.SetBool("dance_1", true);
         a.Play("Dance1", 0, 2.3f);
     }},
};

void BuildLawn(engine::Scene& s)
{
    render::Environment::of(s).ambientIntensity = 0.8f;
    auto* cam = s.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<render::Camera>()->setFieldOfView(40.0f);
    auto* sun = s.createObject("Sun");
    sun->transform().setEulerAngles({50, 230, 0});
    sun->addComponent<render::Light>();
    auto* ground = s.createObject("Ground");
    ground->addComponent<render::MeshRenderer>(render::Mesh::Plane(60, 60),
                                               render::Material::Create("grass", {0.4f, 0.62f, 0.3f, 1}));
    // Needs at least one colour for each entry of kShots. Red or blue is the strongest channel in
    // all four, while the lawn's is green, so the hue check can tell a shirt from the grass.
    const engine::Color shirts[] = {
        {0.8f, 0.2f, 0.15f, 1}, {0.2f, 0.4f, 0.85f, 1}, {0.9f, 0.75f, 0.2f, 1}, {0.6f, 0.25f, 0.7f, 1}};
    int i = 0;
    for (const Shot& shot : kShots)
    {
        auto* o = s.createObject(std::string("Person_") + shot.name);
        o->transform().setPosition({0, 0, shot.z});
        anim::HumanoidLook look;
        look.longHair = i % 2 == 1;
        look.height = i % 2 == 1 ? 1.7f : 1.8f;
        // i steps on here, in its last use, because hair and height above must read the same
        // value. Run and dance, the odd entries, get long hair and 1.7.
        look.shirt = shirts[i++];
        o->addComponent<anim::HumanoidRig>(look);
        auto* a = o->addComponent<anim::Animator>();
        a->setRuntimeAnimatorController(anim::ThirdPersonController());
        a->setApplyRootMotion(false); // in place, as on a treadmill
    }
}

class RigWindow : public testing_support::WindowTest
{
protected:
    void SetUp() override
    {
        openWindow("anim-window", 960, 720);
        if (!window) return;
        engine::Application::RegisterScene(0, BuildLawn);
        engine::Application::LoadSceneNow(0);
        frames(2);
    }
    void look(const Vector3& from, const Vector3& at)
    {
        engine::Transform& t = scene().find("Main Camera")->transform();
        // lookAt turns the camera from where it stands, so the position is set first.
        t.setPosition(from);
        t.lookAt(at);
    }
    // Mean colour of a 5×5 patch where a world point appears.
    engine::Vector3 colourAt(const testing_support::Picture& pic, const Vector3& world)
    {
        const auto [cx, cy] = pic.pixelOf(world);
        engine::Vector3 sum(0.0f);
        int n = 0;
        // Radius 2 spans 2 + 1 + 2 = 5 pixels each way. n counts the pixels really visited, so a
        // patch that yields fewer still gives a true mean, and one that yields none gives black
        // instead of a division by zero.
        pic.eachAround(cx, cy, 2,
                       [&](const uint8_t* p)
                       {
                           sum += engine::Vector3(p[0], p[1], p[2]);
                           ++n;
                       });
        return n ? sum / static_cast<float>(n) : sum;
    }
};

} // namespace

TEST_F(RigWindow, WalkingRunningCrouchedAndDancingPeople)
{
    for (const Shot& shot : kShots)
        shot.setup(*scene().find(std::string("Person_") + shot.name)->getComponent<anim::Animator>());
    frames(1); // each takes its pose

    look({11, 1.6f, 0}, {0, 0.9f, 0});
    frames(2);
    ASSERT_TRUE(render::Screenshot::save(testing_support::ShotPath("anim_rig_row")));

    for (const Shot& shot : kShots)
    {
        engine::GameObject* person = scene().find(std::string("Person_") + shot.name);
        auto* rig = person->getComponent<anim::HumanoidRig>();
        auto* animator = person->getComponent<anim::Animator>();
        // Only this person stops. The others play on through these frames, so each later one is
        // held a little further into its motion than its setup chose.
        animator->setSpeed(0.0f); // hold the pose for the picture
        look({3.6f, 1.1f, shot.z + 0.6f}, {0, 0.85f, shot.z});
        frames(2);
        const std::string png = testing_support::ShotPath(std::string("anim_rig_") + shot.name);
        ASSERT_TRUE(render::Screenshot::save(png)) << shot.name;
        testing_support::Picture pic;
        ASSERT_TRUE(testing_support::Capture(pic));
        // The chest shows its shirt colour, and the sky above the head is not the shirt.
        const Vector3 chest = rig->bone(anim::Bone::Chest)->transformPoint({0, 0.1f, 0});
        const engine::Color shirt = rig->look().shirt;
        const Vector3 seen = colourAt(pic, chest);
        const Vector3 want = Vector3(shirt) * 255.0f;
        // Lit or in shade, the shirt keeps its hue: its strongest channel stays strongest.
        int strongest = want.x > want.y ? (want.x > want.z ? 0 : 2) : (want.y > want.z ? 1 : 2);
        // Channels run from 0 to 255, and the 1 forgives a near tie: with red strongest, a seen
        // colour of (100, 40, 101) still passes, (100, 40, 102) does not.
        EXPECT_GE(seen[strongest] + 1.0f, std::max(seen.x, std::max(seen.y, seen.z))) << shot.name;
        const Vector3 above = colourAt(pic, rig->bone(anim::Bone::Head)->position() + Vector3(0, 0.6f, 0));
        EXPECT_GT(engine::Distance(above, seen), 30.0f) << shot.name;
        animator->setSpeed(1.0f);
    }
}

// Every pedestrian action in one row, each held at a telling moment.
TEST_F(RigWindow, PedestrianActionsInARow)
{
    struct Action
    {
        const char* state;
        float time;
    };
    const Action actions[] = {{"Hello", 0.5f},  {"Refuse", 0.45f},   {"Angry1", 0.5f},
                              {"Angry2", 0.5f}, {"Drink", 0.5f},     {"PhoneLook", 2.0f},
                              {"PickUp", 0.5f}, {"FallDown", 0.35f}, {"Sweeping", 1.25f},
                              {"Talk2", 3.3f},  {"Airborne", 0.0f},  {"Landing", 0.5f}};
    engine::Scene& s = scene();
    for (const char* n : {"Person_walk", "Person_run", "Person_crouch", "Person_dance"})
        s.find(n)->setActive(false);
    std::vector<anim::Animator*> animators;
    int slot = 0;
    for (const Action& a : actions)
    {
        // Two rows of six facing the camera, the second row behind and between the first.
        auto* o = s.createObject(std::string("Actor_") + a.state);
        const int row = slot / 6, col = slot % 6;
        // Slot 7 is row 1, column 1: x = -5 + 2 + 1 = -2, halfway between the first row's -3 and
        // -1, and z = -3.
        o->transform().setPosition({-5.0f + col * 2.0f + row * 1.0f, 0, -row * 3.0f});
        // A turn of 180 would face the camera squarely; the extra 20 shows a little of the side.
        o->transform().setEulerAngles({0, 200, 0});
        ++slot;
        o->addComponent<anim::HumanoidRig>();
        auto* animator = o->addComponent<anim::Animator>();
        animator->setRuntimeAnimatorController(anim::PedestrianController());
        animator->setApplyRootMotion(false);
        if (std::string(a.state) == "Airborne")
        {
            animator->SetBool("OnGround", false);
            animator->SetFloat("Jump", 4.0f);
            animator->SetFloat("JumpLeg", 1.0f);
        }
        // Kept in the order of actions, since the loops below pair the two lists by index.
        animators.push_back(animator);
    }
    frames(1);
    for (size_t i = 0; i < animators.size(); ++i)
    {
        animators[i]->Play(actions[i].state, 0, actions[i].time);
        // Speed 0 straight after Play keeps the chosen moment while the frames for the picture
        // run.
        animators[i]->setSpeed(0.0f);
    }
    // The rows cover x from -5 to 5 and from -4 to 6, so their common middle is 0.5; z -1.5 lies
    // halfway between them.
    look({0.5f, 2.4f, -15.0f}, {0.5f, 0.5f, -1.5f});
    frames(3);
    const std::string png = testing_support::ShotPath("anim_rig_actions");
    ASSERT_TRUE(render::Screenshot::save(png));
    for (size_t i = 0; i < animators.size(); ++i)
        EXPECT_TRUE(animators[i]->GetCurrentAnimatorStateInfo(0).IsName(actions[i].state))
            << actions[i].state;
    // Lying on the ground puts the head low; picking up brings it below shoulder height.
    auto head = [&](const char* state)
    {
        return s.find(std::string("Actor_") + state)
            ->getComponent<anim::HumanoidRig>()
            ->bone(anim::Bone::Head)
            ->position()
            .y;
    };
    EXPECT_LT(head("FallDown"), 0.6f);
    EXPECT_LT(head("PickUp"), 1.3f);
    // The standing actor is the control: without it, a rig whose heads were all too low would pass
    // the two checks above.
    EXPECT_GT(head("Hello"), 1.5f);
}
