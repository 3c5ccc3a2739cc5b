/*
 * Assembles a driveable car or bus from boxes and cylinders. BuildCar creates the root with its
 * Rigidbody and two box colliders, hangs the visible body on it, lets AddWheels add suspension and
 * wheel models, and then adds the optional door trigger and CarController. BuildBus runs the same
 * path with larger numbers and retunes the controller afterwards. The car's origin lies at road
 * level, so heights count up from the road.
 */
#include "platform/kit/CarBuilder.h"

#include "platform/kit/CarController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>

namespace kit
{
namespace
{
std::shared_ptr<render::Material> Mat(const std::string& name, engine::Color c, float smooth = 0.25f)
{
    auto m = render::Material::Create(name, c);
    m->setSmoothness(smooth);
    return m;
}

// Each wheel becomes two siblings under the car, one with the WheelCollider and one with the
// visible meshes. CarController finds the colliders by name among the car's direct children, so
// names and parent must stay in step with it.
void AddWheels(engine::Scene& scene, engine::GameObject& car, float mass, float radius, float wheelBase,
               float track, float suspension, float topHeight)
{
    // A spring that carries a quarter of the car at a little under half its travel.
    const float load = mass * 9.81f / 4.0f;
    // For the default 1150 kg car the load is about 2820 N and 0.45 of the 0.2 m travel is 0.09 m,
    // giving roughly 31300 N/m. The travel is a divisor, so it must be above zero.
    const float spring = load / (suspension * 0.45f);
    // Critical damping for a quarter of the car is twice the root of stiffness times mass. Taking
    // 0.6 of it, about 3600 for the default car, lets the body settle with little bounce.
    const float damper = 0.6f * 2.0f * std::sqrt(spring * mass / 4.0f);
    auto tyre = Mat("tyre", {0.08f, 0.08f, 0.09f, 1.0f}, 0.1f);
    auto rim = Mat("rim", {0.75f, 0.77f, 0.8f, 1.0f}, 0.7f);
    auto tyreMesh = render::Mesh::Cylinder(radius, radius * 0.62f, 20);
    auto rimMesh = render::Mesh::Cylinder(radius * 0.6f, radius * 0.64f, 12);
    for (int i = 0; i < 4; ++i)
    {
        const bool front = i == CarController::kFR || i == CarController::kFL;
        const bool right = i == CarController::kFR || i == CarController::kBR;
        const engine::Vector3 at{(right ? 0.5f : -0.5f) * track, topHeight,
                                 (front ? 0.5f : -0.5f) * wheelBase};
        engine::GameObject* wo = scene.createObject(CarController::kWheelNames[i], &car.transform());
        wo->transform().setLocalPosition(at);
        auto* w = wo->addComponent<physics::WheelCollider>();
        w->setRadius(radius);
        w->setSuspensionDistance(suspension);
        w->setSuspensionSpring({spring, damper, 0.5f});

        // The model hangs at the wheel's pose each frame; its meshes turn the cylinder's y axis
        // onto the axle.
        engine::GameObject* model = scene.createObject(CarController::kModelNames[i], &car.transform());
        // Half the travel below the mount is only a starting pose: CarController::LateUpdate
        // overwrites it with the collider's pose, while a car built without the controller keeps
        // it.
        model->transform().setLocalPosition(at - engine::Vector3(0, suspension * 0.5f, 0));
        render::CreateMeshChild(scene, *model, "Tyre", tyreMesh, tyre, {0, 0, 0}, {0, 0, 90});
        render::CreateMeshChild(scene, *model, "Rim", rimMesh, rim, {right ? 0.01f : -0.01f, 0, 0},
                                {0, 0, 90});
    }
}
} // namespace

engine::GameObject* BuildCar(engine::Scene& scene, const CarSpec& spec)
{
    scene.beginBatch();
    engine::GameObject* car = scene.createObject(spec.name);
    car->setTag("Vehicle");
    auto* rb = car->addComponent<physics::Rigidbody>();
    rb->setMass(spec.mass);
    rb->setAngularDrag(0.3f);

    const float w = spec.size.x, h = spec.size.y, l = spec.size.z;
    const float floor = spec.wheelRadius * 0.95f; // underside of the body above the road
    // With the default sizes the floor is at 0.304 m and the belt line at 0.877 m, halfway to the
    // 1.45 m roof. The lower box fills the first span and the cabin the second, so the colliders
    // meet without a gap.
    const float beltLine = floor + (h - floor) * 0.5f;
    auto* lower = car->addComponent<physics::BoxCollider>();
    lower->setSize({w, beltLine - floor, l});
    lower->setCenter({0, (floor + beltLine) * 0.5f, 0});
    auto* cabin = car->addComponent<physics::BoxCollider>();
    cabin->setSize({w * 0.86f, h - beltLine, l * 0.5f});
    cabin->setCenter({0, (beltLine + h) * 0.5f, -l * 0.06f});

    auto paint = Mat("paint", spec.paint, 0.6f);
    auto glass = Mat("glass", {0.15f, 0.22f, 0.3f, 0.85f}, 0.9f);
    auto dark = Mat("trim", {0.1f, 0.1f, 0.11f, 1.0f});
    auto lamp = Mat("lamp", {1.0f, 0.95f, 0.8f, 1.0f});
    lamp->setEmission({0.9f, 0.85f, 0.6f, 1.0f});
    auto tail = Mat("tail", {0.8f, 0.05f, 0.05f, 1.0f});
    tail->setEmission({0.5f, 0.02f, 0.02f, 1.0f});
    engine::GameObject* bodyModel = scene.createObject("Body", &car->transform());
    render::CreateMeshChild(scene, *bodyModel, "Lower", render::Mesh::Box({w, beltLine - floor, l}), paint,
                            {0, (floor + beltLine) * 0.5f, 0});
    render::CreateMeshChild(scene, *bodyModel, "Cabin",
                            render::Mesh::Box({w * 0.84f, (h - beltLine) * 0.92f, l * 0.48f}), glass,
                            {0, beltLine + (h - beltLine) * 0.46f, -l * 0.06f});
    // The glass covers the lower 92% of the cabin height and the roof the upper 12%, so they
    // overlap by 4% and no slit shows.
    render::CreateMeshChild(scene, *bodyModel, "Roof",
                            render::Mesh::Box({w * 0.86f, (h - beltLine) * 0.12f, l * 0.46f}), paint,
                            {0, h - (h - beltLine) * 0.06f, -l * 0.07f});
    render::CreateMeshChild(scene, *bodyModel, "Bumper_front", render::Mesh::Box({w * 1.01f, 0.14f, 0.12f}),
                            dark, {0, floor + 0.1f, l * 0.5f});
    render::CreateMeshChild(scene, *bodyModel, "Bumper_back", render::Mesh::Box({w * 1.01f, 0.14f, 0.12f}),
                            dark, {0, floor + 0.1f, -l * 0.5f});
    for (float side : {-1.0f, 1.0f})
    {
        render::CreateMeshChild(scene, *bodyModel, side < 0 ? "Lamp_L" : "Lamp_R",
                                render::Mesh::Box({0.3f, 0.12f, 0.04f}), lamp,
                                {side * w * 0.34f, beltLine - 0.12f, l * 0.5f + 0.01f});
        render::CreateMeshChild(scene, *bodyModel, side < 0 ? "Tail_L" : "Tail_R",
                                render::Mesh::Box({0.3f, 0.1f, 0.04f}), tail,
                                {side * w * 0.36f, beltLine - 0.1f, -l * 0.5f - 0.01f});
    }

    // The mounts sit 0.43 m up on the default car: at 45% compression the wheel centre hangs 0.11
    // m lower, at 0.32 m, exactly one radius above the road.
    AddWheels(scene, *car, spec.mass, spec.wheelRadius, spec.wheelBase, spec.track, spec.suspensionDistance,
              spec.wheelRadius + spec.suspensionDistance * 0.55f);

    if (spec.handleTrigger)
    {
        engine::GameObject* t = scene.createObject("HandleTrigger", &car->transform());
        t->setTag("HandleTrigger");
        // On the default car the box spans 0.1 to 1.1 m off the left side and reaches from the
        // road up to 1.8 m.
        t->transform().setLocalPosition({-w * 0.5f - 0.6f, 0.9f, 0.2f});
        auto* box = t->addComponent<physics::BoxCollider>();
        box->setSize({1.0f, 1.8f, 1.4f});
        box->setTrigger(true);
        // its own kinematic body keeps the trigger out of the car's compound shape
        auto* tb = t->addComponent<physics::Rigidbody>();
        tb->setKinematic(true);
        tb->setUseGravity(false);
    }
    if (spec.withController)
    {
        auto* cc = car->addComponent<CarController>();
        cc->engineSoundOn = spec.engineSound;
    }
    scene.endBatch();
    return car;
}

engine::GameObject* BuildBus(engine::Scene& scene, const std::string& name, engine::Color paint)
{
    CarSpec s;
    s.name = name;
    s.paint = paint;
    s.mass = 9000.0f;
    s.size = {2.5f, 3.1f, 11.0f};
    s.wheelRadius = 0.5f;
    s.wheelBase = 6.2f;
    s.track = 2.1f;
    s.suspensionDistance = 0.25f;
    engine::GameObject* bus = BuildCar(scene, s);
    if (auto* cc = bus->getComponent<CarController>())
    {
        cc->enginePower = 250.0f;
        cc->maxForwardSpeed = 60.0f;
        // The lock narrows linearly with speed, from 38 degrees at rest to 14 at 60 km/h, so at 30
        // km/h it is 26.
        cc->maxSteerAngle = 38.0f;
        cc->highSpeedSteerAngle = 14.0f;
        cc->highSpeedSteer = 60.0f;
        cc->brakeForce = 70000.0f;
        cc->antiRoll = 90000.0f;
        cc->tractionLimit = 0.3f;
    }
    return bus;
}

} // namespace kit
