// The player on foot: the move vector handed to the character, the jump, the zones around the
// car, getting in and out, and the in-car display.
#include "KitFixture.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/engine/Application.h"
#include "platform/joystick/Joystick.h"
#include "platform/kit/CarCamera.h"
#include "platform/kit/CarDisplay.h"
#include "platform/kit/GetInHandler.h"
#include "platform/kit/PlayerInputControl.h"
#include "platform/kit/ThirdPersonCamera.h"
#include "platform/kit/TrafficManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Factory.h"
#include "platform/ui/Input.h"

using kit_test::KitScene;

namespace
{

// The game's locomotion as the kit sees it: it records what it is handed and walks that way.
struct Walker : engine::Component, kit::ICharacterMover
{
    std::vector<engine::Vector3> moves;
    int jumps = 0, steps = 0;
    // The second argument is ignored. jumps counts the calls that carried the flag, so a flag left
    // up for several steps would show as more than one jump.
    void Move(engine::Vector3 move, bool, bool jump) override
    {
        moves.push_back(move);
        ++steps;
        jumps += jump ? 1 : 0;
        // 4 m/s over a physics step of 0.02 s: a move of length 1 shifts the player 0.08 m per
        // call. The position is written directly, without giving the body a velocity.
        transform().setPosition(transform().position() + move * 4.0f * 0.02f);
    }
};

// Makes an object that notices overlap without blocking the way. GetInHandler goes by the tag,
// which it maps to a zone number; here the tag doubles as the object's name.
engine::GameObject* MakeTrigger(engine::Scene& s, const std::string& tag, engine::Vector3 at,
                                engine::Vector3 size)
{
    engine::GameObject* t = s.createObject(tag);
    t->setTag(tag);
    t->transform().setPosition(at);
    auto* box = t->addComponent<physics::BoxCollider>();
    box->setSize(size);
    box->setTrigger(true);
    return t;
}

// Sets up a car at the origin, the player on foot 8 m to its left, and one camera object that
// carries both the car camera and the walking camera. The pointers are looked up once the scene is
// built.
struct PlayerScene : KitScene
{
    engine::GameObject* player;
    Walker* walker;
    kit::GetInHandler* getIn;
    kit::CarController* car;
    kit::CarCamera* carCam;
    kit::ThirdPersonCamera* tpc;

    explicit PlayerScene(std::function<void(engine::Scene&)> extra = {})
        : KitScene(
              [extra](engine::Scene& s)
              {
                  kit::CarSpec spec;
                  spec.handleTrigger = true;
                  spec.engineSound = false;
                  engine::GameObject* c = kit::BuildCar(s, spec);
                  c->transform().setPosition({0.0f, 0.05f, 0.0f});

                  engine::GameObject* cam = s.createObject("Main Camera");
                  cam->setTag("MainCamera");
                  cam->addComponent<render::Camera>();
                  // Both camera components sit on the same object, so one has to be off. The scene
                  // starts on foot, with the walking camera active.
                  cam->addComponent<kit::CarCamera>()->setEnabled(false);
                  auto* third = cam->addComponent<kit::ThirdPersonCamera>();
                  auto* tm = s.createObject("Traffic")->addComponent<kit::TrafficManager>();
                  tm->carCamera = cam->getComponent<kit::CarCamera>();

                  engine::GameObject* p = s.createObject("Player");
                  p->setTag("Player");
                  p->transform().setPosition({-8.0f, 0.02f, 0.2f});
                  auto* capsule = p->addComponent<physics::CapsuleCollider>();
                  // Half of the height 1.8, which puts the capsule's lower end at the object's
                  // origin, so a position in these tests is where the feet are.
                  capsule->setCenter({0, 0.9f, 0});
                  capsule->setHeight(1.8f);
                  capsule->setRadius(0.3f);
                  auto* body = p->addComponent<physics::Rigidbody>();
                  body->setMass(70.0f);
                  body->setFreezeRotation(true);
                  p->addComponent<Walker>();
                  p->addComponent<kit::PlayerInputControl>();
                  p->addComponent<kit::GetInHandler>();
                  third->setTarget(p);
                  tm->player = p;
                  if (extra) extra(s);
              },
              "player")
    {
        player = engine::Find("Player");
        walker = player->getComponent<Walker>();
        getIn = player->getComponent<kit::GetInHandler>();
        car = engine::FindObjectOfType<kit::CarController>();
        // The car camera starts disabled, so the search is told to include inactive components.
        carCam = scene().findObjectsOfType<kit::CarCamera>(true).front();
        tpc = engine::FindObjectOfType<kit::ThirdPersonCamera>();
    }
};

TEST(PlayerInputControl, StickDirectionFollowsTheCameraOncePerStep)
{
    PlayerScene t;
    t.tpc->setOrbit(90.0f, 20.0f); // the camera looks along +x
    t.app->frames(2);
    joystick::Joystick::inject(0.0f, 1.0f);
    const int before = t.walker->steps;
    t.seconds(1.0f);
    // A second has 60 frames but 50 physics steps of 0.02 s, so this count tells a Move per step
    // from a Move per frame.
    EXPECT_EQ(t.walker->steps - before, 50) << "one Move per physics step";
    const engine::Vector3 m = t.walker->moves.back();
    EXPECT_NEAR(m.x, 1.0f, 0.02f) << "stick forward walks where the camera looks";
    // Looking 20 degrees down, the camera's raw forward would have y of -0.34 and x of 0.94. The
    // checks on x and y hold together only if the y part is dropped and the rest scaled back to
    // length 1.
    EXPECT_NEAR(m.y, 0.0f, 1e-4f) << "laid flat, though the camera looks down";
    EXPECT_NEAR(m.z, 0.0f, 0.02f);
    joystick::Joystick::inject(1.0f, 0.0f); // stick right: the camera's right, -z here
    t.app->frames(3);
    EXPECT_NEAR(t.walker->moves.back().z, -1.0f, 0.02f);
    joystick::Joystick::inject(0.0f, 0.0f);
    t.app->frames(3);
    EXPECT_EQ(t.walker->moves.back(), engine::Vector3(0.0f));
}

TEST(PlayerInputControl, TheJumpButtonGivesOneJumpAndIsCleared)
{
    PlayerScene t;
    t.app->frames(2);
    t.pedals.jump = true;
    t.seconds(1.0f);
    EXPECT_EQ(t.walker->jumps, 1);
    EXPECT_FALSE(t.pedals.jump);
    t.pedals.mode = kit::ControlMode::Simple;
    ui::Input::injectKey(ui::Key::Space, true);
    // About 25 physics steps pass with the key down, so the jump must follow the press and not the
    // held state.
    t.seconds(0.5f);
    ui::Input::injectKey(ui::Key::Space, false);
    t.seconds(0.5f);
    EXPECT_EQ(t.walker->jumps, 2) << "Space held half a second is still one jump";
}

TEST(GetInHandler, ZoneTagsAreTheDesignsNumbers)
{
    const std::pair<const char*, int> cases[] = {{"HandleTrigger", 6},
                                                 {"OpenCar_BaggageTrigger", 1},
                                                 {"OpenCar_BonnetTrigger", 2},
                                                 {"OpenCar_FRDoorTrigger", 3},
                                                 {"OpenCar_BRDoorTrigger", 4},
                                                 {"OpenCar_BLDoorTrigger", 5},
                                                 {"sea_zone", 0},
                                                 {"Untagged", 0}};
    for (auto [tag, zone] : cases)
        EXPECT_EQ(kit::GetInHandler::ZoneForTag(tag), zone) << tag;
}

TEST(GetInHandler, PartZonesOnlyWhileNoPartMovesAndLeavingClearsThem)
{
    PlayerScene t(
        [](engine::Scene& s) {
            MakeTrigger(s, "OpenCar_BLDoorTrigger", {-8.0f, 1.0f, 6.0f}, {2, 2, 2});
        });
    t.app->frames(2);
    // -1 is not a zone number, so the 5 and the 0 found later must have been written by the
    // handler.
    t.pedals.zone = -1;
    t.player->transform().setPosition({-8.0f, 0.02f, 6.0f});
    t.seconds(0.2f);
    EXPECT_EQ(t.pedals.zone, 5);
    t.player->transform().setPosition({-8.0f, 0.02f, 12.0f});
    t.seconds(0.2f);
    EXPECT_EQ(t.pedals.zone, 0);
    // With this set, entering the same trigger must leave the -1 in place, where the first visit
    // gave 5.
    t.pedals.partMoving = true;
    t.pedals.zone = -1;
    t.player->transform().setPosition({-8.0f, 0.02f, 6.0f});
    t.seconds(0.2f);
    EXPECT_EQ(t.pedals.zone, -1) << "not taken while a part moves";
}

TEST(GetInHandler, SeaZonePlaysAndStopsTheSea)
{
    PlayerScene t([](engine::Scene& s) { MakeTrigger(s, "sea_zone", {-8.0f, 1.0f, 30.0f}, {6, 2, 6}); });
    auto* sea = t.player->addComponent<audio::AudioSource>();
    sea->setPlayOnAwake(false);
    sea->setClip(audio::Clips::get("sea_waves"));
    sea->setLoop(true);
    t.getIn->seaSound = sea;
    t.app->frames(2);
    EXPECT_FALSE(sea->isPlaying());
    t.player->transform().setPosition({-8.0f, 0.02f, 30.0f});
    t.seconds(0.2f);
    EXPECT_TRUE(sea->isPlaying());
    t.player->transform().setPosition({-8.0f, 0.02f, 50.0f});
    t.seconds(0.2f);
    EXPECT_FALSE(sea->isPlaying());
}

TEST(GetInHandler, SeatsThePlayerAtTheHandleAndTakesThePlayerOutBesideTheCar)
{
    PlayerScene t;
    t.app->frames(2);
    // walk up to the driver's door
    joystick::Joystick::inject(0.0f, 0.0f);
    // With the camera looking along +x, stick forward walks from x = -8 straight at the car. At 4
    // m/s that takes under 2 seconds, well inside the cap of 5.
    t.tpc->setOrbit(90.0f, 15.0f);
    joystick::Joystick::inject(0.0f, 1.0f);
    const float reached = t.until([&] { return t.pedals.zone == 6; }, 5.0f);
    // The stick is let go before the fatal check, because a failing ASSERT leaves the test at once
    // and would skip this reset.
    joystick::Joystick::inject(0.0f, 0.0f);
    ASSERT_LT(reached, 5.0f) << "the handle trigger was reached";
    EXPECT_TRUE(t.pedals.getIn);
    EXPECT_TRUE(t.getIn->atHandle());

    // Setting driving only asks for the seat. GetInHandler acts on it in the frames that follow,
    // and not when the player is away from the handle, as the next test shows.
    t.pedals.driving = true;
    t.app->frames(2);
    EXPECT_EQ(t.getIn->seatedIn(), t.car);
    EXPECT_EQ(t.car->driver(), kit::Driver::Player);
    EXPECT_TRUE(t.carCam->isActiveAndEnabled());
    EXPECT_FALSE(t.tpc->isActiveAndEnabled());
    EXPECT_EQ(t.carCam->target(), &t.car->gameObject());
    EXPECT_FALSE(t.pedals.getIn);
    // A disabled capsule cannot push against the car it rides in, and with the input control off
    // the stick does not walk the seated player.
    EXPECT_FALSE(t.player->getComponent<physics::CapsuleCollider>()->enabled());
    EXPECT_FALSE(t.player->getComponent<kit::PlayerInputControl>()->enabled());

    // drive off: the player rides along
    t.pedals.accelFwd = 1.0f;
    t.seconds(3.0f);
    t.pedals.accelFwd = 0.0f;
    t.pedals.brake = true;
    t.seconds(4.0f);
    EXPECT_GT(t.car->transform().position().z, 10.0f);
    EXPECT_LT(engine::Distance(t.player->transform().position(), t.car->transform().position()), 1.5f);

    t.pedals.driving = false;
    t.pedals.brake = false;
    t.app->frames(2);
    EXPECT_EQ(t.getIn->seatedIn(), nullptr);
    EXPECT_EQ(t.car->driver(), kit::Driver::None);
    EXPECT_FALSE(t.carCam->isActiveAndEnabled());
    EXPECT_TRUE(t.tpc->isActiveAndEnabled());
    EXPECT_TRUE(t.player->getComponent<physics::CapsuleCollider>()->enabled());
    // Measured in the car's own space, because the car has moved and may have turned; there
    // negative x is its left side whichever way it points.
    const engine::Vector3 side = t.car->transform().inverseTransformPoint(t.player->transform().position());
    EXPECT_LT(side.x, -0.9f) << "out on the driver's side";
    EXPECT_LT(std::fabs(side.y), 0.5f) << "on the ground";
    t.seconds(0.5f);
    EXPECT_EQ(t.pedals.zone, 6) << "standing at the handle again";
}

TEST(GetInHandler, DrivingAwayFromTheHandleSeatsNoOne)
{
    PlayerScene t;
    t.app->frames(2);
    // The player is still 8 m from the car, so the request finds no handle to act on.
    t.pedals.driving = true;
    t.app->frames(2);
    EXPECT_EQ(t.getIn->seatedIn(), nullptr);
    EXPECT_EQ(t.car->driver(), kit::Driver::None);
}

TEST(CarDisplay, SpeedLabelAndGetOutControl)
{
    // The fraction is cut off, not rounded: 57.9 shows 57, and -0.2 shows 0 without a minus sign.
    EXPECT_EQ(kit::CarDisplay::SpeedLabel(57.9f, true), "57 км/ч");
    EXPECT_EQ(kit::CarDisplay::SpeedLabel(57.9f, false), "57 km/h");
    EXPECT_EQ(kit::CarDisplay::SpeedLabel(-0.2f, false), "0 km/h");
    struct Case
    {
        float kmh;
        bool allowed, offered;
    };
    // The speed limit is strict: 19.9 still offers the way out and 20.0 does not. A false allowed
    // flag wins even at low speed.
    for (Case c : {Case{0.0f, true, true}, Case{19.9f, true, true}, Case{20.0f, true, false},
                   Case{5.0f, false, false}})
        EXPECT_EQ(kit::CarDisplay::GetOutOffered(c.kmh, c.allowed), c.offered) << c.kmh << " " << c.allowed;
}

TEST(CarDisplay, ShowsTheFollowedCarsSpeedWhileDriving)
{
    PlayerScene t(
        [](engine::Scene& s)
        {
            engine::GameObject* hud = ui::CreateCanvas(s, "HUD");
            auto* d = hud->addComponent<kit::CarDisplay>();
            d->speedText = ui::CreateText(*hud, "Speed", "", {1, 1}, {-40, -40}, {300, 80});
            d->getOutButton =
                &ui::CreateButton(*hud, "GetOut", "out", {1, 0}, {-40, 200}, {200, 100})->gameObject();
        });
    auto* display = engine::FindObjectOfType<kit::CarDisplay>();
    // Camera target and driver are set by hand, because the player stands too far from the handle
    // to be seated.
    t.carCam->setTarget(&t.car->gameObject());
    t.car->setDriver(kit::Driver::Player);
    t.pedals.driving = true;
    t.pedals.language = 1.0f;
    t.pedals.accelFwd = 1.0f;
    t.until([&] { return t.car->speedKmh() > 30.0f; }, 10.0f);
    t.app->frames(1);
    EXPECT_FALSE(display->getOutButton->activeSelf()) << "too fast to get out";
    EXPECT_NE(display->speedText->text.find(" км/ч"), std::string::npos);
    // Compared before more frames run, while the label and the car's speed still belong to the
    // same frame.
    EXPECT_EQ(display->speedText->text, kit::CarDisplay::SpeedLabel(t.car->speedKmh(), true));
    t.pedals.accelFwd = 0.0f;
    t.pedals.brake = true;
    t.until([&] { return t.car->speedKmh() < 1.0f; }, 10.0f);
    t.app->frames(1);
    EXPECT_TRUE(display->getOutButton->activeSelf());
    t.pedals.outcat = false; // a no-exit zone
    t.app->frames(1);
    EXPECT_FALSE(display->getOutButton->activeSelf());
    t.pedals.language = 0.0f;
    t.app->frames(1);
    // The car is below 1 km/h, which the label cuts to 0, and language 0 gives the English unit.
    EXPECT_EQ(display->speedText->text, "0 km/h");
}

} // namespace
