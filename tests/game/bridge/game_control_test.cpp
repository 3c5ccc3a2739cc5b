// The control bridge on a small car: the pedal and button operations, the get-in / get-out
// lock-out, the open/close button with its labels and the part movement, the close-all on
// getting in and far from the car, the camera's view switch, and when the open/close button
// may show at all.
#include "BridgeFixture.h"

#include "player/Car_noexit_collider_controll.h"
#include "ui/UIGame_promt.h"

#include "state/SavedKeys.h"
#include "platform/engine/Prefs.h"

#include <gtest/gtest.h>

namespace
{
using bridge_test::Bridge;
using engine::Vector3;

// Drives the operations by name, as the buttons do. The arguments arrive as text and must end up
// as a float or a bool in the shared values; Jumping takes none.
TEST(GameControl, RegistersAsManagerAndTheOperationsSetTheSharedValues)
{
    Bridge b;
    EXPECT_EQ(GameControl::manager.get(), b.gc);
    // the buttons call them by name, with their argument
    EXPECT_TRUE(b.gc->Call("VehicleAccelForward", "0.75"));
    EXPECT_TRUE(b.gc->Call("VehicleAccelBack", "-1"));
    EXPECT_TRUE(b.gc->Call("VehicleSteer", "-0.5"));
    EXPECT_TRUE(b.gc->Call("VehicleHandBrake", "true"));
    EXPECT_TRUE(b.gc->Call("VehicleShift", "true"));
    EXPECT_TRUE(b.gc->Call("Jumping"));
    EXPECT_FLOAT_EQ(GameControl::accelFwd, 0.75f);
    EXPECT_FLOAT_EQ(GameControl::accelBack, -1.0f);
    EXPECT_FLOAT_EQ(GameControl::steerAmount, -0.5f);
    EXPECT_TRUE(GameControl::brake);
    EXPECT_TRUE(GameControl::shift);
    EXPECT_TRUE(GameControl::jump);
    // A false argument has to clear the value, so one operation serves both press and release.
    b.gc->VehicleHandBrake(false);
    b.gc->VehicleShift(false);
    EXPECT_FALSE(GameControl::brake);
    EXPECT_FALSE(GameControl::shift);
}

TEST(GameControl, ATownStartsWithThePlayerOnFootAndThePedalsAtRest)
{
    // a drive cut off by leaving the town (a scene load keeps the shared values) does not carry over
    GameControl::driving = true;
    // These values are static and outlive a scene, so they are set before the Bridge exists.
    // Building it and running its first frame must reset them.
    GameControl::accelFwd = 1.0f;
    GameControl::brake = true;
    Bridge b;
    EXPECT_FALSE(GameControl::driving);
    EXPECT_EQ(GameControl::accelFwd, 0.0f);
    EXPECT_FALSE(GameControl::brake);
}

TEST(GameControl, GettingInAllowsLeavingClosesThePromptAndStartsTheCloseAll)
{
    Bridge b;
    // Both flags start at the opposite of what is expected, so the checks prove that getting in
    // set them.
    Car_noexit_collider_controll::outcat_possible = false;
    UIGame_promt::prompt_stopactive = false;
    b.gc->GetInVehicle();
    EXPECT_TRUE(GameControl::driving);
    EXPECT_TRUE(Car_noexit_collider_controll::outcat_possible);
    EXPECT_TRUE(UIGame_promt::prompt_stopactive);
    EXPECT_TRUE(b.gc->close_all_elements);
    // Read before any frame has run, so both timers still hold their full 3 s.
    EXPECT_FLOAT_EQ(b.gc->close_all_elements_timer, 3.0f);
    EXPECT_FLOAT_EQ(b.gc->drivingTimer, 3.0f);
    // Cleared again because getting out must raise the flag by itself. The wait that follows
    // outlasts the 3 s lock-out; without it the request to get out would be ignored.
    Car_noexit_collider_controll::outcat_possible = false;
    b.seconds(3.1f);
    b.gc->GetOutVehicle();
    EXPECT_FALSE(GameControl::driving);
    EXPECT_TRUE(Car_noexit_collider_controll::outcat_possible);
}

// Two presses with a wait between them, and who holds the wheel afterwards.
struct LockOutCase
{
    const char* name;
    bool firstIn;      // the first press: get in (true) or, from the car, get out
    float wait;        // seconds before the second press
    bool secondIn;     // the second press
    bool drivingAfter; // what driving reads after the second press
};

class LockOut : public testing::TestWithParam<LockOutCase>
{
};

TEST_P(LockOut, BothButtonsDoNothingFor3SecondsAfterARequest)
{
    const LockOutCase& c = GetParam();
    Bridge b;
    // The cases that begin by getting out need a seated player, and the lock-out from getting in
    // must have run down or their first press would be ignored.
    if (!c.firstIn)
    {
        b.gc->GetInVehicle();
        b.seconds(3.1f);
        ASSERT_TRUE(GameControl::driving);
    }
    c.firstIn ? b.gc->GetInVehicle() : b.gc->GetOutVehicle();
    b.seconds(c.wait);
    c.secondIn ? b.gc->GetInVehicle() : b.gc->GetOutVehicle();
    EXPECT_EQ(GameControl::driving, c.drivingAfter);
    EXPECT_GE(b.gc->drivingTimer, 0.0f) << "the lock-out never runs below 0";
}

// The waits sit on both sides of the 3 s limit: at 2.9 s a tenth is left and the press is ignored,
// at 3.05 s it is accepted. Both directions are covered, since either press starts the lock-out
// for both.
INSTANTIATE_TEST_SUITE_P(GameControl, LockOut,
                         testing::Values(LockOutCase{"OutRightAfterInIsIgnored", true, 0.0f, false, true},
                                         LockOutCase{"OutAfter2_9sIsIgnored", true, 2.9f, false, true},
                                         LockOutCase{"OutAfter3sLeavesTheCar", true, 3.05f, false, false},
                                         LockOutCase{"InRightAfterOutIsIgnored", false, 1.0f, true, false},
                                         LockOutCase{"InAfterOutAnd3sSeatsAgain", false, 3.05f, true, true}),
                         [](const auto& info) { return info.param.name; });

// The zone is also the part number, and openPose is the part's local Euler angles in degrees when
// fully open. The closed pose is {-90, 0, 0} in every case.
struct PartCase
{
    const char* name;
    int zone;
    bool russian;
    const char* openLabel;
    const char* closeLabel;
    Vector3 openPose;
};

class PartMovement : public testing::TestWithParam<PartCase>
{
};

// Takes one part through a full cycle: near the car, in its zone, opened, then closed. The button
// hides during the movement, and the flag and label change only after it.
TEST_P(PartMovement, APressOpensThePartIn2SecondsAndTheLabelTurnsToClose)
{
    const PartCase& c = GetParam();
    Bridge b(c.russian);
    b.seconds(2.6f); // the camera check finds the car near
    // The zone number is written directly, standing in for the player walking into the trigger.
    b.gc->opencar_trigger_control = c.zone;
    b.seconds(0.1f);
    ASSERT_TRUE(b.shown("button_open_carElements"));
    EXPECT_EQ(b.text("openbut_text")->text, c.openLabel);
    EXPECT_EQ(b.text("button_incar_text")->text, c.russian ? "за руль" : "drive");
    for (int z = 1; z <= 5; ++z)
        EXPECT_EQ(b.shown(bridge_test::kZones[z - 1]), z == c.zone) << "only this zone's trigger stays";
    // True means that the next press will open the part; it turns false below once the part is
    // open.
    EXPECT_TRUE(b.gc->openclose);

    b.gc->Open_Car_Elements();
    EXPECT_TRUE(b.sound("OpenDoor")->isPlaying());
    EXPECT_FALSE(b.sound("CloseDoor")->isPlaying());
    b.seconds(0.1f);
    EXPECT_FALSE(b.shown("button_open_carElements")) << "hidden while the part moves";
    EXPECT_FALSE(b.gc->partOpen(c.zone)) << "the flag flips only at the end";
    // Together with the 0.1 s above this makes 2.05 s, just past the 2 s movement. The part
    // arrives much sooner, as 70° at 100°/s takes 0.7 s, but the flag and the button wait for the
    // full time.
    b.seconds(1.95f);
    EXPECT_LT(b.angleTo(c.zone, c.openPose), 0.01f);
    EXPECT_TRUE(b.gc->partOpen(c.zone));
    EXPECT_EQ(b.gc->current_trigger, c.zone);
    EXPECT_TRUE(b.shown("button_open_carElements"));
    // Gives the label a few more frames to follow the flag that has just flipped.
    b.seconds(0.05f);
    EXPECT_EQ(b.text("openbut_text")->text, c.closeLabel);
    EXPECT_FALSE(b.gc->openclose);

    // and back: the closing sound, closed within 2 s at 250°/s
    b.gc->Open_Car_Elements();
    EXPECT_TRUE(b.sound("CloseDoor")->isPlaying());
    b.seconds(2.05f);
    EXPECT_LT(b.angleTo(c.zone, {-90, 0, 0}), 0.01f);
    EXPECT_FALSE(b.gc->partOpen(c.zone));
    b.seconds(0.05f);
    EXPECT_EQ(b.text("openbut_text")->text, c.openLabel);
}

// The open poses lie 60° from closed for the bonnet and 70° for the rest. The left and right doors
// turn in opposite directions about y.
INSTANTIATE_TEST_SUITE_P(
    GameControl, PartMovement,
    testing::Values(PartCase{"BackLeftDoor", 5, false, "open door", "close door", {-90, 70, 0}},
                    PartCase{"BackRightDoor", 4, false, "open door", "close door", {-90, -70, 0}},
                    PartCase{
                        "FrontRightDoorRussian", 3, true, "открыть дверь", "закрыть дверь", {-90, -70, 0}},
                    PartCase{"Bonnet", 2, false, "open bonnet", "close bonnet", {-30, 0, 0}},
                    PartCase{"BonnetRussian", 2, true, "открыть капот", "закрыть капот", {-30, 0, 0}},
                    PartCase{"Boot", 1, false, "open boot", "close boot", {-160, 0, 0}},
                    PartCase{"BootRussian", 1, true, "открыть багажник", "закрыть багажник", {-160, 0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(GameControl, OpeningTurnsAt100DegreesASecond)
{
    Bridge b;
    b.seconds(2.6f);
    b.gc->opencar_trigger_control = 5;
    b.seconds(0.1f);
    b.gc->Open_Car_Elements();
    // Half a second at 100°/s gives 50°, measured before the door reaches its 70° stop at 0.7 s.
    // The tolerance of 2.5° is about one and a half frames of movement.
    b.seconds(0.5f);
    EXPECT_NEAR(b.angleTo(5, {-90, 0, 0}), 50.0f, 2.5f);
}

TEST(GameControl, LeavingTheZoneStopsThePartWhereItIsAndTheFlagStillFlips)
{
    Bridge b;
    b.seconds(2.6f);
    b.gc->opencar_trigger_control = 5;
    b.seconds(0.1f);
    b.gc->Open_Car_Elements();
    b.seconds(0.3f);
    b.gc->opencar_trigger_control = 0;
    // Read before another frame runs, about 30° into the 70° of travel, so any later movement
    // would show.
    const float moved = b.angleTo(5, {-90, 0, 0});
    // With the 0.3 s before it this passes the 2 s mark, when the movement ends.
    b.seconds(1.8f);
    EXPECT_NEAR(b.angleTo(5, {-90, 0, 0}), moved, 0.01f);
    // The flag follows the time and not the pose, so the door counts as open although it stopped
    // partway.
    EXPECT_TRUE(b.gc->BLDoorOpen);
    EXPECT_FALSE(b.shown("button_open_carElements")) << "zone 0 hides it again";
    EXPECT_EQ(b.text("openbut_text")->text, "");
    for (const char* zone : bridge_test::kZones)
        EXPECT_TRUE(b.shown(zone)) << zone;
}

TEST(GameControl, AtTheHandleTheOpenCloseButtonAndEveryZoneHide)
{
    Bridge b;
    b.seconds(2.6f);
    // 6 stands for the handle and belongs to no part. It hides all five zones, while zone 0 leaves
    // them all showing.
    b.gc->opencar_trigger_control = 6;
    b.seconds(0.1f);
    EXPECT_FALSE(b.shown("button_open_carElements"));
    for (const char* zone : bridge_test::kZones)
        EXPECT_FALSE(b.shown(zone)) << zone;
}

// Separates the two ends of a close-all: the boot reaches its closed pose in under a second, but
// its flag and close_all_elements hold until the 3 s run out.
TEST(GameControl, GettingInWithTheBootOpenClosesItAt80DegreesASecondAndClearsItsFlagAfter3Seconds)
{
    Bridge b;
    b.seconds(2.6f);
    b.gc->opencar_trigger_control = 1;
    b.seconds(0.1f);
    b.gc->Open_Car_Elements();
    b.seconds(2.1f);
    ASSERT_TRUE(b.gc->baggageOpen);
    ASSERT_LT(b.angleTo(1, {-160, 0, 0}), 0.01f);

    b.gc->opencar_trigger_control = 6;
    b.gc->GetInVehicle();
    // 80°/s for half a second gives the 40° expected. The full 70° takes 0.875 s, so the next half
    // second is enough to finish.
    b.seconds(0.5f);
    EXPECT_NEAR(b.angleTo(1, {-160, 0, 0}), 40.0f, 2.0f) << "80°/s";
    b.seconds(0.5f);
    EXPECT_LT(b.angleTo(1, {-90, 0, 0}), 0.01f) << "70° of travel is done in under a second";
    // 2.8 s since getting in, still inside the close-all; the 0.25 s that follows brings it to
    // 3.05 s.
    b.seconds(1.8f);
    EXPECT_TRUE(b.gc->baggageOpen) << "the flag clears only when the 3 s are up";
    EXPECT_TRUE(b.gc->close_all_elements);
    b.seconds(0.25f);
    EXPECT_FALSE(b.gc->baggageOpen);
    EXPECT_FALSE(b.gc->close_all_elements);
}

TEST(GameControl, WalkingFarFromTheCarClosesWhatIsOpen)
{
    Bridge b;
    b.seconds(2.6f);
    b.gc->opencar_trigger_control = 2;
    b.seconds(0.1f);
    b.gc->Open_Car_Elements();
    b.seconds(2.1f);
    ASSERT_TRUE(b.gc->bonnetOpen);
    // The player has left the zone, so what closes the bonnet is the distance and not a press.
    b.gc->opencar_trigger_control = 0;
    // One past the limit of 70; the test below stands at 69. No extra wait is needed, since the
    // next line covers a whole check period.
    b.cameraAt(71.0f, false);
    b.seconds(8.0f + 2.1f); // the next 8 s check plus the 2 s close-all
    EXPECT_FALSE(b.gc->bonnetOpen);
    EXPECT_LT(b.angleTo(2, {-90, 0, 0}), 0.01f);
}

TEST(GameControl, WithinSeventyNothingCloses)
{
    Bridge b;
    b.seconds(2.6f);
    b.gc->opencar_trigger_control = 2;
    b.seconds(0.1f);
    b.gc->Open_Car_Elements();
    b.seconds(2.1f);
    b.gc->opencar_trigger_control = 0;
    b.cameraAt(69.0f, false);
    // Spans two of the 8 s distance checks, so neither may start a close-all.
    b.seconds(17.0f);
    EXPECT_TRUE(b.gc->bonnetOpen);
    EXPECT_FALSE(b.gc->close_all_elements);
}

TEST(GameControl, CameraButtonStepsThroughTheViews)
{
    // with two extra views: 1, 2, 0, 1
    int index = 0;
    // Each result is fed back in as the next index: 0 gives 1, 1 gives 2, and 2 is the last extra
    // view, so it wraps to 0.
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i)
        seen.push_back(index = GameControl::NextViewIndex(index, 2));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));

    // on the kit's car camera, taken from the traffic manager before the first frame
    Bridge b;
    ASSERT_EQ(b.gc->vehicleCamera.get(), b.carCamera);
    seen.clear();
    // Two presses more than there are extra views: one for the wrap back to view 0 and one to show
    // that the cycle starts again.
    for (int i = 0; i < b.carCamera->extraViewCount() + 2; ++i)
    {
        b.gc->CameraSwitch();
        seen.push_back(b.carCamera->viewIndex);
    }
    // Built from the camera's own count, so adding or removing a view does not break the test.
    std::vector<int> expected;
    for (int v = 1; v <= b.carCamera->extraViewCount(); ++v)
        expected.push_back(v);
    expected.push_back(0);
    expected.push_back(1);
    EXPECT_EQ(seen, expected);
}

struct HiddenCase
{
    const char* name;
    bool getIn;       // the player gets in
    float cameraAway; // camera distance from the car during the watch
};

class OpenCloseButton : public testing::TestWithParam<HiddenCase>
{
};

// First makes sure that the button shows, so the watch proves that driving or distance hid it and
// not some missing condition.
TEST_P(OpenCloseButton, NeverShowsWhileDrivingOrWithTheCameraFarFromTheCar)
{
    const HiddenCase& c = GetParam();
    Bridge b;
    b.seconds(2.6f);
    b.gc->opencar_trigger_control = 5;
    b.seconds(0.1f);
    ASSERT_TRUE(b.shown("button_open_carElements"));
    if (c.getIn) b.gc->GetInVehicle();
    b.cameraAt(c.cameraAway, false);
    b.seconds(2.6f); // the near check has seen the camera's new place
    // Six seconds, checked frame by frame. That takes in at least two near checks and the whole 3
    // s close-all after getting in, and catches a button that shows for a single frame.
    for (int frame = 0; frame < 60 * 6; ++frame)
    {
        b.app->frames(1);
        ASSERT_FALSE(b.shown("button_open_carElements")) << "frame " << frame;
    }
}

// The first case keeps the camera near, so only driving can hide the button; the second stays on
// foot, so only the distance can. The third has both.
INSTANTIATE_TEST_SUITE_P(GameControl, OpenCloseButton,
                         testing::Values(HiddenCase{"Driving", true, 5.0f},
                                         HiddenCase{"CameraSixteenAway", false, 16.0f},
                                         HiddenCase{"DrivingFarAway", true, 40.0f}),
                         [](const auto& info) { return info.param.name; });

TEST(GameControl, GettingInWhileADoorMovesNeverFlashesTheButton)
{
    // the end of a movement in the car must not show the button for a frame
    Bridge b;
    b.seconds(2.6f);
    b.gc->opencar_trigger_control = 5;
    b.seconds(0.1f);
    b.gc->Open_Car_Elements();
    // The door is a quarter of the way through its 2 s, so the movement would end about 1.5 s into
    // the 3 s watched below.
    b.seconds(0.5f);
    b.gc->opencar_trigger_control = 6;
    b.gc->GetInVehicle();
    for (int frame = 0; frame < 60 * 3; ++frame)
    {
        b.app->frames(1);
        ASSERT_FALSE(b.shown("button_open_carElements")) << "frame " << frame;
    }
}

TEST(GameControl, TheGetInLabelIsThereFromTheFirstFrame)
{
    Bridge b(true);
    // No frame is run here beyond the single one in Bridge's constructor, so the label must
    // already be set by then.
    EXPECT_EQ(b.text("button_incar_text")->text, "за руль");
}

} // namespace
