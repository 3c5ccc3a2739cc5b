// The control bridge and the kit as the town wires them: the car at its parking place facing
// east with the point beside its door, the two characters at the start with the saved choice in
// play, every part, zone, sound and button GameControl holds, touch control, and the kit reading
// the bridge's values.
#include "player/Car_noexit_collider_controll.h"
#include "player/GameControl.h"
#include "scenes/templates/Templates.h"

#include "platform/audio/AudioSource.h"
#include "state/SavedKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/kit/CarCamera.h"
#include "platform/kit/CarController.h"
#include "platform/kit/GameLink.h"
#include "platform/kit/GetInHandler.h"
#include "platform/kit/ThirdPersonCamera.h"
#include "platform/kit/TrafficManager.h"
#include "platform/kit/TrafficSpawner.h"
#include "support/WiredTown.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace
{
using engine::GameObject;
using engine::Vector3;

// One saved state to start the town with and the character that must be in play afterwards. The
// test hands the saved value to the town through a callback, then checks that the scene,
// GameControl and the traffic kit all point to the same objects.
struct ChoiceCase
{
    const char* name;
    // -1 is a marker for the test and is not written to the prefs. 0 would be written, yet the
    // check on the other character treats it as no choice too.
    int saved; // "sexual_character"; -1: missing
    const char* inPlay;
};

class TownWiring : public testing::TestWithParam<ChoiceCase>
{
};

TEST_P(TownWiring, PlacesTheCarAndTheCharactersAndHangsTheBridgeOnThem)
{
    const ChoiceCase& c = GetParam();
    testing_support::WiredTown app("bridge-town",
                                   [&c]
                                   {
                                       // For -1 the key stays absent, so the town meets a missing
                                       // key and not a stored -1. The other two rows store 1 and
                                       // 2.
                                       if (c.saved >= 0)
                                           engine::PlayerPrefs::SetInt(keys::sexual_character, c.saved);
                                   });
    engine::Scene& s = app.scene();

    GameObject* car = s.findAny(templates::kPlayerCarName);
    ASSERT_TRUE(car);
    EXPECT_LT(engine::Distance(car->transform().position(), {780.1f, 20.3f, 810.6f}), 0.01f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 90.0f, 0.01f) << "facing +x";
    // As a child of the car, the point beside the door moves and turns with it.
    EXPECT_TRUE(s.findAny("carpoint_player_spawn")->transform().isChildOf(&car->transform()));

    // with no choice saved both stay; with one, the town controller removes the other
    GameObject* inPlay = s.findAny(c.inPlay);
    ASSERT_TRUE(inPlay);
    EXPECT_TRUE(inPlay->activeSelf());
    EXPECT_LT(engine::Distance(inPlay->transform().position(), {648.2f, 22.9f, 1019.7f}), 0.01f);
    EXPECT_NEAR(inPlay->transform().eulerAngles().y, 0.0f, 0.01f) << "facing +z";
    EXPECT_TRUE(inPlay->getComponent<kit::GetInHandler>());
    GameObject* other =
        s.findAny(inPlay->name() == templates::kManName ? templates::kWomanName : templates::kManName);
    // With 1 or 2 saved, a null result is accepted here, because the town controller removes the
    // other character. That is why the next check tests both the pointer and destroyed().
    if (c.saved <= 0) ASSERT_TRUE(other) << "both stay until a character is chosen";
    if (other && !other->destroyed())
    {
        // A character that stays in reserve is switched off but already carries its GetInHandler.
        EXPECT_FALSE(other->activeSelf());
        EXPECT_TRUE(other->getComponent<kit::GetInHandler>());
    }

    kit::TrafficManager* tm = s.findAny("TrafficManager")->getComponent<kit::TrafficManager>();
    // The traffic manager's player and the third-person camera's target must be the same
    // character, the one the saved choice put in play.
    EXPECT_EQ(tm->player.get(), inPlay);
    ASSERT_TRUE(tm->carCamera);
    // Comparing addresses shows that the car camera sits on the Main Camera object itself, beside
    // the third-person camera checked next.
    EXPECT_EQ(&tm->carCamera->gameObject(), s.findAny("Main Camera"));
    EXPECT_EQ(s.findAny("Main Camera")->getComponent<kit::ThirdPersonCamera>()->target(), inPlay);
    auto* spawner = s.findAny("TrafficManager")->getComponent<kit::TrafficSpawner>();
    ASSERT_TRUE(spawner);
    EXPECT_EQ(spawner->carTemplates.size(), static_cast<size_t>(templates::kTrafficShapeCount));

    GameControl* gc = GameControl::manager.get();
    ASSERT_TRUE(gc);
    EXPECT_EQ(gc->controlMode, GameControl::touch);
    EXPECT_EQ(gc->main_game_car.get(), car);
    EXPECT_EQ(gc->main_game_camera.get(), s.findAny("Main Camera"));
    EXPECT_EQ(gc->garage_controller.get(), s.findAny("Garage_controller"));
    // Parts count from 1 but the name and tag tables from 0, so part 5 is compared with entry 4.
    for (int part = 1; part <= 5; ++part)
    {
        ASSERT_TRUE(gc->partObject(part)) << part;
        EXPECT_EQ(gc->partObject(part)->name(), templates::kMovablePartNames[part - 1]);
        EXPECT_TRUE(gc->partObject(part)->transform().isChildOf(&car->transform()));
        ASSERT_TRUE(gc->triggerObject(part)) << part;
        EXPECT_EQ(gc->triggerObject(part)->tag(), templates::kTriggerTags[part - 1]);
    }
    EXPECT_TRUE(gc->openDoor && gc->closeDoor);
    EXPECT_EQ(gc->getInVehicle->name(), "getInVehicle");
    EXPECT_EQ(gc->button_open_carElements->name(), "button_open_carElements");
    EXPECT_EQ(gc->openbut_text->gameObject().name(), "openbut_text");
    EXPECT_EQ(gc->button_incar_text->gameObject().name(), "button_incar_text");
    // findAny also returns switched-off objects, so a control that is hidden on foot still counts
    // as wired.
    for (const char* button :
         {"VehicleAccelForward", "VehicleAccelBack", "VehicleSteer_-1", "VehicleSteer_1", "VehicleHandBrake",
          "VehicleShift", "Jumping", "GetOutVehicle", "CameraSwitch", "Joystick"})
        EXPECT_TRUE(s.findAny(button)) << button;

    // the kit reads the bridge: touch mode, the pedals, the zone and the get-in button
    app.frames(2);
    const kit::GameLink& link = kit::GameLink::current();
    EXPECT_EQ(link.mode(), kit::ControlMode::Touch);
    // A half-pressed pedal shows that the amount itself passes through; a link that carried just
    // on and off would fail here.
    gc->VehicleAccelForward(0.5f);
    EXPECT_FLOAT_EQ(link.accelFwdValue(), 0.5f);
    gc->VehicleAccelForward(0.0f);
    // From here the calls run the other way: the kit reports a zone and the get-in button, and the
    // bridge must take them over.
    link.zone(6);
    EXPECT_EQ(gc->opencar_trigger_control, 6);
    link.getInButton(true);
    EXPECT_TRUE(gc->getInVehicle->activeSelf());
    // No test step has moved a car into a no-exit zone, so the kit's answer and the static flag
    // must both still allow leaving.
    EXPECT_TRUE(link.leavingAllowed()) << "no zone forbids leaving the car yet";
    EXPECT_TRUE(Car_noexit_collider_controll::outcat_possible);
}

// The row's name becomes the end of the test's name, so it must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bridge, TownWiring,
                         testing::Values(ChoiceCase{"NoChoiceYet", -1, templates::kManName},
                                         ChoiceCase{"Man", 1, templates::kManName},
                                         ChoiceCase{"Woman", 2, templates::kWomanName}),
                         [](const auto& info) { return info.param.name; });

} // namespace
