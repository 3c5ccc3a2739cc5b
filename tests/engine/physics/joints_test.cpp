// Hinged doors and ragdolls.
#include "Fixture.h"

#include <gtest/gtest.h>

using namespace physics_test;
using testing_support::TestApp;

namespace
{
// A door leaf 1 m wide hinged on its left edge about the vertical.
GameObject* Door(Scene& s, float minDeg, float maxDeg, bool spring)
{
    GameObject* d = s.createObject("door");
    d->transform().setPosition({0, 1, 0});
    auto* box = d->addComponent<physics::BoxCollider>();
    box->setSize({1, 2, 0.1f});
    box->setCenter({0.5f, 0, 0});
    auto* rb = d->addComponent<physics::Rigidbody>();
    rb->setMass(20);
    rb->setUseGravity(false);
    auto* hinge = d->addComponent<physics::HingeJoint>();
    hinge->setAnchor({0, 0, 0});
    hinge->setAxis({0, 90, 0}); // any length: the door's up axis
    hinge->setLimits({minDeg, maxDeg});
    hinge->setUseLimits(true);
    if (spring)
    {
        hinge->setSpring({30, 15, 0});
        hinge->setUseSpring(true);
    }
    return d;
}
} // namespace

TEST(Hinge, APushedDoorSwingsAndStopsAtItsLimit)
{
    GameObject* door = nullptr;
    TestApp app([&](Scene& s) { door = Door(s, -10, 60, false); }, "phys");
    Steps(app, 2);
    auto* hinge = door->getComponent<physics::HingeJoint>();
    auto* rb = door->getComponent<physics::Rigidbody>();
    rb->setAngularVelocity({0, 3, 0}); // shoved open about its hinge
    float widest = 0.0f;
    for (int i = 0; i < 60; ++i)
    {
        Steps(app, 1);
        widest = std::max(widest, hinge->angle());
    }
    EXPECT_GT(widest, 55.0f);
    EXPECT_LT(widest, 64.0f);
    EXPECT_NEAR(hinge->angle(), 60.0f, 4.0f);
    // the hinge holds: the leaf's edge stays on the hinge line
    EXPECT_NEAR(door->transform().position().x, 0.0f, 0.02f);
    EXPECT_NEAR(door->transform().position().z, 0.0f, 0.02f);
    // a heavier leaf is a rebuilt body: the hinge keeps its angle and its limits
    rb->setMass(40);
    Steps(app, 5);
    EXPECT_NEAR(hinge->angle(), 60.0f, 4.0f);
    // the other way it stops at the small limit
    rb->setAngularVelocity({0, -3, 0});
    Steps(app, 60);
    EXPECT_NEAR(hinge->angle(), -10.0f, 4.0f);
}

TEST(Hinge, ASpringBringsTheDoorBackToItsRestAngle)
{
    GameObject* door = nullptr;
    TestApp app([&](Scene& s) { door = Door(s, -90, 90, true); }, "phys");
    Steps(app, 2);
    door->getComponent<physics::Rigidbody>()->setAngularVelocity({0, 8, 0});
    float widest = 0.0f;
    for (int i = 0; i < 50; ++i)
    {
        Steps(app, 1);
        widest = std::max(widest, door->getComponent<physics::HingeJoint>()->angle());
    }
    EXPECT_GT(widest, 10.0f);
    Steps(app, 250);
    EXPECT_NEAR(door->getComponent<physics::HingeJoint>()->angle(), 0.0f, 2.0f);
}

TEST(Ragdoll, StaysInertWithTheAnimationUntilSwitchedOnThenFalls)
{
    GameObject* root = nullptr;
    GameObject* pelvis = nullptr;
    GameObject* spine = nullptr;
    physics::Ragdoll* ragdoll = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            Ground(s);
            root = s.createObject("man");
            pelvis = s.createObject("pelvis", &root->transform());
            pelvis->transform().setLocalPosition({0, 1, 0});
            spine = s.createObject("spine", &pelvis->transform());
            spine->transform().setLocalPosition({0, 0.3f, 0});
            ragdoll = root->addComponent<physics::Ragdoll>();
            physics::RagdollBone bone;
            bone.bone = pelvis;
            bone.mass = 10;
            bone.radius = 0.15f;
            bone.length = 0.3f;
            ragdoll->addBone(bone);
            bone.bone = spine;
            bone.parent = pelvis;
            bone.length = 0.5f;
            ragdoll->addBone(bone);
        },
        "phys");
    Steps(app, 25);
    // inert: nothing fell, and the colliders are off (a ray passes through)
    EXPECT_NEAR(pelvis->transform().position().y, 1.0f, 1e-4f);
    EXPECT_FALSE(physics::Raycast({0, 3, 0}, {0, -1, 0}, 2.5f));
    physics::World& world = app.scene().system<physics::World>();
    EXPECT_EQ(world.bodyCount(), 0) << "an inert ragdoll's bodies stay out of the world";
    // the animation moves the bones; the kinematic bodies follow
    root->transform().setPosition({2, 0, 0});
    Steps(app, 2);
    EXPECT_EQ(ragdoll->bodies().size(), 2u);
    EXPECT_TRUE(ragdoll->bodies()[0]->isKinematic());

    ragdoll->setRagdollActive(true);
    Steps(app, 100);
    EXPECT_EQ(world.bodyCount(), 2);
    EXPECT_FALSE(ragdoll->bodies()[0]->isKinematic());
    EXPECT_LT(pelvis->transform().position().y, 0.5f); // collapsed to the ground
    EXPECT_GT(pelvis->transform().position().y, 0.0f); // but not through it
    // the spine stays jointed to the pelvis
    EXPECT_LT(engine::Distance(spine->transform().position(), pelvis->transform().position()), 0.5f);
}

TEST(Ragdoll, SwitchedOnMidStrideItsJointsStillBendFromTheRestPose)
{
    GameObject* pelvis = nullptr;
    GameObject* spine = nullptr;
    physics::Ragdoll* ragdoll = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            GameObject* root = s.createObject("man");
            pelvis = s.createObject("pelvis", &root->transform());
            pelvis->transform().setLocalPosition({0, 1, 0});
            spine = s.createObject("spine", &pelvis->transform());
            spine->transform().setLocalPosition({0, 0.3f, 0});
            ragdoll = root->addComponent<physics::Ragdoll>();
            physics::RagdollBone bone;
            bone.bone = pelvis;
            ragdoll->addBone(bone);
            bone.bone = spine;
            bone.parent = pelvis;
            bone.swing = 10;
            bone.twist = 5;
            ragdoll->addBone(bone);
        },
        "phys");
    Steps(app, 5);
    // the animation has bent the spine 60 degrees forward when the body goes limp (in no gravity,
    // so that only the joint moves it)
    spine->transform().setLocalRotation(engine::Euler(60, 0, 0));
    for (physics::Rigidbody* rb : ragdoll->bodies())
        rb->setUseGravity(false);
    ragdoll->setRagdollActive(true);
    Steps(app, 100);
    const float bend = engine::Angle(pelvis->transform().rotation(), spine->transform().rotation());
    EXPECT_LT(bend, 16.0f) << "the joint's cone of 10 degrees stands about the rest pose";
}
