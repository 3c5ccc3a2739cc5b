// A pedestrian as the town has them: the agent plans, the body is carried by something else
// (root motion, here at the walking rate the animator gives), and the agent follows the body.
// It must get round the wall and stop at its goal.
#include "support/TestApp.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"

#include <gtest/gtest.h>

using engine::Vector3;

namespace
{

// Stands in for the character kit: heads for the agent's desired velocity (at half of it, as the
// pedestrians ask) and moves the body as root motion would: 3 m/s per unit of "Forward", turning
// toward the move at 360 degrees per second per radian.
class Walker : public engine::Component
{
public:
    void Update() override
    {
        auto* agent = gameObject().getComponent<nav::NavMeshAgent>();
        Vector3 move(0.0f);
        if (agent->remainingDistance() > agent->stoppingDistance()) move = agent->desiredVelocity() * 0.5f;
        move = engine::ClampMagnitude(move, 1.0f);
        const Vector3 local = transform().inverseTransformDirection(move);
        const float turn = std::atan2(local.x, local.z);
        const float dt = engine::Time::deltaTime();
        transform().rotate(Vector3(0, turn * engine::kRad2Deg * std::min(1.0f, 6.0f * dt), 0));
        forward_ = engine::SmoothDamp(forward_, std::max(0.0f, local.z), forwardVel_, 0.1f, dt);
        transform().setPosition(transform().position() + transform().forward() * (forward_ * 3.0f * dt));
    }

private:
    float forward_ = 0.0f;
    float forwardVel_ = 0.0f;
};

void Yard(engine::Scene& s)
{
    s.createObject("Ground")->addComponent<nav::NavMeshSource>()->setBox(Vector3(0, -0.5f, 0),
                                                                         Vector3(40, 1, 40));
    auto* wall = s.createObject("Wall");
    wall->transform().setPosition(Vector3(0, 1.5f, -4));
    auto* src = wall->addComponent<nav::NavMeshSource>();
    src->setWalkable(false);
    src->setBox(Vector3(0), Vector3(1, 3, 24));
}

} // namespace

TEST(NavMeshAgent, ABodyCarriedByRootMotionGetsRoundTheWallAndStopsAtItsGoal)
{
    testing_support::TestApp app(Yard, "walk");
    engine::Scene& s = app.scene();
    auto* o = s.createObject("Pedestrian");
    o->transform().setPosition(Vector3(-10, 0, 0));
    auto* agent = o->addComponent<nav::NavMeshAgent>();
    agent->setSpeed(1.0f);
    agent->setStoppingDistance(0.5f);
    agent->setUpdateRotation(false);
    o->addComponent<Walker>();
    app.frames(1);
    ASSERT_TRUE(agent->setDestination(Vector3(10, 0, 0)));

    float maxZ = -100.0f;
    for (int i = 0; i < 60 * 40 && engine::Distance(o->transform().position(), Vector3(10, 0, 0)) > 0.6f; ++i)
    {
        app.frames(1);
        maxZ = std::max(maxZ, o->transform().position().z);
        ASSERT_LT(engine::Distance(agent->nextPosition(), o->transform().position()), 0.5f)
            << "the agent ran off";
    }
    app.seconds(1.0f);
    EXPECT_LT(engine::Distance(o->transform().position(), Vector3(10, 0, 0)), 0.8f);
    EXPECT_GT(maxZ, 8.0f) << "walked through the wall";
    EXPECT_LT(engine::Magnitude(agent->desiredVelocity()), 0.1f);
    const Vector3 rest = o->transform().position();
    app.seconds(1.0f);
    EXPECT_LT(engine::Distance(o->transform().position(), rest), 0.05f);
}
