// The town's scene templates: the player's car, the garage's display car, traffic cars, the two
// buses, the train, the two characters, the pedestrians and their hand props. Each is a function
// that builds an object tree (see engine::Template); the scene builder places them and adds the
// game's own components. The names below are the parts the game's components find by name.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace render
{
class Material;
}

namespace templates
{

using engine::Color;
using engine::Vector3;

// The two shared materials of the player's car: one change repaints or re-tints both the drivable
// car and the garage's display car (the tuning screen works this way).
struct CarPaint
{
    std::shared_ptr<render::Material> body;  // "car_body", the paint
    std::shared_ptr<render::Material> glass; // "car_glass", the windows (black, alpha is the tint)
    static CarPaint Create();                // red paint, light tint
};

// ---- the player's car -----------------------------------------------------------------------
// Tag "Vehicle", facing +z, wheels on the ground at y 0. Carries the kit's CarController.
engine::Template PlayerCarTemplate(CarPaint paint);

inline constexpr const char* kPlayerCarName = "main_game_car";
inline constexpr const char* kWheelColliderNames[4] = {"wheel_FRWheelCollider", "wheel_FLWheelCollider",
                                                       "wheel_BRWheelCollider", "wheel_BLWheelCollider"};
// The movable parts (closed at local Euler (-90, 0, 0)), in the game's order: boot, bonnet,
// front-right, back-right and back-left door.
inline constexpr const char* kMovablePartNames[5] = {"car_baggage", "car_bonnet", "car_FR_door",
                                                     "car_BR_door", "car_BL_door"};
inline constexpr float kClosedPose[3] = {-90.0f, 0.0f, 0.0f};
inline const Vector3 kOpenPoses[5] = {{-160, 0, 0}, {-30, 0, 0}, {-90, -70, 0}, {-90, -70, 0}, {-90, 70, 0}};
// Trigger zones beside those parts (object names) and their tags, same order.
inline constexpr const char* kTriggerNames[5] = {"open_baggage_trigger", "open_bonnet_trigger",
                                                 "open_FR_door_trigger", "open_BR_door_trigger",
                                                 "open_BL_door_trigger"};
inline constexpr const char* kTriggerTags[5] = {"OpenCar_BaggageTrigger", "OpenCar_BonnetTrigger",
                                                "OpenCar_FRDoorTrigger", "OpenCar_BRDoorTrigger",
                                                "OpenCar_BLDoorTrigger"};
inline constexpr const char* kHandleTriggerName = "HandleTrigger";       // tag "HandleTrigger", driver's door
inline constexpr const char* kPlayerSpawnName = "carpoint_player_spawn"; // beside the driver's door
// Wheel models: "game_wheel_0N_XX" for set N = 1..6 and XX = FL, FR, BL, BR; set 1 shows at first.
std::string GameWheelName(int set, const char* corner);
// Spoilers "game_car_spoiler1..3" (low lip, wing, tall wing), all hidden at first.
inline constexpr const char* kGameSpoilerNames[3] = {"game_car_spoiler1", "game_car_spoiler2",
                                                     "game_car_spoiler3"};
inline constexpr const char* kExhaustSmokeName = "normalExhaustGas1"; // hidden until driving
// The nitro's effects, hidden: the flames from both pipes, and the speed streaks along the car.
inline constexpr const char* kNitroEffectNames[2] = {"nitro_effect_1", "nitro_effect_2"};
// Sound sources under "Sounds": the door sounds and the nitro's whoosh (none plays on its own).
inline constexpr const char* kOpenDoorSound = "Sounds/OpenDoor";
inline constexpr const char* kCloseDoorSound = "Sounds/CloseDoor";
inline constexpr const char* kNitroSound = "Sounds/Nitro";

// ---- the garage's display car ---------------------------------------------------------------
// No physics. Its body "garage_car_body" stands at local (-0.076, 0.311, -0.076) (the neutral ride
// height); the wheel groups "garage_group_wheels1..6" (group 1 shown) stay on the floor.
engine::Template GarageCarTemplate(CarPaint paint);
inline constexpr const char* kGarageCarName = "garage_car";
inline constexpr const char* kGarageCarBodyName = "garage_car_body";
inline const Vector3 kGarageBodyNeutral{-0.076f, 0.311f, -0.076f};
std::string GarageWheelGroupName(int set); // "garage_group_wheels1" …
inline constexpr const char* kGarageSpoilerNames[3] = {"garage_car_spoiler1", "garage_car_spoiler2",
                                                       "garage_car_spoiler3"};

// ---- traffic --------------------------------------------------------------------------------
// Five shapes, each painted from the traffic palette by its AIcar_randomcolor (on the hull) as it
// starts. Tag "Vehicle", with the kit's CarController and a TrafficDriver.
enum class TrafficShape
{
    Hatchback,
    Sedan,
    Estate,
    Pickup,
    Van
};
inline constexpr int kTrafficShapeCount = 5;
engine::Template TrafficCarTemplate(TrafficShape shape);
engine::Template TrafficCarTemplate(TrafficShape shape, Color paint); // a fixed paint
std::vector<engine::Template> TrafficCarTemplates();                  // every shape
const std::vector<Color>& TrafficPalette();

// ---- buses ----------------------------------------------------------------------------------
// "Autobus_1" (yellow town bus) and "Autobus_2" (blue-white); each carries a disabled
// TrafficDriver that the story mission switches on.
engine::Template BusTemplate(int number); // 1 or 2

// ---- the train ------------------------------------------------------------------------------
// A locomotive and five carriages along the train's -z from its front near local z +8 to about
// -140; a kinematic body with solid boxes and one trigger volume along the whole length;
// "Sounds/Move" (the running loop) and "Sounds/Braking_starting" (the station clip, silent).
engine::Template TrainTemplate();
inline constexpr const char* kTrainName = "Train";
inline constexpr const char* kTrainMoveSound = "Sounds/Move";
inline constexpr const char* kTrainBrakingSound = "Sounds/Braking_starting";
inline constexpr float kTrainFront = 8.5f;   // local z of the locomotive's nose
inline constexpr float kTrainRear = -139.5f; // local z of the last carriage's tail

// ---- people ---------------------------------------------------------------------------------
// Every person stands at the origin facing +z on the humanoid rig (bones named as the rig names
// them, "RightHand" among them), with an Animator, a Rigidbody that never tips, a capsule, an
// AudioSource and a Ragdoll on the bones from "Hips" down, inert until switched on.
engine::Template ManTemplate();   // the player's man: "main_character_man", tag "Player"
engine::Template WomanTemplate(); // the player's woman: "main_character_woman", tag "Player"
inline constexpr const char* kManName = "main_character_man";
inline constexpr const char* kWomanName = "main_character_woman";

// Pedestrians, tag "Human", with a navigation agent and the pedestrian animator controller.
inline constexpr int kPedestrianLookCount = 10;
engine::Template PedestrianTemplate(int look); // 0 .. kPedestrianLookCount-1
std::vector<engine::Template> PedestrianTemplates();
const char* PedestrianLookName(int look);                  // "student", "pensioner" …
inline constexpr const char* kRagdollRoot = "Hips";        // the ragdoll's bone root (playerRoot)
inline constexpr const char* kRightHandBone = "RightHand"; // where the props go (my_right_hand)

// Hand props and where they sit in the right hand (local position and Euler angles).
engine::Template BottleTemplate();
engine::Template PhoneTemplate();
inline const Vector3 kBottlePosition{0.0f, -0.09f, 0.03f};
inline const Vector3 kBottleRotation{-20.0f, 0.0f, 0.0f};
inline const Vector3 kPhonePosition{0.0f, -0.1f, 0.04f};
inline const Vector3 kPhoneRotation{-60.0f, 0.0f, 0.0f};

} // namespace templates
