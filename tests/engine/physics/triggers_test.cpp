// Trigger enter, stay and exit as bodies pass through, and exits when the one inside goes away.
#include "Fixture.h"

#include <gtest/gtest.h>

using namespace physics_test;
using testing_support::TestApp;

// Checks order as well as counts. A single enter at the front of the log and a single exit at its
// back mean that every stay falls between them.
TEST(Triggers, ABodyPassingThroughEntersOnceStaysEveryStepAndExitsOnce)
{
    Recorder* zone = nullptr;
    Recorder* ball = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            zone = TriggerBox(s, "zone", {0, 0, 0}, {2, 2, 2})->addComponent<Recorder>();
            // Starts clear of the zone, whose near face is at x = -1. The ball touches it with its
            // centre at -1.25, after 1.75 m or about 18 steps of 0.1 m, and ends near x = 7.
            GameObject* b = Ball(s, "ball", {-3, 0, 0}, 0.25f);
            b->getComponent<physics::Rigidbody>()->setUseGravity(false);
            b->getComponent<physics::Rigidbody>()->setVelocity({5, 0, 0});
            ball = b->addComponent<Recorder>();
        },
        "phys");
    Steps(app, 100); // 2 s: through and well out the other side

    // Must be an ASSERT: front() and back() below need a log with something in it.
    ASSERT_FALSE(zone->log.empty());
    EXPECT_EQ(zone->log.front(), "enter:ball");
    EXPECT_EQ(zone->log.back(), "exit:ball");
    EXPECT_EQ(zone->count("enter:ball"), 1);
    EXPECT_EQ(zone->count("exit:ball"), 1);
    // the ball overlaps the 2 m box over 2.5 m of travel at 5 m/s: about 25 steps
    EXPECT_GE(zone->count("stay:ball"), 20);
    // The bounds leave a few steps either side of 25, so the test does not pin whether the steps
    // of entering and leaving count as stays.
    EXPECT_LE(zone->count("stay:ball"), 27);
    // the ball hears the same story about the zone
    EXPECT_EQ(ball->count("enter:zone"), 1);
    EXPECT_EQ(ball->count("exit:zone"), 1);
    EXPECT_EQ(ball->log.front(), "enter:zone");
    EXPECT_EQ(ball->log.back(), "exit:zone");
}

// The two zones overlap from the start, x from -2 to 2 against -1 to 3, so the empty log cannot be
// put down to distance.
TEST(Triggers, StaticCollidersAndLoneTriggersNeverMeet)
{
    Recorder* zone = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            Ground(s);
            zone = TriggerBox(s, "zone", {0, 0, 0}, {4, 4, 4})->addComponent<Recorder>();
            TriggerBox(s, "other_zone", {1, 0, 0}, {4, 4, 4});
        },
        "phys");
    Steps(app, 10);
    EXPECT_TRUE(zone->log.empty());
}

// The steps between the moves matter: the world has to see the train at each place. Set to 0 and
// then to 5 with no step between, it would never be seen inside.
TEST(Triggers, AKinematicBodyMovedByItsTransformEntersAndExits)
{
    Recorder* zone = nullptr;
    GameObject* train = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            zone = TriggerBox(s, "zone", {0, 0, 0}, {2, 2, 2})->addComponent<Recorder>();
            train = s.createObject("train");
            train->transform().setPosition({-5, 0, 0});
            train->addComponent<physics::BoxCollider>();
            train->addComponent<physics::Rigidbody>()->setKinematic(true);
        },
        "phys");
    Steps(app, 5);
    train->transform().setPosition({0, 0, 0});
    Steps(app, 5);
    // Five steps standing inside still give one enter, not one a step.
    EXPECT_EQ(zone->count("enter:train"), 1);
    train->transform().setPosition({5, 0, 0});
    Steps(app, 5);
    EXPECT_EQ(zone->count("exit:train"), 1);
}

enum class Leave
{
    Destroyed,
    Deactivated,
    ColliderDisabled,
};

// Holds no state of its own; it only carries the Leave value that GetParam() returns.
class TriggerLeave : public ::testing::TestWithParam<Leave>
{
};

// The ball rests at the zone's centre with gravity off, so nothing but the chosen way of leaving
// can cause the exit.
TEST_P(TriggerLeave, TheZoneHearsExitWhenTheBodyInsideGoesAway)
{
    Recorder* zone = nullptr;
    GameObject* ball = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            zone = TriggerBox(s, "zone", {0, 0, 0}, {2, 2, 2})->addComponent<Recorder>();
            ball = Ball(s, "ball", {0, 0, 0}, 0.25f);
            ball->getComponent<physics::Rigidbody>()->setUseGravity(false);
        },
        "phys");
    Steps(app, 5);
    // Without this first enter the exit count below would prove nothing, so the test stops here if
    // it is missing.
    ASSERT_EQ(zone->count("enter:ball"), 1);
    switch (GetParam())
    {
    case Leave::Destroyed:
        engine::Destroy(ball);
        break;
    case Leave::Deactivated:
        ball->setActive(false);
        break;
    case Leave::ColliderDisabled:
        // Only the collider goes; the object and its rigidbody stay active.
        ball->getComponent<physics::Collider>()->setEnabled(false);
        break;
    }
    Steps(app, 5);
    EXPECT_EQ(zone->count("exit:ball"), 1);
    EXPECT_EQ(zone->log.back(), "exit:ball"); // and no stays after it
    // A destroyed ball cannot come back, and its pointer must not be used again.
    if (GetParam() != Leave::Destroyed)
    {
        // back again: a fresh enter
        if (GetParam() == Leave::Deactivated)
            ball->setActive(true);
        else
            ball->getComponent<physics::Collider>()->setEnabled(true);
        Steps(app, 3);
        // Two in all: the enter from the start and one for the return.
        EXPECT_EQ(zone->count("enter:ball"), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerLeave,
                         ::testing::Values(Leave::Destroyed, Leave::Deactivated, Leave::ColliderDisabled),
                         [](const auto& info)
                         {
                             // These names end the test names, and gtest wants them unique. A new
                             // Leave value needs its own case here, or it falls to the default and
                             // clashes with ColliderDisabled.
                             switch (info.param)
                             {
                             case Leave::Destroyed:
                                 return "Destroyed";
                             case Leave::Deactivated:
                                 return "Deactivated";
                             default:
                                 return "ColliderDisabled";
                             }
                         });

// A pickup that removes itself and deactivates whoever touched it, inside the callback.
struct GreedyPickup : engine::Component
{
    int* taken = nullptr; // outlives the pickup
    void OnTriggerEnter(physics::Collider& c) override
    {
        // Counted before anything is taken apart, so the touch is recorded whatever the two calls
        // below do.
        ++*taken;
        c.gameObject().setActive(false);
        engine::Destroy(&gameObject());
    }
};

TEST(Triggers, CallbacksMayDestroyAndDeactivateObjectsSafely)
{
    // One counter per coin shows which of them heard the ball. Declared before the app, so the
    // array is still there when the app is torn down.
    int taken[3] = {0, 0, 0};
    Recorder* ball = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            // The coins reach from x = -0.5 to 0.5, -0.3 to 0.7 and -0.1 to 0.9. The ball at 0
            // overlaps all three at once, so the first callback changes the scene while two more
            // enters are due.
            for (int i = 0; i < 3; ++i)
            {
                GameObject* p = TriggerBox(s, "coin" + std::to_string(i), {0.2f * i, 0, 0}, {1, 1, 1});
                p->addComponent<GreedyPickup>()->taken = &taken[i];
            }
            GameObject* b = Ball(s, "ball", {0, 0, 0}, 0.3f);
            b->getComponent<physics::Rigidbody>()->setUseGravity(false);
            ball = b->addComponent<Recorder>();
        },
        "phys");
    Steps(app, 5);
    // the first coin took the ball away; the others never saw it enter
    EXPECT_FALSE(app.scene().findAny("coin0"));
    (void)ball;
    EXPECT_TRUE(app.scene().findAny("coin1"));
    // Found by name though switched off: the ball was deactivated, not destroyed.
    EXPECT_FALSE(app.scene().findAny("ball")->activeSelf());
    EXPECT_EQ(taken[0], 1);
    EXPECT_EQ(taken[1], 0);
    EXPECT_EQ(taken[2], 0);
}
