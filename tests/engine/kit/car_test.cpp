// The car on a flat slab: top speed, acceleration by engine power, brakes, stability.
#include "KitFixture.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Input.h"

using kit_test::KitScene;

namespace
{

// Drives one car through simulated time and checks how it answers throttle, brakes, steering and
// engine power. Each test builds its own CarRun, sets fields on the car or on r.pedals, lets time
// pass with seconds(), until() or app->frames(), and then reads the car back. A pedal stays where
// a test put it, so the order of those writes is the driving script.
struct CarRun : KitScene
{
    kit::CarController* car;
    explicit CarRun(std::function<void(engine::Scene&)> extra = {})
        : KitScene(
              [extra](engine::Scene& s)
              {
                  kit_test::PlayerCar(s);
                  // Calling an empty std::function throws, so the default argument has to be
                  // skipped. The car is already in the scene when extra runs.
                  if (extra) extra(s);
              })
    {
        car = engine::FindObjectOfType<kit::CarController>();
    }
    // The y part of the unit up vector is the cosine of the tilt: 1 is level, 0 is lying on a
    // side, below 0 is upside down. The bound 0.98 used below allows about 11 degrees, 0.8 about
    // 37.
    float upright() const { return car->transform().up().y; }
};

TEST(CarController, SettlesOnItsFourWheels)
{
    CarRun r;
    ASSERT_NE(r.car, nullptr);
    r.seconds(2.0f);
    EXPECT_EQ(r.car->groundedWheels(), 4);
    EXPECT_LT(r.car->speedKmh(), 0.5f);
    EXPECT_GT(r.upright(), 0.99f);
}

struct LimitCase
{
    float power;
    float limit;
};

class SpeedLimit : public ::testing::TestWithParam<LimitCase>
{
};

TEST_P(SpeedLimit, FullThrottleReachesAndHoldsTheLimit)
{
    CarRun r;
    r.car->enginePower = GetParam().power;
    r.car->maxForwardSpeed = GetParam().limit;
    r.pedals.accelFwd = 1.0f;
    // until() gives back the time used, so a result under the 60 second cap means the speed was
    // reached: 92 km/h for the limit of 95.
    const float took = r.until([&] { return r.car->speedKmh() >= GetParam().limit - 3.0f; }, 60.0f);
    EXPECT_LT(took, 60.0f) << "never came within 3 km/h of the limit; top " << r.car->speedKmh();
    float lo = 1e9f, hi = 0.0f;
    for (int i = 0; i < 10 * 60; ++i)
    {
        r.app->frames(1);
        lo = std::min(lo, r.car->speedKmh());
        hi = std::max(hi, r.car->speedKmh());
    }
    // For a limit of 95, all 600 samples must lie between 91 and 96.5. The lower bound is 1 km/h
    // looser than the wait above, since sampling starts while the car may still be gaining the
    // last 3.
    EXPECT_GT(lo, GetParam().limit - 4.0f);
    EXPECT_LT(hi, GetParam().limit + 1.5f);
    EXPECT_GT(r.upright(), 0.98f);
}

// The int casts matter: std::to_string(60.0f) gives 60.000000, and GoogleTest takes no dot in a
// test name. The first case becomes Power60Limit95.
INSTANTIATE_TEST_SUITE_P(Garage, SpeedLimit,
                         ::testing::Values(LimitCase{60, 95}, LimitCase{100, 140}, LimitCase{150, 200},
                                           LimitCase{450, 260}),
                         [](const auto& info)
                         {
                             return "Power" + std::to_string(static_cast<int>(info.param.power)) + "Limit" +
                                    std::to_string(static_cast<int>(info.param.limit));
                         });

float TimeTo(float power, float kmh)
{
    CarRun r;
    r.car->enginePower = power;
    r.car->maxForwardSpeed = 200.0f;
    r.seconds(0.5f);
    r.pedals.accelFwd = 1.0f;
    return r.until([&] { return r.car->speedKmh() >= kmh; }, 60.0f);
}

TEST(CarController, MoreEnginePowerAcceleratesFaster)
{
    const float weak = TimeTo(60.0f, 90.0f);
    const float strong = TimeTo(150.0f, 90.0f);
    const float nitro = TimeTo(450.0f, 90.0f);
    // Shows that the weak car got to 90 at all, as a timeout would return about 60. If weak is 20
    // s, strong must come in under 15 s.
    EXPECT_LT(weak, 60.0f);
    EXPECT_LT(strong, weak * 0.75f) << weak << " s against " << strong << " s";
    EXPECT_LT(nitro, strong);
}

TEST(CarController, HandBrakeStopsTheCar)
{
    CarRun r;
    r.car->maxForwardSpeed = 120.0f;
    r.pedals.accelFwd = 1.0f;
    ASSERT_LT(r.until([&] { return r.car->speedKmh() >= 80.0f; }, 40.0f), 40.0f);
    r.pedals.accelFwd = 0.0f;
    r.pedals.brake = true;
    const engine::Vector3 from = r.car->transform().position();
    const float took = r.until([&] { return r.car->speedKmh() < 0.5f; }, 15.0f);
    EXPECT_LT(took, 10.0f);
    // 80 km/h is 22.2 m/s, so stopping within 90 m takes a mean deceleration of at least 2.7 m/s².
    EXPECT_LT(engine::Distance(from, r.car->transform().position()), 90.0f);
    r.seconds(2.0f);
    EXPECT_LT(r.car->speedKmh(), 0.5f) << "the hand brake holds the stopped car";
    EXPECT_GT(r.upright(), 0.98f);
}

TEST(CarController, BackPedalBrakesThenReverses)
{
    CarRun r;
    r.pedals.accelFwd = 1.0f;
    r.seconds(4.0f);
    ASSERT_GT(r.car->forwardSpeedKmh(), 20.0f);
    r.pedals.accelFwd = 0.0f;
    r.pedals.accelBack = -1.0f;
    // The forward speed is signed, so the same held pedal can be followed through zero: first
    // braking, then rolling backwards past -10.
    EXPECT_LT(r.until([&] { return r.car->forwardSpeedKmh() < 0.5f; }, 10.0f), 6.0f);
    r.seconds(6.0f);
    EXPECT_LT(r.car->forwardSpeedKmh(), -10.0f);
    EXPECT_GT(r.car->forwardSpeedKmh(), -r.car->maxReverseSpeed - 2.0f);
}

TEST(CarController, SteersTowardsTheTargetAtAFiniteRate)
{
    CarRun r;
    r.pedals.accelFwd = 0.5f;
    r.seconds(2.0f);
    r.pedals.steerAmount = 1.0f;
    // Three frames are 0.05 s at 60 frames a second. By then the steering must have left 0 without
    // reaching half lock; a second later it must sit exactly on the target.
    r.app->frames(3);
    EXPECT_GT(r.car->steer(), 0.0f);
    EXPECT_LT(r.car->steer(), 0.5f);
    r.seconds(1.0f);
    EXPECT_FLOAT_EQ(r.car->steer(), 1.0f);
    const float yaw0 = r.car->transform().eulerAngles().y;
    r.seconds(1.0f);
    // DeltaAngle takes the short way round, so a yaw going from 350 to 10 counts as +20 and not as
    // -340.
    const float turned = engine::DeltaAngle(yaw0, r.car->transform().eulerAngles().y);
    EXPECT_GT(turned, 5.0f) << "a right lock turns the car right (towards +x)";
}

TEST(CarController, LaneChangeAtHundredStaysCalm)
{
    CarRun r;
    r.car->maxForwardSpeed = 110.0f;
    r.car->enginePower = 150.0f;
    r.pedals.accelFwd = 1.0f;
    ASSERT_LT(r.until([&] { return r.car->speedKmh() >= 100.0f; }, 40.0f), 40.0f);
    float worstTilt = 1.0f;
    for (float s : {1.0f, -1.0f, 0.0f})
    {
        r.pedals.steerAmount = s;
        for (int i = 0; i < 60; ++i)
        {
            r.app->frames(1);
            worstTilt = std::min(worstTilt, r.upright());
        }
    }
    r.seconds(3.0f);
    EXPECT_GT(worstTilt, 0.93f) << "body roll stays small";
    EXPECT_EQ(r.car->groundedWheels(), 4);
    EXPECT_GT(r.car->speedKmh(), 70.0f) << "no spin";
    const engine::Vector3 v = r.car->body()->velocity();
    const engine::Vector3 f = r.car->transform().forward();
    EXPECT_GT(glm::dot(engine::Normalized(v), f), 0.97f) << "pointing where it goes";
}

TEST(CarController, HandBrakeTurnSlidesTheTail)
{
    CarRun r;
    r.car->maxForwardSpeed = 70.0f;
    r.pedals.accelFwd = 1.0f;
    ASSERT_LT(r.until([&] { return r.car->speedKmh() >= 60.0f; }, 30.0f), 30.0f);
    r.pedals.accelFwd = 0.0f;
    r.pedals.steerAmount = 1.0f;
    r.pedals.brake = true;
    float slip = 0.0f;
    for (int i = 0; i < 90; ++i)
    {
        r.app->frames(1);
        const engine::Vector3 v = r.car->body()->velocity();
        // At a crawl the direction of the velocity means little, so samples up to 3 m/s are left
        // out. The clamp is needed because rounding can put the dot product just above 1, where
        // std::acos returns NaN.
        if (engine::Magnitude(v) > 3.0f)
            slip = std::max(
                slip, std::acos(std::clamp(glm::dot(engine::Normalized(v), r.car->transform().forward()),
                                           -1.0f, 1.0f)) *
                          engine::kRad2Deg);
    }
    EXPECT_GT(slip, 12.0f) << "the rear steps out";
    EXPECT_GT(r.upright(), 0.9f);
}

TEST(CarController, KerbAtSpeedDoesNotFlipTheCar)
{
    // a 16 cm kerb across the road at an angle, taken at 60 km/h
    CarRun r(
        [](engine::Scene& s)
        {
            auto* kerb = kit_test::Block(s, "Kerb", {0.0f, 0.08f, 40.0f}, {30.0f, 0.16f, 0.4f});
            // The turn makes one front wheel meet the kerb before the other. With 15 m on each
            // side of its centre the kerb spans z from about 32 to 48, so z above 50 means the car
            // is past all of it.
            kerb->transform().setEulerAngles({0.0f, 30.0f, 0.0f});
        });
    r.car->maxForwardSpeed = 60.0f;
    r.pedals.accelFwd = 1.0f;
    float worst = 1.0f;
    for (int i = 0; i < 8 * 60; ++i)
    {
        r.app->frames(1);
        worst = std::min(worst, r.upright());
    }
    EXPECT_GT(r.car->transform().position().z, 50.0f) << "it got over the kerb";
    EXPECT_GT(worst, 0.8f);
    EXPECT_GT(r.upright(), 0.98f);
}

TEST(CarController, SimpleModeReadsTheKeys)
{
    CarRun r;
    r.pedals.mode = kit::ControlMode::Simple;
    r.pedals.accelFwd = 1.0f; // ignored: the keys drive in simple mode
    r.seconds(2.0f);
    EXPECT_LT(r.car->speedKmh(), 1.0f);
    ui::Input::injectKey(ui::Key::W, true);
    r.seconds(3.0f);
    EXPECT_GT(r.car->forwardSpeedKmh(), 15.0f);
    // Key state is held by ui::Input and not by CarRun, so the key is let go here.
    ui::Input::injectKey(ui::Key::W, false);
}

TEST(CarController, OnlyTheDriversCarFollowsThePedals)
{
    CarRun r;
    r.car->setDriver(kit::Driver::None);
    r.pedals.accelFwd = 1.0f;
    r.seconds(3.0f);
    EXPECT_LT(r.car->speedKmh(), 1.0f) << "a parked car stays put";
    r.car->setDriver(kit::Driver::Ai);
    r.car->setAiInput(1.0f, 0.0f);
    r.seconds(3.0f);
    EXPECT_GT(r.car->speedKmh(), 15.0f);
}

TEST(CarController, WheelModelsFollowTheWheels)
{
    CarRun r;
    r.pedals.accelFwd = 1.0f;
    r.seconds(2.0f);
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(r.car->wheelModels[i]) << kit::CarController::kModelNames[i];
        engine::Vector3 p;
        engine::Quaternion q;
        r.car->wheels[i]->getWorldPose(p, q);
        EXPECT_LT(engine::Distance(p, r.car->wheelModels[i]->transform().position()), 0.05f);
    }
}

TEST(CarController, EngineSoundRisesWithSpeed)
{
    CarRun r;
    r.seconds(1.0f);
    ASSERT_TRUE(r.car->engineSound);
    EXPECT_TRUE(r.car->engineSound->isPlaying());
    const float idle = r.car->engineSound->volume();
    r.pedals.accelFwd = 1.0f;
    r.seconds(4.0f);
    EXPECT_GT(r.car->engineSound->volume(), idle);
    EXPECT_GT(r.car->engineSound->pitch(), 0.8f);
}

} // namespace
