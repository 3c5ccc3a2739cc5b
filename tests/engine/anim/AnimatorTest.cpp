// Animators on small scenes: parameters, states and transitions, root motion and the rig.
#include "support/TestApp.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/anim/Controllers.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using engine::Vector3;
using testing_support::TestApp;

namespace
{

// What MakePerson hands back. The pointers are plain ones that Person never frees, and rig is null
// when MakePerson was told to leave it out, so a test that reads bones or the pose must keep the
// default.
struct Person
{
    engine::GameObject* object;
    anim::Animator* animator;
    anim::HumanoidRig* rig;
};

// Puts the optional rig on first, then the animator, and hands the controller over last. No frame
// is run here, so callers step the app themselves before they expect the animator to have moved or
// changed state.
Person MakePerson(engine::Scene& s, anim::ControllerPtr controller, bool rig = true)
{
    auto* o = s.createObject("Person");
    anim::HumanoidLook look;
    // The tests read only bone transforms and pose values, so the figure needs nothing to draw.
    look.visuals = false;
    anim::HumanoidRig* r = rig ? o->addComponent<anim::HumanoidRig>(look) : nullptr;
    auto* a = o->addComponent<anim::Animator>();
    a->setRuntimeAnimatorController(controller);
    return {o, a, r};
}

// Takes the root motion itself, as the player's locomotion does.
class RootMotionTaker : public engine::Component
{
public:
    int calls = 0;
    Vector3 taken{0.0f};
    void OnAnimatorMove() override
    {
        ++calls;
        taken += gameObject().getComponent<anim::Animator>()->deltaPosition();
    }
};

// Leaves OnAnimatorMove as the base class has it, to show that merely being a component on the
// object does not count as taking the root motion.
class Bystander : public engine::Component
{
};

} // namespace

TEST(Animator, DampedFloatApproachesItsTargetLikeACriticallyDampedSpring)
{
    TestApp app({}, "anim");
    Person p = MakePerson(app.scene(), anim::ThirdPersonController(), false);
    // No frame is run in this test: each damped SetFloat call itself moves the value on by dt. Six
    // calls of 1/60 s make up the 0.1 s damping time and twelve make two of them, hence the checks
    // at i == 6 and i == 12.
    const float dt = 1.0f / 60.0f;
    float previous = 0.0f;
    for (int i = 1; i <= 30; ++i)
    {
        p.animator->SetFloat("Forward", 1.0f, 0.1f, dt);
        const float v = p.animator->GetFloat("Forward");
        EXPECT_GE(v, previous);
        EXPECT_LE(v, 1.0f);
        previous = v;
        if (i == 6) EXPECT_NEAR(v, 0.594f, 0.04f);  // one damping time: 1 - 3e^-2
        if (i == 12) EXPECT_NEAR(v, 0.908f, 0.03f); // two: 1 - 5e^-4
    }
    EXPECT_GT(previous, 0.98f);
    // Without a damping time the value is set at once, so the comparison can be exact.
    p.animator->SetFloat("Forward", 0.25f);
    EXPECT_EQ(p.animator->GetFloat("Forward"), 0.25f);
    p.animator->SetFloat("Forward", 1.0f, 0.1f, 0.0f); // a paused frame changes nothing
    EXPECT_EQ(p.animator->GetFloat("Forward"), 0.25f);
}

TEST(Animator, BoolsSwitchStatesAndClearingThemSwitchesBack)
{
    TestApp app({}, "anim");
    Person p = MakePerson(app.scene(), anim::ThirdPersonController());
    app.frames(2);
    EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
    p.animator->SetBool("Crouch", true);
    app.frames(1);
    // One frame is enough to start the fade but not to finish it: Crouching is still the next
    // state here. It becomes the current one only when the fade is over, which the 20 frames that
    // follow leave time for.
    EXPECT_TRUE(p.animator->IsInTransition(0));
    EXPECT_TRUE(p.animator->GetNextAnimatorStateInfo(0).IsName("Crouching"));
    app.frames(20);
    EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName("Crouching"));
    EXPECT_FALSE(p.animator->IsInTransition(0));
    p.animator->SetBool("Crouch", false);
    app.frames(20);
    EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));

    // Off the ground, then landing, then back to Grounded once the landing has played.
    p.animator->SetBool("OnGround", false);
    app.frames(10);
    EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName("Airborne"));
    p.animator->SetBool("OnGround", true);
    // Six frames are a narrow window on purpose: the fade into Landing must be over while Landing
    // itself is still playing. OnGround simply stays true after that, so the return to Grounded
    // needs no further change of a parameter.
    app.frames(6);
    EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName("Landing"));
    app.frames(30);
    EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
}

TEST(Animator, PedestrianBoolsRaisedBrieflyPlayTheirStatesToTheEnd)
{
    struct Case
    {
        const char* bool_;
        const char* state;
        // Counted from the moment the bool is raised: the 6 frames before it is cleared are the
        // 0.1 s taken off the later wait. Hello must thus still play 2.0 s after the raise and be
        // over by 5.0 s, when the second check comes.
        float playsAtLeast; // seconds
    };
    const Case cases[] = {{"hello_anim01", "Hello", 2.0f}, {"talk_no_anim", "Refuse", 2.0f},
                          {"angry1_anim", "Angry1", 2.5f}, {"angry2_anim", "Angry2", 2.5f},
                          {"drink", "Drink", 4.0f},        {"podbor", "PickUp", 1.5f},
                          {"padenie", "FallDown", 2.5f}};
    for (const Case& c : cases)
    {
        // A fresh app for each case, so no state or parameter is carried over from the one before.
        TestApp app({}, "anim");
        Person p = MakePerson(app.scene(), anim::PedestrianController());
        app.frames(2);
        p.animator->SetBool(c.bool_, true);
        app.frames(6); // the game clears it 0.1 s later
        p.animator->SetBool(c.bool_, false);
        app.seconds(c.playsAtLeast - 0.1f);
        EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName(c.state)) << c.bool_;
        app.seconds(3.0f);
        EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded")) << c.bool_;
    }
}

TEST(Animator, TalkingLastsUntilTalkStopAndThePhoneWhileHeld)
{
    TestApp app({}, "anim");
    Person p = MakePerson(app.scene(), anim::PedestrianController());
    app.frames(2);
    p.animator->SetBool("talk_anim05", true);
    app.seconds(0.3f);
    // Clearing the bool must not end the talk. Ten seconds later Talk5 still runs, and only the
    // talk_stop pulse below brings the person back to Grounded.
    p.animator->SetBool("talk_anim05", false);
    app.seconds(10.0f);
    EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName("Talk5"));
    p.animator->SetBool("talk_stop", true);
    app.seconds(0.1f);
    p.animator->SetBool("talk_stop", false);
    app.seconds(0.5f);
    EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));

    // Here the bool itself holds the state: it stays up for the whole 8 s, and clearing it is
    // enough to leave.
    p.animator->SetBool("phone_look", true);
    app.seconds(8.0f);
    EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName("PhoneLook"));
    p.animator->SetBool("phone_look", false);
    app.seconds(0.5f);
    EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
}

TEST(Animator, RootMotionCarriesAWalkerAboutOneAndAHalfMetresASecond)
{
    struct Case
    {
        float forward;
        float metres;
    };
    // Forward blends the gaits: 0.5 gives 1.5 m/s and 1.0 gives 4.5 m/s. Halfway to 0.5 the speed
    // is half as well, so 0.25 covers 0.75 m in the second, and 0 must not drift at all.
    for (const Case c : {Case{0.5f, 1.5f}, Case{1.0f, 4.5f}, Case{0.25f, 0.75f}, Case{0.0f, 0.0f}})
    {
        TestApp app({}, "anim");
        Person p = MakePerson(app.scene(), anim::ThirdPersonController());
        // Root motion is meant to follow the way the object faces. Turned by 90 degrees, the walk
        // has to show up in x and leave z alone; motion applied along the world's z would fail
        // both checks.
        p.object->transform().setRotation(engine::Euler(0, 90, 0)); // facing +x
        p.animator->SetFloat("Forward", c.forward);
        // The start is read after one frame, so that the measured second begins with the animator
        // already running.
        app.frames(1);
        const Vector3 start = p.object->transform().position();
        app.seconds(1.0f);
        const Vector3 moved = p.object->transform().position() - start;
        EXPECT_NEAR(moved.x, c.metres, 0.05f) << c.forward;
        EXPECT_NEAR(moved.z, 0.0f, 1e-3f) << c.forward;
    }
}

TEST(Animator, AnOnAnimatorMoveOverrideTakesTheRootMotionInstead)
{
    TestApp app({}, "anim");
    Person p = MakePerson(app.scene(), anim::ThirdPersonController(), false);
    auto* taker = p.object->addComponent<RootMotionTaker>();
    p.object->addComponent<Bystander>();
    EXPECT_TRUE(anim::AnimatorSystem::OverridesAnimatorMove(*taker));
    EXPECT_FALSE(anim::AnimatorSystem::OverridesAnimatorMove(*p.object->getComponent<Bystander>()));
    EXPECT_FALSE(anim::AnimatorSystem::OverridesAnimatorMove(*p.animator));
    p.animator->SetFloat("Forward", 0.5f);
    app.frames(1);
    // Calls are counted from after the first frame, and one second is 60 frames, so exactly one
    // call a frame is expected. The sum in taken also holds that first frame, about 1.5 / 60 =
    // 0.025 m, which the 0.1 margin covers.
    const int before = taker->calls;
    app.seconds(1.0f);
    EXPECT_EQ(taker->calls - before, 60);
    EXPECT_NEAR(taker->taken.z, 1.5f, 0.1f);
    EXPECT_NEAR(p.object->transform().position().z, 0.0f, 1e-5f);
    // The animator goes on reporting the speed of the walk although the object itself stands
    // still.
    EXPECT_NEAR(engine::Magnitude(p.animator->velocity()), 1.5f, 0.01f);
}

TEST(Animator, ATakerAddedDisabledOrRemovedLaterIsHeardOrLetGoAtOnce)
{
    TestApp app({}, "anim");
    Person p = MakePerson(app.scene(), anim::ThirdPersonController(), false);
    p.animator->SetFloat("Forward", 0.5f);
    // Runs half a second and returns how far the object went in z, with the taker's calls in that
    // time written to calls. At 1.5 m/s an object moved by the animator covers about 0.75 m, hence
    // the 0.5 limit below. The taker is read again after the frames, so one that has been
    // destroyed must be passed as nullptr.
    auto walked = [&](RootMotionTaker* taker, int& calls)
    {
        const float z = p.object->transform().position().z;
        const int before = taker ? taker->calls : 0;
        app.frames(30);
        calls = taker ? taker->calls - before : 0;
        return p.object->transform().position().z - z;
    };
    int calls = 0;
    EXPECT_GT(walked(nullptr, calls), 0.5f); // the animator moves the object itself

    auto* taker = p.object->addComponent<RootMotionTaker>();
    EXPECT_NEAR(walked(taker, calls), 0.0f, 1e-5f);
    EXPECT_EQ(calls, 30);

    // A disabled taker counts as none: it gets no calls and the animator moves the object again.
    taker->setEnabled(false);
    EXPECT_GT(walked(taker, calls), 0.5f);
    EXPECT_EQ(calls, 0);

    // Enabled again first, so that it is the removal, not the disabled flag, that gives the motion
    // back to the animator.
    taker->setEnabled(true);
    engine::Destroy(taker);
    app.frames(1);
    EXPECT_GT(walked(nullptr, calls), 0.5f);

    // After one taker has come and gone, a new one must still be noticed.
    auto* second = p.object->addComponent<RootMotionTaker>();
    EXPECT_NEAR(walked(second, calls), 0.0f, 1e-5f);
    EXPECT_EQ(calls, 30);
}

TEST(Animator, SpeedEnabledFlagAndApplyRootMotion)
{
    TestApp app({}, "anim");
    Person p = MakePerson(app.scene(), anim::ThirdPersonController(), false);
    p.animator->SetFloat("Forward", 0.5f);
    app.frames(1);
    // Speed scales root motion along with the clock: 1.5 m/s at double speed gives 3 m in the
    // second. The single frame before it adds about 0.025 m, within the margin.
    p.animator->setSpeed(2.0f);
    app.seconds(1.0f);
    EXPECT_NEAR(p.object->transform().position().z, 3.0f, 0.1f);
    const float t = p.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // At speed 0 the state's clock stands still, so the time is compared exactly and not within a
    // margin.
    p.animator->setSpeed(0.0f);
    app.seconds(0.5f);
    EXPECT_EQ(p.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
    p.animator->setSpeed(1.0f);
    // Only the movement stops: z must stay the same while normalizedTime goes on past t.
    p.animator->setApplyRootMotion(false);
    const float z = p.object->transform().position().z;
    app.seconds(0.5f);
    EXPECT_EQ(p.object->transform().position().z, z);
    EXPECT_GT(p.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
    // Root motion is switched back on first, so only the disabled animator can be what keeps the
    // object in place.
    p.animator->setApplyRootMotion(true);
    p.animator->setEnabled(false);
    app.seconds(0.5f);
    EXPECT_EQ(p.object->transform().position().z, z);
}

TEST(Animator, NormalisedTimeCountsCyclesAndExitTimesFire)
{
    TestApp app({}, "anim");
    Person p = MakePerson(app.scene(), anim::ThirdPersonController(), false);
    p.animator->SetFloat("Forward", 0.5f);
    app.frames(1);
    const float t0 = p.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    app.seconds(2.0f);
    const anim::AnimatorStateInfo info = p.animator->GetCurrentAnimatorStateInfo(0);
    // normalizedTime is time played divided by the state's length, and it does not wrap at 1. With
    // a length of 0.8 s, for example, two seconds would add 2.0 / 0.8 = 2.5.
    EXPECT_NEAR(info.normalizedTime - t0, 2.0f / info.length, 0.02f);
    EXPECT_GT(info.normalizedTime, 2.0f); // a walk cycle is under a second

    // The mission-complete dance outlives its half-second bool by three rounds.
    p.animator->SetBool("MissionCompleteCJ", true);
    app.seconds(0.5f);
    p.animator->SetBool("MissionCompleteCJ", false);
    app.seconds(2.0f);
    EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName("MissionComplete"));
    app.seconds(3.0f);
    EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
}

TEST(Animator, TriggersAreConsumedAndControllersSwapAtRunTime)
{
    TestApp app({}, "anim");
    auto door = std::make_shared<anim::AnimatorController>("Door");
    door->addTrigger("Knock");
    door->addInt("Visitors");
    door->addState("Shut", "Idle");
    door->addState("Open", "Idle").loop = false;
    door->addTransition("Shut", "Open").when("Knock", anim::ConditionMode::If).fade(0.0f);
    // Both demands must hold: no visitors, and one full play of Open behind it. With Visitors at 2
    // the door stays open however long it waits.
    door->addTransition("Open", "Shut")
        .when("Visitors", anim::ConditionMode::Equals, 0)
        .after(1.0f)
        .fade(0.0f);
    Person p = MakePerson(app.scene(), door, false);
    p.animator->SetInteger("Visitors", 2);
    p.animator->SetTrigger("Knock");
    // With a fade of 0 the switch is complete within this one frame, so Open is already the
    // current state. Taking the transition also uses up the trigger, which GetBool then reads as
    // false.
    app.frames(1);
    EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
    EXPECT_FALSE(p.animator->GetBool("Knock"));
    app.seconds(4.0f);
    EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName("Open")); // still visitors
    p.animator->SetInteger("Visitors", 0);
    // One frame is enough because the exit time was passed long ago; a transition held back only
    // by its condition does not wait for another round.
    app.frames(1);
    EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName("Shut"));

    // A scripted pose and back: same-named parameters keep their values, states start at entry.
    Person q = MakePerson(app.scene(), anim::ThirdPersonController(), false);
    q.animator->SetFloat("Forward", 0.7f);
    q.animator->SetBool("Crouch", true);
    app.frames(30);
    const anim::ControllerPtr normal = q.animator->runtimeAnimatorController();
    q.animator->setRuntimeAnimatorController(anim::PoseController("MissionComplete"));
    EXPECT_FLOAT_EQ(q.animator->GetFloat("Forward"), 0.7f);
    app.frames(1);
    q.animator->setRuntimeAnimatorController(normal);
    // No frame is run after the swap, so handing over the controller must itself put the animator
    // in the entry state. Before the swaps it had 30 frames with Crouch raised. Crouch is still
    // true afterwards, so the value has survived both swaps.
    EXPECT_TRUE(q.animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
    EXPECT_TRUE(q.animator->GetBool("Crouch"));

    // Emptied first, so the count covers only the two calls below. An unknown name is to warn
    // once, not at every call, or a game setting it each frame would flood the log.
    engine::Debug::Clear();
    q.animator->SetBool("NoSuchThing", true);
    q.animator->SetBool("NoSuchThing", true);
    int warnings = 0;
    for (const std::string& line : engine::Debug::Lines())
        warnings += line.find("NoSuchThing") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(q.animator->GetBool("NoSuchThing"));
}

// Names are looked up once, when the controller is handed over: a transition naming a state or
// parameter the controller lacks never fires, while the sound ones beside it still do.
TEST(Animator, TransitionsNamingWhatTheControllerLacksNeverFire)
{
    TestApp app({}, "anim");
    // Builds a gate whose first four transitions each name something the controller lacks: the
    // state left, the state entered, a parameter, and the target of an any-state transition. The
    // sound one is added last, so the bad ones before it must not block it.
    auto make = [](bool withSoundOne)
    {
        auto c = std::make_shared<anim::AnimatorController>("Gate");
        c->addBool("Go");
        c->addState("Shut", "Idle");
        c->addState("Open", "Idle");
        c->addTransition("Nowhere", "Open").when("Go", anim::ConditionMode::If).fade(0.0f);
        c->addTransition("Shut", "Missing").when("Go", anim::ConditionMode::If).fade(0.0f);
        // The IfNot is the telling part: if the missing parameter were read as false, this
        // condition would hold and the gate would open.
        c->addTransition("Shut", "Open")
            .when("Go", anim::ConditionMode::If)
            .when("Ghost", anim::ConditionMode::IfNot);
        c->addAnyStateTransition("Missing").when("Go", anim::ConditionMode::If);
        if (withSoundOne) c->addTransition("Shut", "Open").when("Go", anim::ConditionMode::If).fade(0.0f);
        return c;
    };
    Person broken = MakePerson(app.scene(), make(false), false);
    Person sound = MakePerson(app.scene(), make(true), false);
    broken.animator->SetBool("Go", true);
    sound.animator->SetBool("Go", true);
    app.frames(3);
    EXPECT_TRUE(broken.animator->GetCurrentAnimatorStateInfo(0).IsName("Shut"));
    EXPECT_TRUE(sound.animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
}

// The rig is looked for until one is found and kept while it lives: one added to an animated
// object later is posed, and one taken away is let go.
TEST(Animator, ARigAddedLaterIsPosedAndOneTakenAwayIsLetGo)
{
    TestApp app({}, "anim");
    Person p = MakePerson(app.scene(), anim::ThirdPersonController(), false);
    p.animator->SetFloat("Forward", 0.5f);
    // These frames run without a rig, so the animator has already looked and found none before one
    // is added.
    app.frames(5);
    anim::HumanoidLook look;
    look.visuals = false;
    auto* rig = p.object->addComponent<anim::HumanoidRig>(look);
    float swing = 0.0f;
    // Sixty frames are one second, longer than a walk cycle, so the largest swing is caught
    // wherever in the step the rig was added.
    for (int i = 0; i < 60; ++i)
    {
        app.frames(1);
        swing = std::max(swing, std::fabs(rig->pose()[anim::Bone::LeftUpperLeg].x));
    }
    EXPECT_GT(swing, 5.0f) << "the walk swings the legs of the rig added later";
    engine::Destroy(rig);
    app.frames(5); // the animator goes on without it (the sanitizer build checks)
    EXPECT_EQ(p.object->getComponent<anim::HumanoidRig>(), nullptr);
}

// A street person's rig is posed only while a camera can see them, less often when they are small
// in its picture, and at once when they come into sight; the steps go on unseen all the same.
TEST(Animator, CulledRigsArePosedWhileSeenAndLessOftenFarOff)
{
    TestApp app({}, "anim");
    auto* eye = app.scene().createObject("Eye");
    auto* camera = eye->addComponent<render::Camera>(); // at the origin looking along +z, 60 degrees
    struct Case
    {
        const char* what;
        float z;
        anim::AnimatorCullingMode mode;
        // 6 means posed every frame, 3 every second frame, 2 every third and 0 not at all.
        int posedOf6; // frames of six in which the pose changes
    };
    const Case cases[] = {
        {"near, in sight", 8.0f, anim::AnimatorCullingMode::CullUpdateTransforms, 6},
        {"behind the camera", -8.0f, anim::AnimatorCullingMode::CullUpdateTransforms, 0},
        {"behind, always animated", -8.0f, anim::AnimatorCullingMode::AlwaysAnimate, 6},
        {"70 m ahead", 70.0f, anim::AnimatorCullingMode::CullUpdateTransforms, 3},
        {"200 m ahead", 200.0f, anim::AnimatorCullingMode::CullUpdateTransforms, 2},
        {"200 m, always animated", 200.0f, anim::AnimatorCullingMode::AlwaysAnimate, 6},
    };
    std::vector<Person> people;
    for (const Case& c : cases)
    {
        Person p = MakePerson(app.scene(), anim::ThirdPersonController());
        p.object->transform().setPosition({0, 0, c.z});
        p.animator->setCullingMode(c.mode);
        // Everyone walks on the spot, which keeps them at the distance their case asks for while
        // the legs still move.
        p.animator->setApplyRootMotion(false);
        p.animator->SetFloat("Forward", 0.5f);
        people.push_back(p);
    }
    app.frames(10);
    auto legs = [&]
    {
        std::vector<float> out;
        for (const Person& p : people)
            out.push_back(p.rig->pose()[anim::Bone::LeftUpperLeg].x);
        return out;
    };
    std::vector<int> posed(people.size(), 0);
    const float behindTime = people[1].animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // A leg angle that differs after the frame counts as one posing. Six frames suit both slower
    // rates: wherever counting starts, they hold exactly three turns of every second frame and two
    // of every third, so the expected counts need no margin.
    for (int frame = 0; frame < 6; ++frame)
    {
        const std::vector<float> before = legs();
        app.frames(1);
        const std::vector<float> after = legs();
        for (size_t i = 0; i < people.size(); ++i)
            posed[i] += before[i] != after[i] ? 1 : 0;
    }
    for (size_t i = 0; i < people.size(); ++i)
        EXPECT_EQ(posed[i], cases[i].posedOf6) << cases[i].what;
    EXPECT_GT(people[1].animator->GetCurrentAnimatorStateInfo(0).normalizedTime, behindTime)
        << "the walk goes on unseen";

    // the camera turns round: the one behind it is posed in the very next frame
    eye->transform().setRotation(engine::Euler(0, 180, 0));
    // The person at z = -8 comes into view when the camera turns by 180 degrees. The pose must
    // change in the very next frame rather than wait for a turn at a slower rate.
    const float unseen = people[1].rig->pose()[anim::Bone::LeftUpperLeg].x;
    app.frames(1);
    EXPECT_NE(people[1].rig->pose()[anim::Bone::LeftUpperLeg].x, unseen);

    // with no camera at all nobody sees a culled rig
    camera->setEnabled(false);
    // The pose keeps its last values exactly; it is not reset when nobody is looking.
    const float last = people[0].rig->pose()[anim::Bone::LeftUpperLeg].x;
    app.frames(3);
    EXPECT_EQ(people[0].rig->pose()[anim::Bone::LeftUpperLeg].x, last);
}

TEST(HumanoidRig, BonesAreFoundByNameUnderTheCharacter)
{
    TestApp app({}, "anim");
    Person p = MakePerson(app.scene(), anim::PedestrianController());
    // Relies on the Bone values running from 0 to kBoneCount - 1 without gaps.
    for (int i = 0; i < anim::kBoneCount; ++i)
    {
        const auto b = static_cast<anim::Bone>(i);
        // ASSERT rather than EXPECT, because the next lines go through this pointer and a null one
        // has to end the test here.
        ASSERT_NE(p.rig->bone(b), nullptr) << anim::BoneName(b);
        EXPECT_EQ(p.rig->bone(b)->gameObject().name(), anim::BoneName(b));
        EXPECT_TRUE(p.rig->bone(b)->isChildOf(&p.object->transform()));
    }
    EXPECT_EQ(p.rig->boneByName("RightHand"), p.rig->bone(anim::Bone::RightHand));
    EXPECT_NE(p.object->transform().find("Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand"), nullptr);
    const float head = p.rig->bone(anim::Bone::Head)->position().y;
    EXPECT_NEAR(head, 1.6f, 0.05f);
}

TEST(HumanoidRig, WalkingSwingsLegsAndArmsBendsKneesAndBobsTheHips)
{
    TestApp app({}, "anim");
    Person p = MakePerson(app.scene(), anim::ThirdPersonController());
    p.animator->SetFloat("Forward", 0.5f);
    // The extremes start well outside what a body can reach, so the first frame replaces them.
    float hipsLo = 10, hipsHi = -10, kneeMax = 0, footLo = 10, handFwd = -10, handBack = 10;
    float strideFwd = -10, strideBack = 10;
    for (int i = 0; i < 60; ++i)
    {
        app.frames(1);
        // Root motion carries the person forward all the while. Taking the root away leaves only
        // the movement of the body itself.
        const Vector3 root = p.object->transform().position();
        const Vector3 hips = p.rig->bone(anim::Bone::Hips)->position() - root;
        const Vector3 foot = p.rig->bone(anim::Bone::LeftFoot)->position() - root;
        const Vector3 hand = p.rig->bone(anim::Bone::RightHand)->position() - root;
        hipsLo = std::min(hipsLo, hips.y);
        hipsHi = std::max(hipsHi, hips.y);
        kneeMax = std::max(kneeMax, p.rig->bone(anim::Bone::LeftLowerLeg)->localEulerAngles().x);
        footLo = std::min(footLo, foot.y);
        // Measured against the hips, so positive is a foot in front of the body and negative one
        // behind it. A walk must show both, at least 0.25 either way.
        strideFwd = std::max(strideFwd, foot.z - hips.z);
        strideBack = std::min(strideBack, foot.z - hips.z);
        handFwd = std::max(handFwd, hand.z - hips.z);
        handBack = std::min(handBack, hand.z - hips.z);
    }
    EXPECT_GT(hipsHi - hipsLo, 0.02f) << "no hip bob";
    EXPECT_GT(kneeMax, 30.0f) << "stiff knees";
    // The ankle bone sits above the sole, so its lowest point is about 0.08 and not 0.
    EXPECT_NEAR(footLo, 0.08f, 0.03f) << "the ankle should reach the ground";
    EXPECT_GT(strideFwd, 0.25f);
    EXPECT_LT(strideBack, -0.25f);
    EXPECT_GT(handFwd - handBack, 0.15f) << "arms do not swing";
}

TEST(HumanoidRig, CrouchAndFallingDownLowerTheBody)
{
    TestApp app({}, "anim");
    Person p = MakePerson(app.scene(), anim::PedestrianController());
    app.frames(5);
    // The height of this person's own head is the yardstick for the crouch and for getting up
    // again, so no fixed height is needed for either.
    const float standing = p.rig->bone(anim::Bone::Head)->position().y;
    p.animator->SetBool("Crouch", true);
    app.seconds(0.6f);
    EXPECT_LT(p.rig->bone(anim::Bone::Head)->position().y, standing - 0.3f);
    p.animator->SetBool("Crouch", false);
    // Leaves time to stand up, so that the fall starts from Grounded and not from the crouch.
    app.seconds(0.6f);
    p.animator->SetBool("padenie", true);
    app.seconds(0.2f);
    p.animator->SetBool("padenie", false);
    // One second after padenie was raised the body must be down, with the bool already cleared.
    // The 3 s that follow are for the rest of the fall and for getting up.
    app.seconds(0.8f);
    EXPECT_LT(p.rig->bone(anim::Bone::Head)->position().y, 0.6f) << "should be lying on the ground";
    app.seconds(3.0f);
    EXPECT_NEAR(p.rig->bone(anim::Bone::Head)->position().y, standing, 0.05f);
}

TEST(Animator, APickupSpinsAndBobsInPlace)
{
    TestApp app({}, "anim");
    auto* o = app.scene().createObject("Coin");
    // Placed away from the origin, so a bob that overwrote the position instead of adding to it
    // would show in x and y.
    o->transform().setPosition(Vector3(3, 20, 4));
    o->addComponent<anim::Animator>()->setRuntimeAnimatorController(anim::SpinController());
    app.frames(1);
    float top = 0.0f;
    // 120 frames are two seconds: half a turn at 90 degrees a second. The frame before the loop
    // adds at most 1.5 degrees, which the margin of 2 allows for.
    for (int i = 0; i < 120; ++i)
    {
        app.frames(1);
        top = std::max(top, o->transform().position().y - 20.0f);
    }
    EXPECT_NEAR(top, 0.1f, 0.01f);
    EXPECT_NEAR(o->transform().position().y, 20.0f, 0.01f); // a whole bob: back where it was
    EXPECT_NEAR(o->transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(o->transform().eulerAngles().y, 180.0f, 2.0f); // two seconds at 90 a second
}
