// The trains on a bare railway: the intro run before any regular train on a fresh game, then the
// random waits; train 1's braking profile into the station, its stop and its standing time; train
// 2's steady run while train 1 brakes; and the running sound that follows the camera along the
// train but stays put while the garage screen is open.
#include "TrainFixture.h"

#include "garage/Garage_controller.h"
#include "world/Train_movesound_to_player.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace
{
using namespace train_test;

// Runs the train controller and the train's sound mover through simulated time and checks the
// positions, speeds, timers and volumes they leave behind. The railway tests build a Railway from
// options, step it frame by frame and read the controller's public state. The sound tests build a
// SoundScene with one standing train, a camera and the garage controller, and need no train
// controller. State is read only between frames, so several bounds allow for a frame or two of
// kDt.
constexpr float kDt = 1.0f / 60.0f;

TEST(TrainIntro, RunsBeforeAnyRegularTrainThenBothTracksWaitARandomTime)
{
    Railway r;
    RailwayOptions o;
    o.firstNorth = 0.0f; // regular trains would come at once but for the intro
    o.firstSouth = 0.0f;
    r.build(o);
    r.seconds(5.0f);
    EXPECT_TRUE(r.trains->train_intro_active);
    EXPECT_FALSE(r.train1() || r.train2()) << "no train at all until the intro is asked for";

    ASSERT_TRUE(r.trains->Call("Intro_train"));
    r.frames(1);
    ASSERT_TRUE(r.train1());
    EXPECT_FLOAT_EQ(r.Z(r.train1()), 1046.0f) << "the intro train stands at the platform";
    EXPECT_EQ(r.trains->speed_train, 0.0f);
    r.frames(1);
    audio::AudioSource* braking = r.trains->trainSounds.braking_starting.get();
    ASSERT_TRUE(braking && r.trains->trainSounds.move_1);
    EXPECT_TRUE(braking->isPlaying());
    EXPECT_NEAR(braking->time(), 19.0f, 0.1f) << "its clip goes on from the stop";
    EXPECT_EQ(r.trains->trainSounds.move_1->volume(), 0.0f);

    // Two frames have passed since the train appeared, so this ends at about 12.8 s, just short of
    // the 13 s stand; the next half second carries it past.
    r.seconds(12.8f);
    EXPECT_FLOAT_EQ(r.Z(r.train1()), 1046.0f) << "it stands 13 s";
    r.seconds(0.5f);
    EXPECT_GT(r.Z(r.train1()), 1046.0f) << "and pulls out";

    // Kept to compare addresses: a regular train 1 would sit in the same controller field, so a
    // different pointer there is what tells it from the intro train.
    GameObject* intro = r.train1();
    bool regular = false;
    ASSERT_TRUE(r.until(
        [&]
        {
            // Latched, because the condition is tested once per frame and a regular train seen in
            // just one of them has to count.
            regular = regular || r.train2() || (r.train1() && r.train1() != intro);
            return !r.trains->train_intro_active;
        },
        120.0f));
    EXPECT_FALSE(regular) << "no regular train while the intro runs";
    EXPECT_FALSE(r.trains->train_intro_begin);
    EXPECT_TRUE(PlayerPrefs::HasKey(keys::train_intro));
    for (float timer : {r.trains->r_timer_train1, r.trains->r_timer_train2})
    {
        // The draws lie in 30..40 s and may already have been counted down for a frame or two when
        // read, so the lower bound is 30 - 2/60, about 29.97 s.
        EXPECT_GE(timer, o.waitMin - 2 * kDt);
        EXPECT_LE(timer, o.waitMax);
    }
    r.frames(1);
    EXPECT_FALSE(r.scene().findAny("train3D_1")) << "the intro train is gone past the cutting";

    // both tracks now wait their draws of 30..40 s
    r.seconds(o.waitMin - 0.5f);
    // About 29.5 s have passed, less than the smallest possible draw of 30 s.
    EXPECT_FALSE(r.train1() || r.train2());
    // Brings the wait to about 40.5 s, past the largest draw of 40 s, so both trains must have
    // come whatever was drawn.
    r.seconds(o.waitMax - o.waitMin + 1.0f);
    EXPECT_TRUE(r.train1() && r.train2());
    EXPECT_GE(r.Z(r.train1()), 200.0f) << "train 1 comes from the south";
    // Even after the shortest draw train 1 has run only about 10.5 s at 25 m/s, some 263 m from z
    // 200, so it is near z 463 at most and has not begun to brake.
    EXPECT_LT(r.Z(r.train1()), 900.0f);
}

struct Sample
{
    float z, speed;
};

TEST(Train1, BrakesFromZ900ToAStopAtTheStationStands14sAndLeaves)
{
    Railway r;
    RailwayOptions o;
    o.introDone = true;
    o.firstNorth = 0.0f;
    r.build(o);
    r.trains->Intro_train(); // after the intro has been, asking again changes nothing
    r.frames(1);
    ASSERT_TRUE(r.train1());
    EXPECT_FLOAT_EQ(r.Z(r.train1()), 200.0f) << "a regular train 1, not the intro";
    EXPECT_TRUE(r.trains->train_1_active);
    EXPECT_EQ(r.trains->trainSounds.move_1->volume(), 1.0f);
    EXPECT_EQ(r.trains->trainSounds.braking_starting->volume(), 0.0f);

    std::vector<Sample> run;
    // until tests its condition before each frame, so this takes one sample per frame: the first
    // at z 200, the last in the state where stop_train is first seen.
    ASSERT_TRUE(r.until(
        [&]
        {
            run.push_back({r.Z(r.train1()), r.trains->speed_train});
            return r.trains->stop_train;
        },
        80.0f));
    const Sample stop = run.back();
    EXPECT_EQ(stop.speed, 0.0f);
    EXPECT_NEAR(stop.z, 1046.0f, 1.0f);
    EXPECT_GE(stop.z, 1045.0f) << "close enough to the stop to pull out again";

    bool tenReached = false;
    // Starts at 1 because each sample is compared with the one before it.
    for (size_t i = 1; i < run.size(); ++i)
    {
        const Sample& s = run[i];
        if (s.z <= 900.0f) EXPECT_FLOAT_EQ(s.speed, 25.0f) << "cruising at z " << s.z;
        EXPECT_LE(s.speed, run[i - 1].speed + 1e-4f) << "braking never speeds up, z " << s.z;
        // Only the first sample at or below 10 m/s is measured. If the speed never got that low
        // this check would not run at all, so the flag is tested after the loop.
        if (!tenReached && s.speed <= 10.0f)
        {
            tenReached = true;
            EXPECT_NEAR(s.z, 987.6f, 0.5f) << "down to 10 m/s near z 987.6";
        }
        // The window opens after the drop to 10 m/s near z 987.6 and closes at z 1020, since the
        // speed must fall again, from 10 to 0, before the stop near z 1046.
        if (s.z > 990.0f && s.z < 1020.0f) EXPECT_NEAR(s.speed, 10.0f, 0.05f) << "rolling on at z " << s.z;
    }
    EXPECT_TRUE(tenReached);
    EXPECT_TRUE(r.trains->trainSounds.braking_starting->isPlaying());
    EXPECT_LT(r.trains->trainSounds.move_1->volume(), 1.0f) << "the running sound fades while braking";

    int standing = 0;
    const float at = r.Z(r.train1());
    // Exact comparison works because a standing train's z does not change at all. The limit of
    // 1200 frames ends the loop if the train never leaves, and the check below then fails with 20
    // s against 14 s.
    while (r.Z(r.train1()) == at && standing < 20 * 60)
    {
        r.frames(1);
        ++standing;
    }
    // 14 s, and the frames the pull-out takes to get the first centimetres
    EXPECT_NEAR(standing * kDt, 14.0f, 5 * kDt) << "stands 14 s";

    ASSERT_TRUE(r.until([&] { return r.trains->speed_train >= 25.0f; }, 60.0f)) << "pulls out to cruising";
    float last = 0.0f; // where train 1 was at the start of its last frame
    ASSERT_TRUE(r.until(
        [&]
        {
            // Read before the frame runs and only while the train exists: Z gives 0 for a null
            // train, which would overwrite the last real position.
            if (r.train1()) last = r.Z(r.train1());
            return !r.trains->train_1_active;
        },
        60.0f));
    // One frame at 25 m/s covers 25/60, about 0.417 m, so a train removed in the frame it passes z
    // 1550 was last seen beyond z 1549.58.
    EXPECT_GT(last, 1550.0f - 25.0f * kDt) << "it went in the frame it passed z 1550";
    EXPECT_FALSE(r.train1());
    EXPECT_FALSE(r.trains->stop_train || r.trains->on_brakesound || r.trains->check_dist);
    EXPECT_GE(r.trains->r_timer_train1, o.waitMin - kDt);
    EXPECT_LE(r.trains->r_timer_train1, o.waitMax);
}

TEST(Train2, KeepsCruisingSpeedWhileTrain1BrakesAndLeavesOverTheBridge)
{
    Railway r;
    RailwayOptions o;
    o.introDone = true;
    o.firstNorth = 0.0f;
    o.firstSouth = 0.0f;
    r.build(o);
    r.frames(1);
    ASSERT_TRUE(r.train1() && r.train2());
    EXPECT_FLOAT_EQ(r.Z(r.train2()), 1600.0f);
    int braking = 0;
    // The condition steps a frame itself and until steps another after it, so each round takes two
    // frames and measures the first. The limit of 70 s means 4200 rounds, up to 140 s of game
    // time.
    ASSERT_TRUE(r.until(
        [&]
        {
            const float before = r.Z(r.train2());
            r.frames(1);
            // Has to come before the measurement: Z of a missing train is 0, which would look like
            // a jump over the whole remaining distance.
            if (!r.train2()) return true;
            if (r.Z(r.train1()) > 900.0f && !r.trains->stop_train)
            {
                ++braking;
                // speed_train falls while train 1 brakes, so a train 2 moved by that value would
                // cover less than 25/60 = 0.417 m in the frame and fail here.
                EXPECT_NEAR(before - r.Z(r.train2()), 25.0f * kDt, 1e-3f) << "train 2 at z " << before;
            }
            return false;
        },
        70.0f));
    // Without this the test could pass with the distance check above never made.
    EXPECT_GT(braking, 60) << "the two ran side by side while train 1 braked";
    EXPECT_FALSE(r.trains->train_2_active);
    EXPECT_GE(r.trains->r_timer_train2, o.waitMin - kDt);
}

TEST(TrainDeathAtTheEndOfTheLine, TheTrainStaysUntilTheDeathSequenceHasStarted)
{
    // run over by the tail of train 2 just before it leaves over the bridge: removing the train at
    // once would take the pending death sequence with it
    Railway r;
    RailwayOptions o;
    o.introDone = true;
    o.firstSouth = 0.0f;
    o.townController = true;
    r.build(o);
    r.frames(1);
    // Held separately, since train2() gives null once the controller lets go of the train, while
    // the object itself is still in the scene.
    GameObject* train = r.train2();
    ASSERT_TRUE(train && r.town);
    ASSERT_TRUE(r.until([&] { return r.Z(train) < 262.0f; }, 60.0f));
    // Train 2 runs towards -z, so its tail lies at higher z: with the origin just under z 262, z
    // 390 is about 128 m behind it, half a metre off the track's centre at x 638.5.
    r.player->transform().setPosition({639.0f, 22.0f, 390.0f});
    auto* death = train->getComponent<Train_death_collider>();
    ASSERT_TRUE(r.until([&] { return death->this_train_player_death; }, 0.1f));
    ASSERT_TRUE(r.until([&] { return !r.trains->train3D_2; }, 0.2f)) << "train 2 has left the line";
    EXPECT_TRUE(r.scene().findAny("train3D_2")) << "the train is still there, standing";
    const float at = r.Z(train);
    r.seconds(1.4f);
    EXPECT_FLOAT_EQ(r.Z(train), at);
    r.seconds(0.2f);
    EXPECT_TRUE(r.town->UI_death_panel->activeSelf()) << "the death sequence has run";
    EXPECT_FALSE(r.scene().findAny("train3D_2")) << "and the train is gone";
}

// ---- the running sound along the train --------------------------------------------------------

struct SoundCase
{
    const char* name;
    float yaw;     // 0 runs to +z, 180 to -z
    float cameraZ; // the train's origin is at z 1000
    Vector3 local; // where "Sounds" ends up, relative to the train
};

// GoogleTest finds this through argument-dependent lookup and prints the case's name in failures
// instead of the struct's raw bytes.
void PrintTo(const SoundCase& c, std::ostream* os)
{
    *os << c.name;
}

class TrainSound : public testing::TestWithParam<SoundCase>
{
};

// The scene builder captures this and fills the pointers while LoadSceneNow runs, so they are set
// before the constructor looks for the sounds, and the object must stay where it was constructed.
struct SoundScene
{
    std::unique_ptr<testing_support::TestApp> app = std::make_unique<testing_support::TestApp>();
    GameObject* camera = nullptr;
    GameObject* train = nullptr;
    GameObject* sounds = nullptr;
    Garage_controller* garage = nullptr;

    SoundScene(float yaw, float cameraZ)
    {
        engine::Application::RegisterScene(
            0,
            [this, yaw, cameraZ](engine::Scene& s)
            {
                camera = s.createObject("Main Camera");
                camera->transform().setPosition({660.0f, 24.0f, cameraZ});
                garage = s.createObject("Garage_controller")->addComponent<Garage_controller>();
                train = s.instantiate(wiring::GameTrainTemplate(), {643.5f, 20.4f, 1000.0f},
                                      engine::Euler({0.0f, yaw, 0.0f}));
            });
        engine::Application::LoadSceneNow(0);
        // sounds stays null when the child is missing or carries no mover, so the tests assert it
        // before using it.
        if (engine::Transform* t = train->transform().find("Sounds"))
            if (t->gameObject().getComponent<Train_movesound_to_player>()) sounds = &t->gameObject();
    }
};

TEST_P(TrainSound, SlidesAbeamOfTheCameraWithin8mAheadAnd150mBehind)
{
    const SoundCase& c = GetParam();
    SoundScene s(c.yaw, c.cameraZ);
    ASSERT_TRUE(s.sounds) << "the sound mover sits on the train's Sounds";
    const Vector3 start = s.sounds->transform().localPosition();
    s.app->seconds(0.3f);
    EXPECT_EQ(s.sounds->transform().localPosition(), start) << "it moves every 0.4 s, not every frame";
    // Makes 0.5 s in all, past the first 0.4 s step but short of a second one at 0.8 s.
    s.app->seconds(0.2f);
    const Vector3 local = s.sounds->transform().localPosition();
    EXPECT_NEAR(local.x, c.local.x, 1e-3f);
    EXPECT_NEAR(local.y, c.local.y, 1e-3f);
    EXPECT_NEAR(local.z, c.local.z, 1e-3f);
}

// The expected z is the camera's distance ahead of the origin in the train's own direction, held
// to -150..8. At yaw 0 a camera at 870 gives -130; at yaw 180 a camera at 995 gives 1000 - 995 =
// 5, and one at 1200 gives -200, held at -150. Within the range the sound sits at height 2, at
// either limit at height 0.
INSTANTIATE_TEST_SUITE_P(Cases, TrainSound,
                         testing::Values(SoundCase{"AbeamAlongTrain1", 0, 1005, {0, 2, 5}},
                                         SoundCase{"InsideTheTailOfTrain1", 0, 870, {0, 2, -130}},
                                         SoundCase{"AheadOfTrain1HeldAt8", 0, 1030, {0, 0, 8}},
                                         SoundCase{"FarBehindTrain1HeldAt150", 0, 700, {0, 0, -150}},
                                         SoundCase{"AbeamAlongTrain2", 180, 995, {0, 2, 5}},
                                         SoundCase{"AheadOfTrain2HeldAt8", 180, 900, {0, 0, 8}},
                                         SoundCase{"FarBehindTrain2HeldAt150", 180, 1200, {0, 0, -150}}),
                         [](const testing::TestParamInfo<SoundCase>& i)
                         { return std::string(i.param.name); });

TEST(TrainSoundInGarage, StaysWhereItWasWhileTheGarageScreenIsOpen)
{
    SoundScene s(0.0f, 1005.0f);
    ASSERT_TRUE(s.sounds);
    s.app->seconds(0.5f);
    const Vector3 before = s.sounds->transform().position();
    EXPECT_NEAR(before.z, 1005.0f, 1e-3f);
    s.garage->garage_active = true;
    // This is 40 m behind the train's origin and within the mover's range, so a mover still at
    // work would shift the sound from z 1005 to z 960.
    s.camera->transform().setPosition({660.0f, 24.0f, 960.0f});
    // Long enough for three 0.4 s steps, so the unchanged position is not just a step still to
    // come.
    s.app->seconds(1.3f);
    EXPECT_EQ(s.sounds->transform().position(), before);
    s.garage->garage_active = false; // back in the town it follows again
    s.app->seconds(0.5f);
    EXPECT_NEAR(s.sounds->transform().position().z, 960.0f, 1e-3f);
}

} // namespace
