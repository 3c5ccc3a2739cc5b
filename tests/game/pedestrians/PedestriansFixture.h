// A flat 200 m square of walkable ground with the pedestrians' mesh, and pedestrians made from
// the town's own templates. A "car" is a box tagged "Vehicle" with a body; a contact is handed to
// the pedestrian as the physics would hand it (the car's speed just before the touch).
#pragma once

#include "support/TestApp.h"

#include "scenes/wiring/Pedestrians.h"
#include "world/AICharacterControl.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

#include <memory>

namespace pedestrians_test
{

using engine::GameObject;
using engine::Vector3;

class Fixture
{
public:
    explicit Fixture(uint64_t seed = 1, bool navigation = true)
        : app_(std::make_unique<testing_support::TestApp>(
              [navigation](engine::Scene& s)
              {
                  GameObject* ground = s.createObject("Ground");
                  ground->transform().setPosition({0, -0.5f, 0});
                  ground->addComponent<physics::BoxCollider>()->setSize({200, 1, 200});
                  if (navigation)
                  {
                      nav::NavMeshGeometry g;
                      g.addQuad({-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}, {100, 0, -100},
                                nav::kWalkable);
                      auto& n = s.system<nav::Navigation>();
                      n.setCacheEnabled(false);
                      n.build(g);
                  }
              },
              "pedestrians", seed))
    {
    }

    engine::Scene& scene() { return app_->scene(); }
    void frames(int n) { app_->frames(n); }
    void seconds(float s) { app_->seconds(s); }

    AICharacterControl* Pedestrian(const Vector3& at = Vector3(0), int look = 0, float yaw = 0.0f)
    {
        GameObject* o =
            scene().instantiate(wiring::WalkingPedestrianTemplate(look), at, engine::Euler(0, yaw, 0));
        return o->getComponent<AICharacterControl>();
    }

    GameObject* Car(const Vector3& at)
    {
        GameObject* car = scene().createObject("Car");
        car->setTag("Vehicle");
        car->transform().setPosition(at);
        car->addComponent<physics::BoxCollider>()->setSize({1.8f, 1.4f, 4.2f});
        car->addComponent<physics::Rigidbody>()->setKinematic(true);
        return car;
    }

    // The car touches the pedestrian at this speed, as a collision that begins.
    static void Hit(AICharacterControl& p, GameObject& car, float speed)
    {
        physics::Collision c;
        c.collider = car.getComponent<physics::Collider>();
        c.rigidbody = car.getComponent<physics::Rigidbody>();
        c.gameObject = &car;
        c.velocity = Vector3(0, 0, speed);
        c.relativeVelocity = c.velocity;
        p.OnCollisionEnter(c);
    }

private:
    std::unique_ptr<testing_support::TestApp> app_;
};

} // namespace pedestrians_test
