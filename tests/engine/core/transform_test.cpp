// The frame's conventions: headings, Euler order and read-back range, re-parenting, lookups below.
#include "support/TestApp.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Shared.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;
using testing_support::TestApp;

// Pins down the conventions that the rest of the engine relies on: which way angles turn, what
// re-parenting preserves, how lookups and active flags follow the tree, and how random ranges and
// shared values behave. Most tests build a few objects in a fresh TestApp, change them and read
// them back, while the rotation and random tests need no scene. Vectors are compared here
// component by component within a tolerance. Shared values are static, so their test runs two
// applications one after the other to see the reset.
static void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Frame, HeadingTurnsForwardTowardRight)
{
    ExpectNear(Euler(0, 90, 0) * Vector3(0, 0, 1), {1, 0, 0});
    ExpectNear(Euler(-90, 0, 0) * Vector3(0, 0, 1), {0, 1, 0}); // negative pitch looks up
}

TEST(Frame, EulerAnglesReadBackInZeroTo360)
{
    struct Case
    {
        Vector3 set, read;
    };
    // Negative input and input past a full turn come back wrapped: -90 reads 270 and 450 reads 90.
    // The comparison is on plain numbers, so 359.99 would not pass for 0.
    const std::vector<Case> cases{
        {{0, -90, 0}, {0, 270, 0}},   {{0, 450, 0}, {0, 90, 0}},      {{-90, 0, 0}, {270, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}}, {{350, 200, 5}, {350, 200, 5}}, {{0, 0, -45}, {0, 0, 315}},
    };
    for (const auto& c : cases)
        ExpectNear(EulerAngles(Euler(c.set)), c.read, 2e-3f);
}

TEST(Frame, EulerComposesRollThenPitchThenYaw)
{
    const Quaternion q = Euler(30, 40, 50);
    // The rightmost factor acts on a vector first: roll about z, then pitch about x, then yaw
    // about y.
    const Quaternion expected =
        AngleAxis(40, {0, 1, 0}) * AngleAxis(30, {1, 0, 0}) * AngleAxis(50, {0, 0, 1});
    EXPECT_LT(Angle(q, expected), 1e-2f);
}

TEST(Transform, ReparentingKeepsTheWorldPose)
{
    TestApp app;
    GameObject* car = app.scene().createObject("car");
    car->transform().setPosition({782.56f, 20.3f, 809.5f});
    car->transform().setEulerAngles({0, 90, 0});
    car->transform().setLocalScale({2, 2, 2});
    GameObject* player = app.scene().createObject("player");
    player->transform().setPosition({785, 21, 810});
    player->transform().setEulerAngles({0, 45, 0});

    // The world pose is kept by default, so the local one is recomputed: the offset (2.44, 0.7,
    // 0.5) turned back by 90 degrees and halved gives about (-0.25, 0.35, 1.22), and the local
    // scale becomes 0.5.
    player->transform().setParent(&car->transform());
    ExpectNear(player->transform().position(), {785, 21, 810});
    EXPECT_NEAR(player->transform().eulerAngles().y, 45.0f, 1e-2f);
    ExpectNear(player->transform().lossyScale(), {1, 1, 1});

    // Now the child has to follow: its local position stays put and its world position is derived
    // from the moved parent, at about (2.44, 0.7, 0.5).
    car->transform().setPosition({0, 0, 0});
    ExpectNear(player->transform().position(),
               car->transform().transformPoint(player->transform().localPosition()));

    player->transform().setParent(nullptr);
    EXPECT_NEAR(player->transform().eulerAngles().y, 45.0f, 1e-2f);
    EXPECT_EQ(player->transform().parent(), nullptr);
}

TEST(Transform, DeactivatingAParentHidesTheSubtree)
{
    TestApp app;
    GameObject* root = app.scene().createObject("ui_upgradepanel");
    GameObject* child = app.scene().createObject("text_money", &root->transform());
    // Hiding the parent must not overwrite the child's own flag, otherwise showing the parent
    // again could not restore what was visible before.
    root->setActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    root->setActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST(Transform, FindDescendantLooksBelowNeverAtItselfAndTakesTheFirstBranch)
{
    TestApp app;
    Scene& s = app.scene();
    GameObject* car = s.createObject("wheel_FL");
    GameObject* hinge = s.createObject("Door_L_hinge", &car->transform());
    GameObject* door = s.createObject("Door_L", &hinge->transform());
    GameObject* deep = s.createObject("wheel_FL", &door->transform());
    GameObject* mount = s.createObject("Wheels", &car->transform());
    // This match sits two levels down and the one under Door_L three, so a breadth-first search
    // would return this one. The test expects the deeper one, from the first child's branch.
    s.createObject("wheel_FL", &mount->transform());
    hinge->setActive(false);

    EXPECT_EQ(car->findDescendant("Door_L"), door) << "found while its branch is hidden";
    EXPECT_EQ(car->findDescendant("wheel_FL"), deep) << "the first child's whole branch comes first";
    EXPECT_EQ(door->findDescendant("Door_L"), nullptr) << "an object is never its own descendant";
    EXPECT_EQ(car->findDescendant("Spoiler"), nullptr);
}

TEST(GameObject, SetActiveSkipsAMissingOrGoneObject)
{
    TestApp app;
    GameObject* panel = app.scene().createObject("ui_settingpanel");
    const Ref<GameObject> ref = panel;
    SetActive(ref, false);
    EXPECT_FALSE(panel->activeSelf());
    SetActive(panel, true);
    EXPECT_TRUE(panel->activeSelf());
    SetActive(nullptr, true);
    app.scene().destroy(panel);
    // Lets a frame pass so the destruction has gone through before the reference is tried.
    app.frames(1);
    SetActive(ref, false); // gone: nothing to do, and no crash
    EXPECT_FALSE(ref);
}

TEST(Random, RangeRules)
{
    Random::Seed(7);
    std::set<int> seen;
    bool floatLow = false, floatHigh = false;
    // Enough draws that each of the 35 integers is expected about 570 times, and each 0.001-wide
    // end of the float range about 20 times. The integer upper bound is exclusive, while the float
    // one is allowed to be reached.
    for (int i = 0; i < 20000; ++i)
    {
        const int v = Random::Range(30, 65);
        ASSERT_GE(v, 30);
        ASSERT_LE(v, 64);
        seen.insert(v);
        const float f = Random::Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
        floatLow |= f < 2.001f;
        floatHigh |= f > 2.999f;
    }
    EXPECT_EQ(seen.size(), 35u) << "30 and 64 are both reached, 65 never";
    EXPECT_TRUE(floatLow && floatHigh);
    // Equal bounds leave no integer in a half-open range, and the bound itself is returned.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::Seed(99);
    const int a = Random::Range(0, 1000000);
    Random::Seed(99);
    EXPECT_EQ(Random::Range(0, 1000000), a) << "one seed replays";
}

namespace
{
struct Wallet
{
    static int moneys;
    static bool driving;
};
int Wallet::moneys = 0;
bool Wallet::driving = false;
// Makes the static known under "Wallet.moneys", the type and member joined by a dot, which is the
// key Describe is given below.
KEL_SHARED(Wallet, moneys);
KEL_SHARED(Wallet, driving);
} // namespace

TEST(SharedValues, SurviveSceneLoadsAndResetAtApplicationStart)
{
    {
        // The inner block ends this application before the next one starts, leaving 500 and true
        // behind in the statics for the next start to clear.
        TestApp app;
        Application::RegisterScene(2, [](Scene&) {});
        Wallet::moneys = 500;
        Wallet::driving = true;
        Application::LoadScene(2);
        app.frames(2);
        EXPECT_EQ(Wallet::moneys, 500);
        EXPECT_EQ(SharedValues::Describe("Wallet.moneys").value_or(""), "500");
        EXPECT_EQ(SharedValues::Describe("Wallet.driving").value_or(""), "true");
    }
    TestApp next;
    EXPECT_EQ(Wallet::moneys, 0);
    EXPECT_FALSE(Wallet::driving);
    // An unknown name yields an empty optional, distinct from a value that prints as empty text.
    EXPECT_FALSE(SharedValues::Describe("Wallet.nothing").has_value());
}
