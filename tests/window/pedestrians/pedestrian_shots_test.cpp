// Under a display: a pedestrian as a driver sees it, saved next to the build (pedestrians_*.png)
// for a look by eye: phoning and drinking with the props in the right hand, a greeting, and a car
// box at 40 km/h knocking one over as a ragdoll, a tenth of a second, half a second and two
// seconds after the hit.
#include "scenes/templates/Templates.h"
#include "scenes/wiring/Pedestrians.h"
#include "world/AICharacterControl.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screenshot.h"
#include "support/WindowShots.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vector3;

namespace
{

using testing_support::Picture;

void Stage(engine::Scene& s, const Vector3& eye, const Vector3& target)
{
    render::Environment& env = render::Environment::of(s);
    env.ambientIntensity = 0.95f;
    env.fog = false;
    auto* cam = s.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition(eye);
    cam->transform().lookAt(target);
    cam->addComponent<render::Camera>()->setFarClip(300.0f);
    auto* sun = s.createObject("Sun");
    sun->transform().setEulerAngles({50, 150, 0});
    sun->addComponent<render::Light>()->setIntensity(1.05f);
    auto ground = render::Material::Create("asphalt", {0.42f, 0.43f, 0.45f, 1});
    GameObject* g = s.createObject("Ground");
    g->addComponent<render::MeshRenderer>(render::Mesh::Plane(200, 200), ground)->setStatic(true);
    auto* floor = g->addComponent<physics::BoxCollider>();
    floor->setSize({200, 1, 200});
    floor->setCenter({0, -0.5f, 0});
    nav::NavMeshGeometry geo;
    geo.addQuad({-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}, {100, 0, -100}, nav::kWalkable);
    auto& n = s.system<nav::Navigation>();
    n.setCacheEnabled(false);
    n.build(geo);
}

class PedestrianShots : public testing_support::WindowTest
{
protected:
    void open(std::function<void(engine::Scene&)> build)
    {
        openWindow("pedestrians-window", 960, 540);
        if (!window) return;
        engine::Application::RegisterScene(0, build);
        engine::Application::LoadSceneNow(0);
        frames(2);
    }
    Picture shot(const std::string& name)
    {
        Picture p;
        EXPECT_TRUE(testing_support::Capture(p));
        EXPECT_TRUE(render::Screenshot::save(testing_support::ShotPath("pedestrians_" + name)));
        return p;
    }
    AICharacterControl* person(int look, const Vector3& at, float yaw)
    {
        GameObject* o =
            scene().instantiate(wiring::WalkingPedestrianTemplate(look), at, engine::Euler(0, yaw, 0));
        auto* p = o->getComponent<AICharacterControl>();
        frames(1);
        p->agent()->setEnabled(false); // they stand for the picture
        return p;
    }
};

// The props as the phone and drink actions put them: in the right hand at the template's place.
void Hold(AICharacterControl& p, const engine::Template& prop, const Vector3& pos, const Vector3& euler)
{
    engine::Transform& hand = p.my_right_hand->transform();
    GameObject* o = engine::Instantiate(prop, hand.position(), hand.rotation());
    o->transform().setParent(&hand);
    o->transform().setLocalPosition(pos);
    o->transform().setLocalEulerAngles(euler);
}

TEST_F(PedestrianShots, PhoneBottleAndGreeting)
{
    open([](engine::Scene& s) { Stage(s, {0, 1.7f, 4.2f}, {0, 1.1f, 0}); });
    if (!window) return;
    AICharacterControl* phoning = person(1, {-1.3f, 0, 0}, 20);
    AICharacterControl* drinking = person(6, {0, 0, 0}, 0);
    AICharacterControl* greeting = person(4, {1.3f, 0, 0}, -20);
    Hold(*phoning, templates::PhoneTemplate(), templates::kPhonePosition, templates::kPhoneRotation);
    phoning->m_Animator->SetBool("phone_look", true);
    Hold(*drinking, templates::BottleTemplate(), templates::kBottlePosition, templates::kBottleRotation);
    drinking->m_Animator->SetBool("drink", true);
    greeting->m_Animator->SetBool("hello_anim01", true);
    frames(6);
    drinking->m_Animator->SetBool("drink", false);
    greeting->m_Animator->SetBool("hello_anim01", false);
    frames(30);
    const Picture pic = shot("phone_bottle_greeting");
    EXPECT_GT(pic.distinctColours(), 30);
}

TEST_F(PedestrianShots, KnockedOverAsARagdollAtFortyKmH)
{
    open([](engine::Scene& s) { Stage(s, {5.0f, 2.4f, 7.5f}, {2.0f, 0.5f, 0}); });
    if (!window) return;
    AICharacterControl* p = person(8, {0, 0, 0}, 90);
    engine::Ref<GameObject> body = &p->gameObject();
    GameObject* car = scene().createObject("Car");
    car->setTag("Vehicle");
    car->transform().setPosition(
        {-3.3f, 0.66f, 0}); // a metre short of the pedestrian: the hit comes at full speed
    car->transform().setRotation(engine::Euler(0, 90, 0));
    car->addComponent<render::MeshRenderer>(render::Mesh::Box({1.8f, 1.3f, 4.2f}),
                                            render::Material::Create("car_red", {0.8f, 0.1f, 0.1f, 1}));
    car->addComponent<physics::BoxCollider>()->setSize({1.8f, 1.3f, 4.2f});
    auto* rb = car->addComponent<physics::Rigidbody>();
    rb->setMass(1200);
    frames(1);
    rb->setVelocity({11.1f, 0, 0}); // 40 km/h
    GameObject* hips = body->findDescendant("Hips");
    const float standing = hips->transform().position().y;
    for (int i = 0; i < 90 && body->getComponent<AICharacterControl>(); ++i)
        frames(1); // the car reaches the pedestrian and hits
    ASSERT_FALSE(body->getComponent<AICharacterControl>()) << "killed by the hit";
    frames(6);
    shot("hit_1");
    frames(20);
    shot("hit_2");
    frames(90);
    // the camera walks up to where the body came to rest, ahead of the car
    GameObject* cam = scene().find("Main Camera");
    const Vector3 rest = hips->transform().position();
    cam->transform().setPosition(rest + Vector3(-2.5f, 1.8f, 3.5f));
    cam->transform().lookAt(rest);
    frames(1);
    shot("hit_3");
    EXPECT_LT(hips->transform().position().y, standing - 0.5f) << "the body lies on the ground";
}

} // namespace
