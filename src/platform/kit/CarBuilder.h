// A small city car built from primitives, with everything the car controller expects: a body
// on a Rigidbody, four WheelColliders named wheel_FR/FL/BR/BLWheelCollider as direct children,
// wheel models named wheel_FR/FL/BR/BL, and optionally the handle trigger at the driver's door.
// Traffic car and bus templates and tests use it; the player's car template adds its doors.
#pragma once

#include "platform/engine/Math.h"

#include <string>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace kit
{

class CarController;

struct CarSpec
{
    std::string name = "Car";
    engine::Color paint{0.80f, 0.12f, 0.10f, 1.0f};
    float mass = 1150.0f;                     // kg
    engine::Vector3 size{1.72f, 1.45f, 3.9f}; // width, roof height, length (m)
    float wheelRadius = 0.32f;
    float wheelBase = 2.45f; // front to rear axle
    float track = 1.46f;     // left to right wheel centres
    float suspensionDistance = 0.2f;
    bool handleTrigger = false; // a trigger tagged "HandleTrigger" beside the driver's (left) door
    bool withController = true; // add a CarController
    bool engineSound = true;
};

engine::GameObject* BuildCar(engine::Scene& scene, const CarSpec& spec = {}); // at the origin, facing +z
engine::GameObject* BuildBus(engine::Scene& scene, const std::string& name = "Bus",
                             engine::Color paint = {0.95f, 0.75f, 0.15f, 1.0f}); // 11 m, 9 t

} // namespace kit
