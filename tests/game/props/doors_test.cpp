// A hinged door on a small fixture: which bumps hang it on its hinge (a car always, a person only
// while people may push it, a loose box never) and that a hung door swings and springs back.
#include "support/TestApp.h"

#include "world/Rigidbody_Joint_forDoors.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
using engine::GameObject;
using engine::Vector3;

struct BumpCase
{
    const char* name;
    const char* tag; // of what runs into the door
    bool humans;     // people may push it
    bool hinged;     // the door hangs on its hinge afterwards
};

class DoorBump : public testing::TestWithParam<BumpCase>
{
};

// A door leaf 3 m long standing on its hinge at the origin, as the town builds the first garage's
// leaves: its own z axis upright, the leaf along its own -y.
GameObject* Door(engine::Scene& s, bool humans)
{
    GameObject* door = s.createObject("Door");
    door->transform().setRotation(engine::Euler(-90.0f, 0.0f, 0.0f));
    auto* box = door->addComponent<physics::BoxCollider>();
    box->setCenter({0.0f, -1.5f, 1.0f});
    box->setSize({0.12f, 3.0f, 2.0f});
    auto* leaf = door->addComponent<Rigidbody_Joint_forDoors>();
    leaf->vehicle_s = true;
    leaf->Set_humans_s(humans);
    return door;
}

// A body tagged as given, coming at the door's middle from the side at walking pace.
GameObject* Bumper(engine::Scene& s, const char* tag, const GameObject& door)
{
    GameObject* o = s.createObject("Bumper");
    o->setTag(tag);
    const Vector3 middle = door.transform().rotation() * Vector3(0.0f, -1.5f, 1.0f);
    o->transform().setPosition(middle + Vector3(1.5f, 0.0f, 0.0f));
    o->addComponent<physics::SphereCollider>()->setRadius(0.4f);
    auto* rb = o->addComponent<physics::Rigidbody>();
    rb->setUseGravity(false);
    rb->setMass(80.0f);
    rb->setVelocity({-3.0f, 0.0f, 0.0f});
    return o;
}

TEST_P(DoorBump, HangsTheDoorOnItsHingeOnlyForWhatMayPushIt)
{
    const BumpCase& c = GetParam();
    GameObject* door = nullptr;
    GameObject* bumper = nullptr;
    testing_support::TestApp app(
        [&](engine::Scene& s)
        {
            door = Door(s, c.humans);
            bumper = Bumper(s, c.tag, *door);
        },
        "doors");
    app.seconds(1.0f);
    EXPECT_EQ(door->getComponent<physics::Rigidbody>() != nullptr, c.hinged);
    auto* hinge = door->getComponent<physics::HingeJoint>();
    ASSERT_EQ(hinge != nullptr, c.hinged);
    if (!hinge) return;
    EXPECT_TRUE(hinge->useSpring());
    EXPECT_EQ(hinge->spring().spring, 10.0f);
    EXPECT_EQ(hinge->spring().damper, 4.0f);
    EXPECT_TRUE(hinge->useLimits());
    EXPECT_EQ(hinge->limits().min, -90.0f);
    EXPECT_EQ(hinge->limits().max, 90.0f);

    // the first bump met a door still standing; the next one swings it open, and it springs back
    const Vector3 middle = door->transform().rotation() * Vector3(0.0f, -1.5f, 1.0f);
    bumper->transform().setPosition(middle + Vector3(1.5f, 0.0f, 0.0f));
    bumper->getComponent<physics::Rigidbody>()->setVelocity({-3.0f, 0.0f, 0.0f});
    float widest = 0.0f;
    for (int frame = 0; frame < 60; ++frame)
    {
        app.frames(1);
        widest = std::max(widest, std::fabs(hinge->angle()));
    }
    EXPECT_GT(widest, 10.0f) << "pushed open";
    app.seconds(4.0f);
    EXPECT_LT(std::fabs(hinge->angle()), widest * 0.5f) << "and back towards where it stood";
}

INSTANTIATE_TEST_SUITE_P(Props, DoorBump,
                         testing::Values(BumpCase{"car", "Vehicle", false, true},
                                         BumpCase{"player_kept_out", "Player", false, false},
                                         BumpCase{"player_let_through", "Player", true, true},
                                         BumpCase{"pedestrian_let_through", "Human", true, true},
                                         BumpCase{"loose_box", "Untagged", true, false}),
                         [](const testing::TestParamInfo<BumpCase>& i) { return std::string(i.param.name); });

} // namespace
