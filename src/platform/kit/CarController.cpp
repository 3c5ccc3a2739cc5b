#include "platform/kit/CarController.h"

#include "platform/kit/GameLink.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <cmath>

namespace kit
{
namespace
{
constexpr float kHorsepower = 735.5f; // watts per metric horsepower
constexpr float kLowSpeedPull = 7.0f; // m/s below which the pull is held at its launch value

float Axis(ui::Key plus1, ui::Key plus2, ui::Key minus1, ui::Key minus2)
{
    using ui::Input;
    float v = 0.0f;
    if (Input::isKeyDown(plus1) || Input::isKeyDown(plus2)) v += 1.0f;
    if (Input::isKeyDown(minus1) || Input::isKeyDown(minus2)) v -= 1.0f;
    return v;
}
} // namespace

physics::Rigidbody* CarController::body() const
{
    return gameObject().getComponent<physics::Rigidbody>();
}

bool CarController::wheelsFound() const
{
    return std::all_of(wheels.begin(), wheels.end(), [](const auto& w) { return static_cast<bool>(w); });
}

int CarController::groundedWheels() const
{
    int n = 0;
    for (const auto& w : wheels)
        if (w && w->isGrounded()) ++n;
    return n;
}

void CarController::findParts()
{
    for (int i = 0; i < 4; ++i)
    {
        if (!wheels[i])
            for (engine::Transform* c : transform().children())
                if (c->gameObject().name() == kWheelNames[i])
                    if (auto* w = c->gameObject().getComponent<physics::WheelCollider>())
                    {
                        wheels[i] = w;
                        break;
                    }
        if (!wheelModels[i]) wheelModels[i] = gameObject().findDescendant(kModelNames[i]);
    }
}

void CarController::setDriver(Driver d)
{
    driver_ = d;
    if (d != Driver::Ai) aiThrottle_ = aiSteer_ = 0.0f, aiHand_ = false;
}

void CarController::setAiInput(float throttle, float steer, bool handBrake)
{
    aiThrottle_ = std::clamp(std::isfinite(throttle) ? throttle : 0.0f, -1.0f, 1.0f);
    aiSteer_ = std::clamp(std::isfinite(steer) ? steer : 0.0f, -1.0f, 1.0f);
    aiHand_ = handBrake;
}

float CarController::speedKmh() const
{
    auto* rb = body();
    return rb ? engine::Magnitude(rb->velocity()) * 3.6f : 0.0f;
}

float CarController::forwardSpeedKmh() const
{
    auto* rb = body();
    return rb ? glm::dot(rb->velocity(), transform().forward()) * 3.6f : 0.0f;
}

float CarController::steerLock() const
{
    return engine::Lerp(maxSteerAngle, highSpeedSteerAngle,
                        std::fabs(forwardSpeedKmh()) / std::max(1.0f, highSpeedSteer));
}

void CarController::Start()
{
    findParts();
    if (wheels[kBR]) baseRearGrip_ = wheels[kBR]->grip();
    if (auto* rb = body(); rb && wheelsFound())
    {
        // centre of mass low between the axles: the car leans but does not tip
        float axle = 0.0f;
        engine::Vector3 mid{0.0f};
        for (const auto& w : wheels)
        {
            const engine::Vector3 top = w->transform().localPosition() + w->center();
            axle += top.y - w->suspensionDistance() * 0.5f;
            mid += top;
        }
        rb->setCenterOfMass({mid.x / 4.0f, axle / 4.0f - centerOfMassDrop, mid.z / 4.0f});
    }
    if (!engineSound) engineSound = gameObject().getComponent<audio::AudioSource>();
    if (engineSound) engineSound->setGroup(audio::SoundGroup::Engine);
    if (!engineSound && engineSoundOn)
    {
        engine::GameObject* o = scene().createObject("EngineSound", &transform());
        auto* s = o->addComponent<audio::AudioSource>();
        s->setClip(audio::Clips::get("car_engine"));
        s->setLoop(true);
        s->setSpatialBlend(1.0f);
        s->setMinDistance(4.0f);
        s->setMaxDistance(120.0f);
        s->setVolume(0.4f);
        s->setGroup(audio::SoundGroup::Engine);
        s->play();
        engineSound = s;
    }
}

void CarController::readInput()
{
    const GameLink& link = GameLink::current();
    float throttle = 0.0f, steerTarget = 0.0f;
    bool hand = false, shift = false;
    switch (driver_)
    {
    case Driver::None:
        break; // the parking brake is applied in drive()
    case Driver::Ai:
        throttle = aiThrottle_;
        steerTarget = aiSteer_;
        hand = aiHand_;
        break;
    case Driver::Player:
        if (link.mode() == ControlMode::Touch)
        {
            // the game's pedals: the forward pedal is the throttle while it is pressed, the back
            // pedal otherwise
            const float fwd = link.accelFwdValue();
            throttle = fwd != 0.0f ? fwd : link.accelBackValue();
            steerTarget = link.steerValue();
            hand = link.brakeHeld();
            shift = link.shiftHeld();
        }
        else
        {
            using ui::Input;
            using ui::Key;
            throttle = Axis(Key::W, Key::Up, Key::S, Key::Down);
            steerTarget = Axis(Key::D, Key::Right, Key::A, Key::Left);
            hand = Input::isKeyDown(Key::Space);
            shift = Input::isKeyDown(Key::LeftShift) || Input::isKeyDown(Key::RightShift);
            if (Input::gamepadCount() > 0)
            {
                throttle += Input::gamepadAxis(ui::PadAxis::RightTrigger) -
                            Input::gamepadAxis(ui::PadAxis::LeftTrigger);
                const float x = Input::gamepadAxis(ui::PadAxis::LeftX);
                if (std::fabs(x) > 0.12f) steerTarget += x;
                hand = hand || Input::gamepadButton(ui::PadButton::A);
                shift = shift || Input::gamepadButton(ui::PadButton::RightShoulder);
            }
        }
        break;
    }
    throttle_ = std::clamp(std::isfinite(throttle) ? throttle : 0.0f, -1.0f, 1.0f);
    steerTarget_ = std::clamp(std::isfinite(steerTarget) ? steerTarget : 0.0f, -1.0f, 1.0f);
    hand_ = hand;
    shift_ = shift;
}

void CarController::FixedUpdate()
{
    if (!wheelsFound()) findParts();
    if (!wheelsFound() || !body()) return;
    readInput();
    const float dt = engine::Time::fixedDeltaTime();
    drive(dt);
    stabilise();
}

void CarController::drive(float dt)
{
    physics::Rigidbody* rb = body();
    const float mass = rb->mass();
    const engine::Vector3 fwdDir = transform().forward();
    const float v = glm::dot(rb->velocity(), fwdDir); // m/s along the heading
    const float speed = std::fabs(v) * 3.6f;

    // Steering: towards the target at a finite rate, back to the centre twice as fast; the lock
    // narrows with speed so a flick at 100 km/h changes lanes instead of spinning the car.
    const bool returning = steerTarget_ == 0.0f || steerTarget_ * steer_ < 0.0f;
    steer_ = engine::MoveTowards(steer_, steerTarget_, steerSpeed * (returning ? 2.0f : 1.0f) * dt);
    const float angle = steer_ * steerLock();

    float drive = 0.0f; // newtons at the front tyres
    float brake = 0.0f; // newtons over the four wheels
    const float limit = std::max(0.0f, maxForwardSpeed) / 3.6f;
    const float reverseLimit = std::max(0.0f, maxReverseSpeed) / 3.6f;
    const float power = std::max(0.0f, enginePower) * kHorsepower * (shift_ ? shiftBoost : 1.0f);
    const float launch = tractionLimit * 9.81f * mass;
    if (throttle_ > 0.0f)
    {
        if (v < -0.5f)
            brake = throttle_ * brakeForce; // rolling back: the forward pedal brakes first
        else
        {
            // the pull fades over the last 4 km/h, so full throttle settles on the limit
            const float taper = std::clamp((limit - v) / (4.0f / 3.6f), 0.0f, 1.0f);
            drive = throttle_ * std::min(launch, power / std::max(v, kLowSpeedPull)) * taper;
        }
    }
    else if (throttle_ < 0.0f)
    {
        if (v > 0.5f)
            brake = -throttle_ * brakeForce;
        else
        {
            const float taper = std::clamp((reverseLimit + v) / (3.0f / 3.6f), 0.0f, 1.0f);
            drive = throttle_ * 0.45f * launch * taper;
        }
    }
    if (driver_ == Driver::None) brake = brakeForce * 0.6f; // parked

    // Front-wheel drive; the brake splits 60/40 front to rear.
    for (int i = 0; i < 4; ++i)
    {
        physics::WheelCollider& w = *wheels[i];
        const bool front = i == kFR || i == kFL;
        const float r = w.radius();
        w.setSteerAngle(front ? angle : 0.0f);
        float brakeTorque = brake * (front ? 0.3f : 0.2f) * r;
        float motor = front ? drive * 0.5f * r : 0.0f;
        if (!front)
        {
            if (hand_)
            {
                brakeTorque = std::max(brakeTorque, handBrakeTorque);
                w.setGrip(std::min(baseRearGrip_, handBrakeGrip));
            }
            else
                w.setGrip(baseRearGrip_);
        }
        // at a crawl the hand brake holds all four wheels, like a parking brake
        if (hand_ && speed < 4.0f) brakeTorque = std::max(brakeTorque, handBrakeTorque);
        w.setBrakeTorque(brakeTorque);
        w.setMotorTorque(brakeTorque > 0.0f ? 0.0f : motor);
    }

    // Air drag, and downforce that grows with the square of the speed.
    const engine::Vector3 vel = rb->velocity();
    const float vv = glm::dot(vel, vel);
    if (vv > 1e-4f)
    {
        rb->addForce(-vel * std::sqrt(vv) * dragCoefficient);
        if (groundedWheels() > 0) rb->addForce(-transform().up() * downforce * vv);
    }
}

void CarController::stabilise()
{
    physics::Rigidbody* rb = body();
    const engine::Vector3 up = transform().up();
    // Anti-roll bars: the wheel whose spring is more compressed is held up and its partner is
    // pulled down, so the body leans less in a corner.
    const int axles[2][2] = {{kFL, kFR}, {kBL, kBR}};
    for (const auto& axle : axles)
    {
        float travel[2] = {0.0f, 0.0f};
        engine::Vector3 at[2];
        bool grounded[2];
        for (int s = 0; s < 2; ++s)
        {
            physics::WheelCollider& w = *wheels[axle[s]];
            engine::Quaternion q;
            w.getWorldPose(at[s], q);
            grounded[s] = w.isGrounded();
            const engine::Vector3 top = w.transform().position() + transform().rotation() * w.center();
            const float hang = glm::dot(top - at[s], up);
            const float d = std::max(0.01f, w.suspensionDistance());
            travel[s] = grounded[s] ? std::clamp(1.0f - hang / d, 0.0f, 1.0f) : 0.0f;
        }
        const float force = (travel[0] - travel[1]) * antiRoll;
        if (grounded[0]) rb->addForceAtPosition(up * force, at[0]);
        if (grounded[1]) rb->addForceAtPosition(-up * force, at[1]);
    }

    // A car on its roof or side that has come to rest is set back on its wheels after 3 s, as a
    // tow truck would: the player is never stuck with an upturned car.
    if (up.y < 0.35f && engine::Magnitude(rb->velocity()) < 1.5f)
        upsideDownTime_ += engine::Time::fixedDeltaTime();
    else
        upsideDownTime_ = 0.0f;
    if (upsideDownTime_ > 3.0f)
    {
        upsideDownTime_ = 0.0f;
        const float yaw = engine::EulerAngles(transform().rotation()).y;
        transform().setPositionAndRotation(transform().position() + engine::Vector3(0, 1.2f, 0),
                                           engine::Euler(0.0f, yaw, 0.0f));
        physics::SettleBody(gameObject());
    }
}

void CarController::LateUpdate()
{
    for (int i = 0; i < 4; ++i)
        if (wheels[i] && wheelModels[i])
        {
            engine::Vector3 p;
            engine::Quaternion q;
            wheels[i]->getWorldPose(p, q);
            wheelModels[i]->transform().setPositionAndRotation(p, q);
        }
    updateSound();
}

void CarController::updateSound()
{
    audio::AudioSource* s = engineSound.get();
    if (!s) return;
    // Five gears over the speed range: the tone climbs through each gear and drops at the shift.
    const float top = std::max(60.0f, maxForwardSpeed);
    const float frac = std::clamp(speedKmh() / top, 0.0f, 1.0f);
    const float gears = 5.0f;
    const float inGear = frac >= 1.0f ? 1.0f : std::fmod(frac * gears, 1.0f);
    const float gear = std::floor(std::min(frac * gears, gears - 1.0f));
    const float load = std::fabs(throttle_);
    float pitch = 0.75f + 0.15f * gear / gears + 0.75f * inGear + 0.15f * load;
    if (driver_ == Driver::None) pitch = 0.7f;
    s->setPitch(pitch);
    s->setVolume(std::clamp(0.3f + 0.4f * load + 0.3f * frac, 0.0f, 1.0f));
}

} // namespace kit
