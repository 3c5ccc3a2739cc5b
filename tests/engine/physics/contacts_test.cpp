// Collision enter and exit: who hit whom, how fast, and props that turn into bodies when bumped.
#include "Fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace physics_test;
using testing_support::TestApp;

TEST(Contacts, ABallDroppedFromFiveMetresLandsAtAboutTenMetresASecond)
{
    Recorder* ground = nullptr;
    Recorder* ball = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            ground = Ground(s, "Street")->addComponent<Recorder>();
            GameObject* b = Ball(s, "ball", {0, 5.5f, 0}); // its bottom 5 m above the ground
            b->setTag("Ball");
            ball = b->addComponent<Recorder>();
        },
        "phys");
    Steps(app, 75); // 1.01 s to fall, then rest

    EXPECT_EQ(ground->count("hit:ball"), 1);
    EXPECT_NEAR(ground->lastSpeed, 9.9f, 0.35f); // sqrt(2 g h)
    EXPECT_EQ(ground->lastTag, "Ball");
    // the ball hears the ground, which does not move
    EXPECT_EQ(ball->count("hit:ground"), 1);
    EXPECT_NEAR(ball->lastSpeed, 0.0f, 1e-4f);
    EXPECT_EQ(ball->lastTag, "Street");
    // it came to rest on top
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

TEST(Contacts, LiftingABodyOffTheGroundEndsTheContact)
{
    Recorder* ground = nullptr;
    GameObject* ball = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            ground = Ground(s)->addComponent<Recorder>();
            ball = Ball(s, "ball", {0, 0.5f, 0});
        },
        "phys");
    Steps(app, 10);
    ASSERT_EQ(ground->count("hit:ball"), 1);
    ball->transform().setPosition({0, 3, 0}); // teleport by the game
    Steps(app, 2);
    EXPECT_EQ(ground->count("left:ball"), 1);
}

TEST(Contacts, ABodySettledAfterATeleportStartsFromRest)
{
    GameObject* ball = nullptr;
    TestApp app([&](Scene& s) { ball = Ball(s, "ball", {0, 40, 0}); }, "phys");
    auto* body = ball->getComponent<physics::Rigidbody>();
    body->setAngularVelocity({0, 5, 0});
    Steps(app, 50); // a second of falling: about 10 m/s down
    ASSERT_LT(body->velocity().y, -8.0f);
    ball->transform().setPosition({0, 30, 0});
    physics::SettleBody(*ball);
    EXPECT_FLOAT_EQ(engine::Magnitude(body->velocity()), 0.0f);
    EXPECT_FLOAT_EQ(engine::Magnitude(body->angularVelocity()), 0.0f);
    Steps(app, 5); // falling again from rest, not at the speed it had
    EXPECT_GT(body->velocity().y, -2.0f);
    EXPECT_GT(ball->transform().position().y, 29.5f);
}

TEST(Contacts, LayersKeptApartPassThroughEachOther)
{
    GameObject* ball = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            physics::Layers::setCollision(9, 0, false);
            Ground(s);
            ball = Ball(s, "ghost", {0, 2, 0});
            ball->setLayer(9);
        },
        "phys");
    Steps(app, 50);
    physics::Layers::Reset();
    EXPECT_LT(ball->transform().position().y, -1.0f);
}

// A street sign that becomes a physical body when something bumps it, as props do.
struct Breakable : engine::Component
{
    int bumps = 0;
    void OnCollisionEnter(const physics::Collision&) override
    {
        ++bumps;
        if (!gameObject().getComponent<physics::Rigidbody>())
            gameObject().addComponent<physics::Rigidbody>()->setMass(2.0f);
    }
};

// Keeps its body rolling as a driven car would.
struct Driven : engine::Component
{
    Vector3 velocity{8, 0, 0};
    void FixedUpdate() override { gameObject().getComponent<physics::Rigidbody>()->setVelocity(velocity); }
};

TEST(Contacts, AStaticPropBumpedByABodyCanBecomeABodyInsideTheCallback)
{
    GameObject* sign = nullptr;
    Breakable* breakable = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            Ground(s);
            sign = s.createObject("sign");
            sign->transform().setPosition({0, 1.0f, 0});
            sign->addComponent<physics::BoxCollider>()->setSize({0.2f, 2.0f, 0.2f});
            breakable = sign->addComponent<Breakable>();
            GameObject* car = Ball(s, "car", {-3, 1.0f, 0}, 0.5f, 500.0f);
            car->getComponent<physics::Rigidbody>()->setUseGravity(false);
            car->addComponent<Driven>();
        },
        "phys");
    Steps(app, 25);
    ASSERT_GE(breakable->bumps, 1);
    ASSERT_NE(sign->getComponent<physics::Rigidbody>(), nullptr);
    // knocked over and away
    EXPECT_GT(sign->transform().position().x, 0.5f);
}

TEST(Contacts, ChildCollidersOfABodyMoveWithItAsOne)
{
    GameObject* cart = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            Ground(s);
            cart = s.createObject("cart");
            cart->transform().setPosition({0, 2, 0});
            cart->addComponent<physics::Rigidbody>()->setMass(10);
            for (int side : {-1, 1})
            {
                GameObject* part = s.createObject(side < 0 ? "left" : "right", &cart->transform());
                part->transform().setLocalPosition({side * 1.0f, 0, 0});
                part->addComponent<physics::BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
            }
        },
        "phys");
    Steps(app, 100);
    // rests on both boxes: level, with the parts' bottoms on the ground
    EXPECT_NEAR(cart->transform().position().y, 0.25f, 0.05f);
    EXPECT_NEAR(cart->transform().position().x, 0.0f, 0.05f);
    EXPECT_NEAR(cart->transform().find("left")->position().y, 0.25f, 0.05f);
    physics::RaycastHit hit;
    ASSERT_TRUE(physics::Raycast({1, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.gameObject->name(), "right");
    EXPECT_EQ(hit.rigidbody, cart->getComponent<physics::Rigidbody>());
}

// Sweeps its kinematic body along x at 5 m/s, as a train or a sliding door is moved.
struct Sweeper : engine::Component
{
    void FixedUpdate() override
    {
        auto* rb = gameObject().getComponent<physics::Rigidbody>();
        rb->movePosition(rb->position() + Vector3(0.1f, 0, 0));
    }
};

TEST(Contacts, AKinematicBodySweptByMovePositionPushesWhatIsInTheWay)
{
    GameObject* ball = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            Ground(s);
            GameObject* pusher = s.createObject("pusher");
            pusher->transform().setPosition({-2, 0.5f, 0});
            pusher->addComponent<physics::BoxCollider>();
            pusher->addComponent<physics::Rigidbody>()->setKinematic(true);
            pusher->addComponent<Sweeper>();
            ball = Ball(s, "ball", {0, 0.5f, 0});
        },
        "phys");
    Steps(app, 40);
    EXPECT_GT(ball->transform().position().x, 1.5f);
    EXPECT_GT(ball->getComponent<physics::Rigidbody>()->velocity().x, 3.0f);
}

TEST(Contacts, ANonFiniteVelocityOrPoseIsRefusedAndTheWorldCarriesOn)
{
    GameObject* bad = nullptr;
    GameObject* good = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            Ground(s);
            bad = Ball(s, "bad", {0, 0.5f, 0});
            good = Ball(s, "good", {0.9f, 3, 0});
        },
        "phys");
    Steps(app, 5);
    auto* rb = bad->getComponent<physics::Rigidbody>();
    rb->setVelocity({std::nanf(""), 0, 0});
    rb->addForce({0, std::numeric_limits<float>::infinity(), 0});
    bad->transform().setPosition({std::nanf(""), 0, 0});
    Steps(app, 100);
    // the other ball still fell onto the bad one and rolled off to the ground
    EXPECT_TRUE(std::isfinite(good->transform().position().y));
    EXPECT_NEAR(good->transform().position().y, 0.5f, 0.1f);
    EXPECT_TRUE(std::isfinite(glm::length(rb->velocity())));
}

// The step keeps its island bookkeeping to the moving bodies. Removing objects reorders Bullet's
// own list of them, so bodies and still pieces come and go here before everything must rest on
// the ground, fall asleep island by island, and wake only where something is pushed.
TEST(Contacts, BodiesAmongComingAndGoingStillPiecesRestSleepAndWakeByIsland)
{
    std::vector<GameObject*> balls, posts;
    GameObject* lower = nullptr;
    GameObject* upper = nullptr;
    Scene* scene = nullptr;
    auto box = [](Scene& s, const std::string& name, const Vector3& at, bool body)
    {
        GameObject* b = s.createObject(name);
        b->transform().setPosition(at);
        b->addComponent<physics::BoxCollider>()->setSize({1, 1, 1});
        if (body) b->addComponent<physics::Rigidbody>()->setMass(1.0f);
        return b;
    };
    TestApp app(
        [&](Scene& s)
        {
            scene = &s;
            Ground(s);
            for (int i = 0; i < 12; ++i)
                posts.push_back(box(s, "post" + std::to_string(i), {-15.0f + 2.5f * i, 0.5f, 12.0f}, false));
            for (int i = 0; i < 6; ++i)
                balls.push_back(Ball(s, "ball" + std::to_string(i), {-10.0f + 4.0f * i, 2.0f + i, 0.0f}));
            lower = box(s, "lower", {0, 0.5f, -8.0f}, true);
            upper = box(s, "upper", {0, 1.6f, -8.0f}, true);
        },
        "phys");
    Steps(app, 40);
    // some bodies and still pieces go, new balls come: Bullet's list is reshuffled under the step
    for (int i : {1, 3})
        engine::Destroy(balls[i]);
    for (int i : {0, 5, 11})
        engine::Destroy(posts[i]);
    app.frames(1);
    balls.erase(balls.begin() + 3);
    balls.erase(balls.begin() + 1);
    for (int i = 0; i < 2; ++i)
        balls.push_back(Ball(*scene, "late" + std::to_string(i), {-6.0f + 12.0f * i, 6.0f, 4.0f}));
    Steps(app, 250); // five seconds: at rest long enough to sleep

    for (GameObject* b : balls)
    {
        SCOPED_TRACE(b->name());
        EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f);
        EXPECT_TRUE(b->getComponent<physics::Rigidbody>()->isSleeping());
    }
    EXPECT_NEAR(upper->transform().position().y, 1.5f, 0.05f); // the stack stands
    EXPECT_TRUE(upper->getComponent<physics::Rigidbody>()->isSleeping());

    // a push wakes the stack, which is one island, and nothing else
    lower->getComponent<physics::Rigidbody>()->setVelocity({2, 0, 0});
    Steps(app, 2);
    EXPECT_FALSE(lower->getComponent<physics::Rigidbody>()->isSleeping());
    EXPECT_FALSE(upper->getComponent<physics::Rigidbody>()->isSleeping());
    for (GameObject* b : balls)
        EXPECT_TRUE(b->getComponent<physics::Rigidbody>()->isSleeping()) << b->name();
}
