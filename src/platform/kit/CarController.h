// The drivable car on four WheelColliders (direct children named wheel_FR/FL/BR/BLWheelCollider).
// It drives like a small front-wheel-drive city car: the engine pulls with `enginePower` (the
// garage's power level) up to `maxForwardSpeed`, the foot brake and reverse share one pedal,
// the hand brake locks and loosens the rear wheels so the tail slides. A low centre of mass,
// anti-roll bars and downforce by speed keep it on its wheels over kerbs and at 100 km/h.
// Only the player's own car reads the player's controls; traffic cars get their input from a
// TrafficDriver; a car with no driver stands on its brakes.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <array>

namespace audio
{
class AudioSource;
}
namespace physics
{
class Rigidbody;
class WheelCollider;
} // namespace physics

namespace kit
{

using engine::Vector3;

enum class Driver
{
    None,   // parked: brakes held, engine idling
    Player, // the player's controls: the shared pedals in touch mode, the keys in simple mode
    Ai      // setAiInput, each physics step
};

class CarController : public engine::Component
{
public:
    static constexpr int kFR = 0, kFL = 1, kBR = 2, kBL = 3; // wheel order everywhere below
    static constexpr const char* kWheelNames[4] = {"wheel_FRWheelCollider", "wheel_FLWheelCollider",
                                                   "wheel_BRWheelCollider", "wheel_BLWheelCollider"};
    static constexpr const char* kModelNames[4] = {"wheel_FR", "wheel_FL", "wheel_BR", "wheel_BL"};

    // Settings the game writes.
    float enginePower = 100.0f;     // the garage's power level: 60..150, ×3 during nitro (metric horsepower)
    float maxForwardSpeed = 140.0f; // km/h: 95..200, ×1.3 during nitro

    // Handling (the scene may tune these).
    float maxReverseSpeed = 28.0f;    // km/h
    float maxSteerAngle = 34.0f;      // degrees at walking pace
    float highSpeedSteerAngle = 6.0f; // degrees at highSpeedSteer and beyond: calm at 100 km/h
    float highSpeedSteer = 130.0f;    // km/h
    float steerSpeed = 2.8f;          // steering travel per second, in full locks (-1..1)
    float brakeForce = 11000.0f;      // newtons over the four wheels at a full pedal
    float handBrakeTorque = 5000.0f;  // N·m on each rear wheel: locks them
    float handBrakeGrip = 0.75f;      // rear tyre grip while the hand brake holds (1.6 on tarmac)
    float shiftBoost = 1.3f;          // pull while shift is held (kick-down), never past the limit
    float tractionLimit = 0.62f;      // launch pull at most this many g, whatever the power
    float dragCoefficient = 0.36f;    // air drag, N per (m/s)²
    float downforce = 2.2f;           // N per (m/s)², pressing the car onto the road
    float antiRoll = 12000.0f;        // N per unit of travel difference across an axle
    float centerOfMassDrop = 0.12f;   // centre of mass this far below the axles (m)
    bool engineSoundOn = true;        // build a looping engine sound when none is handed in

    // Parts, found at Start when not handed in.
    std::array<engine::Ref<physics::WheelCollider>, 4> wheels;
    std::array<engine::Ref<engine::GameObject>, 4> wheelModels; // follow the wheels' poses
    engine::Ref<audio::AudioSource> engineSound;

    void setDriver(Driver d);
    Driver driver() const { return driver_; }
    bool isPlayerCar() const { return driver_ == Driver::Player; }
    void setAiInput(float throttle, float steer,
                    bool handBrake = false); // -1..1 each; throttle < 0 brakes, then reverses

    float speedKmh() const;        // how fast the car moves, km/h (never negative)
    float forwardSpeedKmh() const; // along its heading: negative while reversing
    float throttle() const { return throttle_; }
    float steer() const { return steer_; } // current steering, -1..1 of full lock
    float steerLock() const;               // degrees that a full lock gives at the present speed
    bool handBraking() const { return hand_; }
    bool shifting() const { return shift_; }
    bool wheelsFound() const;
    int groundedWheels() const;
    physics::Rigidbody* body() const;

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void findParts();
    void readInput();
    void drive(float dt);
    void stabilise();
    void updateSound();
    Driver driver_ = Driver::None;
    float aiThrottle_ = 0.0f, aiSteer_ = 0.0f;
    bool aiHand_ = false;
    float throttle_ = 0.0f, steerTarget_ = 0.0f, steer_ = 0.0f;
    bool hand_ = false, shift_ = false;
    float baseRearGrip_ = 1.6f;
    float upsideDownTime_ = 0.0f;
};

} // namespace kit
