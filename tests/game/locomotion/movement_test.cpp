// The character on foot: the wanted movement is clamped to length 1, a jump needs the grounded
// animation and no crouch, an airborne character is nudged free at once and then every 5 s of
// airborne time, a low ceiling keeps it crouched; and a short course of a step and a low beam.
#include "LocomotionFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using engine::Vector3;
using locomotion_test::Box;
using locomotion_test::Yard;
using locomotion_test::YardOptions;

constexpr float kPi = 3.14159265f;

// ---- the length of the wanted movement --------------------------------------------------------

struct MoveCase
{
    const char* name;
    Vector3 move;      // world space; the character faces +z
    float forward;     // m_ForwardAmount after the first step
    float turn;        // m_TurnAmount after the first step, radians
    float cyclePerSec; // step-cycle progress per second of running straight on
    float yaw = 0.0f;  // the character's heading, degrees
};

class MoveLength : public testing::TestWithParam<MoveCase>
{
};

TEST_P(MoveLength, ActsAsItsLengthClampedToOne)
{
    const MoveCase& c = GetParam();
    Yard y;
    y.player->transform().setEulerAngles({0, c.yaw, 0});
    y.steps(5); // settle on the ground
    ASSERT_TRUE(y.character->m_IsGrounded);
    y.driver->move = c.move;
    y.steps(1);
    EXPECT_NEAR(y.character->m_ForwardAmount, c.forward, 1e-3f);
    EXPECT_NEAR(y.character->m_TurnAmount, c.turn, 1e-3f);
    if (c.cyclePerSec > 0.0f)
    {
        const float cycle = y.character->m_StepCycle;
        y.seconds(1.0f);
        EXPECT_NEAR(y.character->m_StepCycle - cycle, c.cyclePerSec, 0.03f)
            << "footsteps come as often as at the clamped speed";
        EXPECT_NEAR(y.animator->GetFloat("Forward"), c.forward, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Character, MoveLength,
    testing::Values(
        MoveCase{"length_3_ahead", {0, 0, 3}, 1.0f, 0.0f, 1.0f},
        MoveCase{"length_1_ahead", {0, 0, 1}, 1.0f, 0.0f, 1.0f},
        MoveCase{"length_half_ahead_is_not_stretched", {0, 0, 0.5f}, 0.5f, 0.0f, 0.5f},
        MoveCase{"length_3_diagonal", {3, 0, 3}, 0.70711f, kPi / 4, 0.0f},
        MoveCase{"length_3_behind", {0, 0, -3}, -1.0f, kPi, 0.0f},
        MoveCase{"length_3_ahead_of_a_character_facing_x", {3, 0, 0}, 1.0f, 0.0f, 1.0f, 90.0f},
        MoveCase{"length_3_to_the_left_of_a_character_facing_x", {0, 0, 3}, 0.0f, -kPi / 2, 0.0f, 90.0f}),
    [](const testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

TEST(MoveLength, TheExtraTurnOfALongMoveIsThatOfLengthOne)
{
    // diagonal ahead: turn pi/4 at a turn speed between standing (180) and moving (360) by the
    // forward part, 0.707 when clamped (beyond 1, unclamped, it would be the full 360)
    Yard y;
    y.steps(5);
    y.driver->move = {3, 0, 3};
    y.steps(1);
    const float expected = kPi / 4 * (180.0f + 180.0f * 0.70711f) * 0.02f;
    const float yaw = y.player->transform().eulerAngles().y;
    EXPECT_NEAR(yaw, expected, 0.05f);
}

// ---- the jump ---------------------------------------------------------------------------------

struct JumpCase
{
    const char* name;
    bool crouch;
    const char* state; // the animator state the request meets ("" the one it is in)
    bool jumps;
};

class JumpRequest : public testing::TestWithParam<JumpCase>
{
};

TEST_P(JumpRequest, OnlyGroundedAndStandingJumps)
{
    const JumpCase& c = GetParam();
    Yard y;
    y.steps(10);
    ASSERT_TRUE(y.character->m_IsGrounded);
    if (*c.state) y.animator->Play(c.state);
    y.driver->crouch = c.crouch;
    y.driver->jump = true;
    y.steps(1);
    if (c.jumps)
    {
        EXPECT_GT(y.body->velocity().y, 10.0f) << "a jump of 12 units a second, less one step's gravity";
        EXPECT_FALSE(y.character->m_IsGrounded);
        EXPECT_FALSE(y.animator->applyRootMotion());
    }
    else
    {
        EXPECT_LT(std::fabs(y.body->velocity().y), 0.5f);
        EXPECT_TRUE(y.character->m_IsGrounded);
        y.seconds(0.5f);
        EXPECT_LT(y.feet().y, 0.05f) << "the request is not kept for later";
    }
}

INSTANTIATE_TEST_SUITE_P(Character, JumpRequest,
                         testing::Values(JumpCase{"standing_in_grounded", false, "", true},
                                         JumpCase{"crouching", true, "", false},
                                         JumpCase{"in_the_crouching_state", false, "Crouching", false},
                                         JumpCase{"in_the_airborne_state", false, "Airborne", false}),
                         [](const testing::TestParamInfo<JumpCase>& i) { return std::string(i.param.name); });

TEST(Jump, CarriesTheRunningSpeedAndLands)
{
    Yard y;
    y.steps(5);
    y.driver->move = {0, 0, 1};
    y.seconds(1.0f);
    const float speed = y.body->velocity().z;
    ASSERT_GT(speed, 2.0f);
    y.driver->jump = true;
    y.steps(1);
    EXPECT_NEAR(y.body->velocity().z, speed, 0.1f) << "the horizontal speed is kept";
    y.seconds(3.0f);
    EXPECT_TRUE(y.character->m_IsGrounded);
    EXPECT_NEAR(y.character->m_GroundCheckDistance, 0.3f, 1e-6f) << "the probe is back to its length";
}

// ---- the airborne nudge -----------------------------------------------------------------------

TEST(AirborneNudge, TheFirstAirborneStepNudgesThenOnlyEveryFiveAirborneSeconds)
{
    YardOptions o;
    o.ground = false; // nothing below: falling for good
    o.start = {0, 300, 0};
    Yard y(o);
    y.steps(1);
    EXPECT_NEAR(y.feet().x, 0.7f, 1e-4f);
    EXPECT_NEAR(y.feet().z, 0.7f, 1e-4f);
    EXPECT_GT(y.feet().y, 300.0f + 1.2f - 0.05f) << "lifted 1.2, less one step of the fall";
    EXPECT_NEAR(y.character->airborneTimer, 5.0f, 1e-4f);

    // the next nudge: x steps from 0.7 to 1.4 after 5 more seconds in the air
    int step = 0;
    while (y.feet().x < 1.0f && step < 400)
        y.steps(1), ++step;
    EXPECT_NEAR(step * 0.02f, 5.0f, 0.03f);
    EXPECT_NEAR(y.feet().x, 1.4f, 1e-3f);
    EXPECT_NEAR(y.feet().z, 1.4f, 1e-3f);
}

TEST(AirborneNudge, TheTimerCountsAirTimeOverAllFallsAndIsNotResetOnLanding)
{
    YardOptions o;
    o.start = {0, 0.6f, 0}; // a short fall: the run's first airborne step
    Yard y(o);
    y.steps(1);
    EXPECT_NEAR(y.feet().x, 0.7f, 1e-4f) << "nudged at once";
    y.seconds(1.5f);
    ASSERT_TRUE(y.character->m_IsGrounded);
    const float afterFall = y.character->airborneTimer;
    EXPECT_LT(afterFall, 5.0f);
    EXPECT_GT(afterFall, 4.0f);
    y.seconds(1.0f);
    EXPECT_FLOAT_EQ(y.character->airborneTimer, afterFall) << "standing does not count";

    y.driver->jump = true;
    y.seconds(2.0f);
    ASSERT_TRUE(y.character->m_IsGrounded);
    EXPECT_NEAR(y.feet().x, 0.7f, 0.01f) << "a jump within the 5 s is not nudged";
    EXPECT_LT(y.character->airborneTimer, afterFall - 0.8f) << "the jump's air time is counted";
    EXPECT_GT(y.character->airborneTimer, 0.0f);
    const float afterJump = y.character->airborneTimer;
    y.seconds(1.0f);
    EXPECT_FLOAT_EQ(y.character->airborneTimer, afterJump) << "back on the ground after the jump";
}

// ---- crouching under a low ceiling ------------------------------------------------------------

struct CeilingCase
{
    const char* name;
    float beamBottom; // height of the beam's underside over the floor
    bool staysCrouched;
};

class LowCeiling : public testing::TestWithParam<CeilingCase>
{
};

TEST_P(LowCeiling, KeepsTheCharacterCrouchedWithoutARequest)
{
    const CeilingCase& c = GetParam();
    YardOptions o;
    o.extra = [&c](engine::Scene& s) {
        Box(s, "beam", "Untagged", {6, c.beamBottom + 0.1f, 0}, {2, 0.2f, 4});
    };
    Yard y(o);
    y.steps(5);
    y.driver->crouch = true;
    y.steps(3);
    ASSERT_TRUE(y.character->m_Crouching);
    EXPECT_NEAR(y.capsule->height(), 0.9f, 1e-4f);
    EXPECT_NEAR(y.capsule->center().y, 0.45f, 1e-4f);
    y.player->transform().setPosition({6, 0, 0}); // crouched under the beam
    y.steps(3);
    y.driver->crouch = false;
    y.seconds(1.0f);
    EXPECT_EQ(y.character->m_Crouching, c.staysCrouched);
    EXPECT_EQ(y.animator->GetBool("Crouch"), c.staysCrouched);
    EXPECT_NEAR(y.capsule->height(), c.staysCrouched ? 0.9f : 1.8f, 1e-4f);

    y.player->transform().setPosition({0, 0, 0}); // out in the open
    y.steps(3);
    EXPECT_FALSE(y.character->m_Crouching) << "stands up once the head is clear";
    EXPECT_NEAR(y.capsule->height(), 1.8f, 1e-4f);
    EXPECT_NEAR(y.capsule->center().y, 0.9f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Character, LowCeiling,
                         testing::Values(CeilingCase{"beam_at_1_3_m", 1.3f, true},
                                         CeilingCase{"beam_at_2_2_m", 2.2f, false}),
                         [](const testing::TestParamInfo<CeilingCase>& i)
                         { return std::string(i.param.name); });

TEST(LowCeiling, CrouchingTwiceHalvesTheCapsuleOnce)
{
    Yard y;
    y.steps(5);
    y.driver->crouch = true;
    y.seconds(1.0f);
    EXPECT_NEAR(y.capsule->height(), 0.9f, 1e-4f);
    EXPECT_NEAR(y.capsule->center().y, 0.45f, 1e-4f);
    y.driver->crouch = false;
    y.steps(2);
    y.driver->crouch = true;
    y.steps(2);
    EXPECT_NEAR(y.capsule->height(), 0.9f, 1e-4f);
}

// ---- a short course: a step to jump onto, a beam to crouch under --------------------------------

TEST(Course, ARunningJumpLandsOnAStep)
{
    YardOptions o;
    o.extra = [](engine::Scene& s) { Box(s, "step", "Stone", {0, 0.3f, 8}, {4, 0.6f, 6}); }; // z 5..11
    Yard y(o);
    y.steps(5);
    y.driver->move = {0, 0, 1};
    while (y.feet().z < 2.0f)
        y.steps(1);
    y.driver->jump = true;
    y.seconds(1.6f);
    y.driver->move = {0, 0, 0};
    y.seconds(1.0f);
    EXPECT_GT(y.feet().z, 5.3f);
    EXPECT_NEAR(y.feet().y, 0.6f, 0.05f) << "standing on the step";
    EXPECT_TRUE(y.character->m_IsGrounded);
}

TEST(Course, CrouchWalksUnderALowBeamAndStandsUpBeyondIt)
{
    YardOptions o;
    o.extra = [](engine::Scene& s) {
        Box(s, "beam", "Untagged", {0, 1.4f, 4}, {4, 0.2f, 2});
    }; // z 3..5, 1.3 up
    Yard y(o);
    y.steps(5);
    y.driver->crouch = true;
    y.driver->move = {0, 0, 1};
    while (y.feet().z < 4.0f && y.driver->steps < 1000)
        y.steps(1);
    ASSERT_LT(y.driver->steps, 1000) << "the crouched walk gets under the beam";
    y.driver->crouch = false; // let go of crouch under the beam
    y.steps(2);
    EXPECT_TRUE(y.character->m_Crouching) << "no room to stand";
    EXPECT_NEAR(y.capsule->height(), 0.9f, 1e-4f);
    while (y.feet().z < 7.0f && y.driver->steps < 2000)
        y.steps(1);
    y.steps(2);
    EXPECT_FALSE(y.character->m_Crouching) << "stands up beyond the beam";
    EXPECT_NEAR(y.capsule->height(), 1.8f, 1e-4f);
}

} // namespace
