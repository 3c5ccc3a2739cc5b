// Four wheel colliders under a car body: resting height, driving, steering, braking.
#include "Fixture.h"

#include <gtest/gtest.h>

using namespace physics_test;
using testing_support::TestApp;

namespace
{
// The order is a rule for the whole file: 0 and 1 are the front wheels, 2 and 3 the rear, with the
// right one first in each pair. Tests steer, drive and brake by these indices.
const char* const kWheelNames[] = {"wheel_FRWheelCollider", "wheel_FLWheelCollider", "wheel_BRWheelCollider",
                                   "wheel_BLWheelCollider"};

GameObject* Car(Scene& s, const Vector3& at, float suspension)
{
    GameObject* car = s.createObject("car");
    car->setTag("Vehicle");
    car->transform().setPosition(at);
    car->addComponent<physics::BoxCollider>()->setSize({1.8f, 0.6f, 4.2f});
    car->addComponent<physics::Rigidbody>()->setMass(1200);
    // Same order as kWheelNames; +x is right and +z is forward.
    const Vector3 places[] = {
        {0.8f, -0.1f, 1.3f}, {-0.8f, -0.1f, 1.3f}, {0.8f, -0.1f, -1.3f}, {-0.8f, -0.1f, -1.3f}};
    for (int i = 0; i < 4; ++i)
    {
        GameObject* w = s.createObject(kWheelNames[i], &car->transform());
        w->transform().setLocalPosition(places[i]);
        auto* wheel = w->addComponent<physics::WheelCollider>();
        wheel->setRadius(0.35f);
        wheel->setSuspensionDistance(suspension);
    }
    return car;
}

// Looks the wheel up by name on each call and uses the result unchecked, so the car must come from
// Car().
physics::WheelCollider* Wheel(GameObject* car, int i)
{
    return car->transform().find(kWheelNames[i])->gameObject().getComponent<physics::WheelCollider>();
}
} // namespace

TEST(Vehicle, ALongerSuspensionDistanceRaisesTheRestingChassis)
{
    GameObject* car = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            Ground(s, "Street", 200);
            car = Car(s, {0, 1.2f, 0}, 0.1f);
        },
        "phys");
    Steps(app, 150);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Wheel(car, i)->isGrounded());
    const float low = car->transform().position().y;
    // The body box is 0.6 m tall about its centre, so a height of 0.3 would mean it lies on the
    // ground.
    EXPECT_GT(low, 0.3f); // on its wheels, not its belly

    for (int i = 0; i < 4; ++i)
        Wheel(car, i)->setSuspensionDistance(0.56f); // the raised tuning, at run time
    Steps(app, 150);
    const float high = car->transform().position().y;
    // The suspension gained 0.46 m; asking for only 0.2 leaves the springs room to settle as they
    // will.
    EXPECT_GT(high - low, 0.2f);
    // level and still
    EXPECT_NEAR(glm::length(car->getComponent<physics::Rigidbody>()->velocity()), 0.0f, 0.05f);
    Vector3 p;
    engine::Quaternion q;
    // A wheel centre one radius, 0.35 m, above the ground means the tyre just touches it. An x of
    // 0.8 is the wheel's own offset, so the car has not drifted sideways.
    Wheel(car, 0)->getWorldPose(p, q);
    EXPECT_NEAR(p.y, 0.35f, 0.03f); // the wheel model sits on the ground
    EXPECT_NEAR(p.x, 0.8f, 0.02f);
}

TEST(Vehicle, DrivesForwardTurnsRightWithPositiveSteerAndBrakesToAStop)
{
    GameObject* car = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            Ground(s, "Street", 400);
            car = Car(s, {0, 1.0f, 0}, 0.3f);
        },
        "phys");
    Steps(app, 50);
    // Rear wheels only. Two torques of 600 at a radius of 0.35 m push with about 3430 N, or 2.9
    // m/s² on 1200 kg. That gives some 12.9 m in 3 s before losses, hence the 10 m bound below.
    for (int i = 2; i < 4; ++i)
        Wheel(car, i)->setMotorTorque(600);
    Steps(app, 150);
    const Vector3 after = car->transform().position();
    EXPECT_GT(after.z, 10.0f);
    EXPECT_NEAR(after.x, 0.0f, 0.5f);
    // 100 rpm on this wheel is about 3.7 m/s, so it must be rolling with the car.
    EXPECT_GT(Wheel(car, 2)->rpm(), 100.0f);

    for (int i = 0; i < 2; ++i)
        Wheel(car, i)->setSteerAngle(15);
    Steps(app, 50);
    EXPECT_GT(car->transform().position().x, after.x + 1.0f);
    EXPECT_GT(car->transform().eulerAngles().y, 5.0f);
    // Together with the line above this rules out a left turn, which would read as a negative
    // angle or one just under 360.
    EXPECT_LT(car->transform().eulerAngles().y, 180.0f);

    for (int i = 0; i < 4; ++i)
    {
        Wheel(car, i)->setMotorTorque(0);
        Wheel(car, i)->setSteerAngle(0);
        Wheel(car, i)->setBrakeTorque(3000);
    }
    Steps(app, 150);
    EXPECT_LT(glm::length(car->getComponent<physics::Rigidbody>()->velocity()), 0.3f);
    EXPECT_NEAR(car->transform().up().y, 1.0f, 0.02f); // never rolled over
}

namespace
{
// A 72 km/h bend of about 60 m radius (0.7 g, well within the tyres' grip); returns the rear tyre's worst
// sideways slip.
float TurnSlip(float rearBrake, float& upright)
{
    GameObject* car = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            Ground(s, "Street", 600);
            car = Car(s, {0, 1.0f, -200}, 0.3f);
        },
        "phys");
    auto* rb = car->getComponent<physics::Rigidbody>();
    Steps(app, 50);
    // Set only once the car has settled on its wheels; 20 m/s is 72 km/h.
    rb->setVelocity({0, 0, 20});
    Steps(app, 10);
    for (int i = 2; i < 4; ++i)
        Wheel(car, i)->setBrakeTorque(rearBrake);
    float slip = 0.0f;
    for (int k = 0; k < 40; ++k)
    {
        // The angle reaches 2.5 degrees at k = 25 and holds for the last 15 steps. With 2.6 m
        // between the axles, 2.6 / tan(2.5°) gives the radius of about 60 m.
        for (int i = 0; i < 2; ++i) // a driver turns the wheel in over half a second
            Wheel(car, i)->setSteerAngle(std::min(2.5f, k * 0.1f));
        Steps(app, 1);
        physics::WheelHit hit;
        // Steps where the wheel has no ground contact are left out of the maximum.
        if (Wheel(car, 2)->getGroundHit(hit)) slip = std::max(slip, hit.sidewaysSlip);
    }
    // Three more seconds with steering and brake held, so that a late roll still shows in upright.
    Steps(app, 150);
    upright = car->transform().up().y;
    return slip;
}
} // namespace

// Each call builds its own app and car, so the two runs differ only in the rear brake. upright is
// overwritten by each call and must be checked before the next.
TEST(Vehicle, TyresGripInATurnAndTheRearSlidesUnderAHardHandBrake)
{
    float upright = 0.0f;
    EXPECT_LT(TurnSlip(0.0f, upright), 0.1f);
    EXPECT_NEAR(upright, 1.0f, 0.05f);
    EXPECT_GT(TurnSlip(6000.0f, upright), 0.3f);
    EXPECT_NEAR(upright, 1.0f, 0.05f); // slid, never rolled over
}
