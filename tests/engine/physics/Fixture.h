// Small physics scenes for the room's tests: ground, balls, boxes and a recorder of callbacks.
#pragma once

#include "support/TestApp.h"

#include "platform/physics/Physics.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <algorithm>
#include <string>
#include <vector>

namespace physics_test
{

using engine::GameObject;
using engine::Scene;
using engine::Vector3;

// Writes each callback as "kind:other" in the order it arrives.
struct Recorder : engine::Component
{
    std::vector<std::string> log;
    // No speed is negative, so -1 means no collision has been recorded yet.
    float lastSpeed = -1.0f;
    std::string lastTag;
    void OnTriggerEnter(physics::Collider& c) override { log.push_back("enter:" + c.gameObject().name()); }
    void OnTriggerStay(physics::Collider& c) override { log.push_back("stay:" + c.gameObject().name()); }
    void OnTriggerExit(physics::Collider& c) override { log.push_back("exit:" + c.gameObject().name()); }
    // The log keeps every hit, while lastSpeed and lastTag hold just the latest. The speed is the
    // other object's: a ball landing on still ground records about 0, the ground records the
    // ball's speed.
    void OnCollisionEnter(const physics::Collision& c) override
    {
        log.push_back("hit:" + c.gameObject->name());
        lastSpeed = glm::length(c.velocity);
        lastTag = c.gameObject->tag();
    }
    void OnCollisionExit(const physics::Collision& c) override
    {
        log.push_back("left:" + c.gameObject->name());
    }
    int count(const std::string& entry) const
    {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
};

inline GameObject* Ground(Scene& s, const std::string& tag = "Street", float size = 40.0f)
{
    GameObject* g = s.createObject("ground");
    g->setTag(tag);
    // The box is 1 high and centred at -0.5, which puts its top at y = 0; a ball of radius 0.5
    // therefore rests at y = 0.5.
    g->transform().setPosition({0, -0.5f, 0});
    g->addComponent<physics::BoxCollider>()->setSize({size, 1, size});
    return g;
}

// The position is the centre: at y = 5.5 with the default radius, the bottom is 5 above the
// ground.
inline GameObject* Ball(Scene& s, const std::string& name, const Vector3& at, float radius = 0.5f,
                        float mass = 1.0f)
{
    GameObject* b = s.createObject(name);
    b->transform().setPosition(at);
    b->addComponent<physics::SphereCollider>()->setRadius(radius);
    b->addComponent<physics::Rigidbody>()->setMass(mass);
    return b;
}

// Has no Rigidbody, so it stays where it is put.
inline GameObject* TriggerBox(Scene& s, const std::string& name, const Vector3& at, const Vector3& size)
{
    GameObject* t = s.createObject(name);
    t->transform().setPosition(at);
    auto* box = t->addComponent<physics::BoxCollider>();
    box->setSize(size);
    box->setTrigger(true);
    return t;
}

inline void Steps(testing_support::TestApp& app, int steps)
{
    // Gives at least the steps asked for, not an exact count: 40 becomes 61 frames, just over a
    // second, or about 50 steps. Tests should allow for the surplus.
    app.frames(steps * 3 / 2 + 1); // 60 frames a second, 50 steps a second
}

} // namespace physics_test
