// The car camera's views and the third-person camera's orbit, drag and walls.
#include "KitFixture.h"

#include "platform/engine/Application.h"
#include "platform/kit/CarCamera.h"
#include "platform/kit/ThirdPersonCamera.h"
#include "platform/render/Camera.h"
#include "platform/ui/Factory.h"
#include "platform/ui/Input.h"

using kit_test::KitScene;

namespace
{

// Places two cameras in a small town and checks where they end up relative to the car or the
// player. The base class builds the world first, with both camera components on one object and the
// third-person one switched off; the constructor body then looks the parts up and gives the car
// camera its target. Tests for the other camera swap which one is enabled, so that they don't both
// drive the same transform. After each change frames must run before a position is read.
struct CameraScene : KitScene
{
    // Borrowed pointers into the scene owned by the base class, valid until the application is
    // torn down.
    kit::CarController* car;
    kit::CarCamera* carCam;
    kit::ThirdPersonCamera* tpc;
    engine::GameObject* player;
    explicit CameraScene(std::function<void(engine::Scene&)> extra = {})
        : KitScene(
              [extra](engine::Scene& s)
              {
                  kit_test::PlayerCar(s);
                  engine::GameObject* cam = s.createObject("Main Camera");
                  cam->setTag("MainCamera");
                  cam->addComponent<render::Camera>();
                  cam->addComponent<kit::CarCamera>();
                  cam->addComponent<kit::ThirdPersonCamera>()->setEnabled(false);
                  engine::GameObject* p = s.createObject("Player");
                  // Ten metres to the side of the car, so the car is not between the player and
                  // its camera.
                  p->transform().setPosition({10.0f, 0.0f, 0.0f});
                  if (extra) extra(s);
              })
    {
        // Lookups have to wait until the base constructor has built the scene. Calling front() on
        // an empty list would be undefined, so the builder above must have added the component.
        car = engine::FindObjectOfType<kit::CarController>();
        carCam = engine::FindObjectOfType<kit::CarCamera>();
        tpc = scene().findObjectsOfType<kit::ThirdPersonCamera>(true).front();
        player = engine::Find("Player");
        carCam->setTarget(&car->gameObject());
    }
    engine::Vector3 eye() const { return carCam->transform().position(); }
    // In the car's frame z points forward and y up, so a camera behind the car has a negative z
    // whatever the car's heading.
    engine::Vector3 inCarFrame(engine::Vector3 p) const { return car->transform().inverseTransformPoint(p); }
};

TEST(CarCamera, ViewIndexCyclesThroughTheExtraViewsAndBack)
{
    CameraScene t;
    ASSERT_EQ(t.carCam->extraViewCount(), 3);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i)
    {
        t.carCam->nextView();
        seen.push_back(t.carCam->viewIndex);
    }
    // Three extra views plus view 0 make a cycle of four, so the fourth step returns to 0.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
}

TEST(CarCamera, EachViewSitsWhereItShouldAndLooksAtTheRoadAhead)
{
    CameraScene t;
    // Accepted ranges for one view. A negative minBack allows the camera to sit in front of the
    // car's origin, as view 1 does, and the out-of-range index 7 is held to the same ranges as
    // view 0.
    struct Expect
    {
        int view;
        float minBack, maxBack, minUp, maxUp;
    };
    // distances behind the car (negative z in its frame) and heights above it
    for (const Expect& e : {Expect{0, 5.0f, 7.0f, 1.5f, 3.0f}, Expect{1, -1.5f, 0.0f, 0.9f, 1.5f},
                            Expect{2, 10.0f, 12.5f, 3.5f, 5.0f}, Expect{3, 0.0f, 6.0f, 20.0f, 26.0f},
                            Expect{7, 5.0f, 7.0f, 1.5f, 3.0f}})
    {
        t.carCam->viewIndex = e.view;
        t.app->frames(2);
        const engine::Vector3 local = t.inCarFrame(t.eye());
        SCOPED_TRACE("view " + std::to_string(e.view));
        EXPECT_GE(-local.z, e.minBack);
        EXPECT_LE(-local.z, e.maxBack);
        EXPECT_GE(local.y, e.minUp);
        EXPECT_LE(local.y, e.maxUp);
        const engine::Vector3 look = t.carCam->transform().forward();
        // A dot product above 0.5 means within 60 degrees of the car's heading. View 3 looks down
        // from over 20 m, so it gets an allowance of 1 and need merely exceed -0.5.
        EXPECT_GT(glm::dot(look, t.car->transform().forward()) + (e.view == 3 ? 1.0f : 0.0f), 0.5f)
            << "faces the way the car goes";
    }
}

TEST(CarCamera, AWallBehindTheCarPullsTheChaseViewIn)
{
    CameraScene t(
        [](engine::Scene& s) {
            // Centred at z -3.5 and 0.4 m thick, so its near face is at -3.3. The chase view
            // normally sits 5 to 7 m back, which would be beyond it.
            kit_test::Block(s, "Wall", {0.0f, 3.0f, -3.5f}, {12.0f, 6.0f, 0.4f});
        });
    t.app->frames(2);
    const engine::Vector3 local = t.inCarFrame(t.eye());
    EXPECT_GT(local.z, -3.3f) << "in front of the wall at z -3.3";
}

TEST(CarCamera, ChaseViewSwingsBehindTheCarAfterATurn)
{
    CameraScene t;
    // The car reads these through the pointers in GameLink, so setting a field is like holding the
    // pedal until it is set back.
    t.pedals.accelFwd = 1.0f;
    t.pedals.steerAmount = 1.0f;
    t.seconds(4.0f);
    t.pedals.steerAmount = 0.0f;
    // Three seconds of straight driving give the camera time to settle behind the new heading
    // before it is measured.
    t.seconds(3.0f);
    const engine::Vector3 local = t.inCarFrame(t.eye());
    EXPECT_LT(local.z, -4.0f);
    EXPECT_LT(std::fabs(local.x), 1.5f);
}

TEST(ThirdPersonCamera, OrbitAnglesPlaceTheCameraAroundTheTarget)
{
    CameraScene t;
    t.carCam->setEnabled(false);
    t.tpc->setEnabled(true);
    t.tpc->setTarget(t.player);
    for (float h : {0.0f, 90.0f, 200.0f})
    {
        t.tpc->setOrbit(h, 15.0f);
        // Puts the camera at its orbit without easing, so the previous angle in the loop leaves no
        // trace.
        t.tpc->snap();
        t.app->frames(1);
        // The orbit's centre is above the player's feet, so distance is measured from there and
        // not from the object's origin.
        const engine::Vector3 pivot =
            t.player->transform().position() + engine::Vector3(0, t.tpc->pivotHeight, 0);
        const engine::Vector3 off = t.tpc->transform().position() - pivot;
        SCOPED_TRACE("h " + std::to_string(h));
        EXPECT_NEAR(engine::Magnitude(off), t.tpc->distance, 0.05f);
        const engine::Vector3 f = t.tpc->transform().forward();
        // Heading is measured from z toward x, matching yaw, and wrapped into 0 to 360 to compare
        // with h.
        EXPECT_NEAR(engine::Repeat(std::atan2(f.x, f.z) * engine::kRad2Deg, 360.0f), h, 0.5f);
        // At a pitch of 15 degrees the forward vector's y is about -0.26, which leaves a little
        // room under the limit.
        EXPECT_LT(f.y, -0.2f) << "looks down at the player";
    }
    // The horizontal angle wraps, so -90 becomes 270, while the vertical one is clamped to its
    // maximum.
    t.tpc->setOrbit(-90.0f, 200.0f);
    EXPECT_FLOAT_EQ(t.tpc->horizontalAngle, 270.0f);
    EXPECT_FLOAT_EQ(t.tpc->verticalAngle, t.tpc->maxVertical);
}

TEST(ThirdPersonCamera, DragOnTheFreeScreenTurnsItAndDragOnAControlDoesNot)
{
    CameraScene t(
        [](engine::Scene& s)
        {
            engine::GameObject* hud = ui::CreateCanvas(s, "HUD");
            ui::CreateButton(*hud, "Jump", "jump", {1, 0}, {-40, 40}, {300, 300});
        });
    t.carCam->setEnabled(false);
    t.tpc->setEnabled(true);
    t.tpc->setTarget(t.player);
    t.tpc->setOrbit(0.0f, 15.0f);
    t.app->frames(1);
    // a drag in the middle of the screen
    ui::Input::injectTouch(5, ui::TouchPhase::Began, {900.0f, 500.0f});
    // A frame after each injected phase lets the camera see press, move and release as separate
    // events.
    t.app->frames(1);
    ui::Input::injectTouch(5, ui::TouchPhase::Moved, {1100.0f, 500.0f});
    t.app->frames(1);
    ui::Input::injectTouch(5, ui::TouchPhase::Ended, {1100.0f, 500.0f});
    t.app->frames(1);
    const float turned = t.tpc->horizontalAngle;
    // The finger moved 200 pixels, and the turn is that share of a 1920-pixel width times the
    // degrees per screen.
    EXPECT_NEAR(turned, 200.0f * t.tpc->dragDegreesPerScreen / 1920.0f, 1.0f);
    // a drag that starts on the jump button
    ui::Input::injectTouch(6, ui::TouchPhase::Began, {1780.0f, 140.0f});
    t.app->frames(1);
    // Leaves the button for free screen. The touch still belongs to the control it began on, so
    // the camera must not pick it up halfway.
    ui::Input::injectTouch(6, ui::TouchPhase::Moved, {1500.0f, 300.0f});
    t.app->frames(1);
    ui::Input::injectTouch(6, ui::TouchPhase::Ended, {1500.0f, 300.0f});
    t.app->frames(1);
    EXPECT_FLOAT_EQ(t.tpc->horizontalAngle, turned);
}

TEST(ThirdPersonCamera, StaysOnThePlayersSideOfAWall)
{
    CameraScene t(
        [](engine::Scene& s) {
            // Centred at z -2 and 0.3 m thick, so the face toward the player is at -1.85.
            kit_test::Block(s, "Wall", {10.0f, 2.0f, -2.0f}, {8.0f, 4.0f, 0.3f});
        });
    t.carCam->setEnabled(false);
    t.tpc->setEnabled(true);
    t.tpc->setTarget(t.player);
    t.tpc->setOrbit(0.0f, 10.0f); // the camera wants to be 4 m behind: inside and past the wall
    t.app->frames(2);
    EXPECT_GT(t.tpc->transform().position().z, -1.85f);
}

} // namespace

// A roof over the player, as the station canopy is over a jump, and a low ceiling the pivot itself
// would rise through: the camera stays under them at every pitch while the player stands or jumps.
TEST(ThirdPersonCamera, StaysUnderARoofAtEveryPitch)
{
    CameraScene t(
        [](engine::Scene& s)
        {
            kit_test::Block(s, "Roof", {10.0f, 3.6f, 0.0f}, {12.0f, 0.25f, 12.0f});
            kit_test::Block(s, "Ceiling", {40.0f, 2.5f, 0.0f}, {12.0f, 0.25f, 12.0f});
        });
    t.carCam->setEnabled(false);
    t.tpc->setEnabled(true);
    t.tpc->setTarget(t.player);
    // Each underside is the block's centre height minus half its 0.25 m thickness: 3.475 m and
    // 2.375 m.
    for (const auto& [x, underside] : {std::pair{10.0f, 3.6f - 0.125f}, std::pair{40.0f, 2.5f - 0.125f}})
        for (const float feet : {0.0f, 0.6f, 1.0f}) // standing, and twice in the air
            for (const float pitch : {-20.0f, 15.0f, 45.0f, 75.0f})
            {
                t.player->transform().setPosition({x, feet, 0.0f});
                // A 4 m arm at 75 degrees alone rises about 3.9 m, so without the check for what
                // lies above, the camera would pass through both slabs.
                t.tpc->setOrbit(30.0f, pitch);
                // Starts each combination at its own place, so easing from the last one can't keep
                // the camera low by chance.
                t.tpc->snap();
                t.app->frames(2);
                EXPECT_LT(t.tpc->transform().position().y, underside)
                    << "under " << underside << " m, feet at " << feet << " m, pitch " << pitch;
            }
}
