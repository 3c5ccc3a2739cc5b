// The bridge between the on-screen controls, the player character and the car. The touch
// buttons and pedals call its operations; it turns them into the shared input values that the
// kit's car controller and character control read each physics step. It also owns the get-in /
// get-out requests with their 3 s lock-out, the car camera's view switch, and the opening and
// closing of the car's boot, bonnet and three doors with their button, labels and sounds.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "state/Shared.h"

#include <string>

namespace audio
{
class AudioSource;
}
namespace kit
{
class CarCamera;
}
namespace ui
{
class Text;
}

class GameControl : public engine::Component, public shared::GameControl
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<ui::Text>;

    // The process-wide values (manager, the pedals, driving, jump …) come from shared::GameControl.

    enum ControlMode
    {
        simple = 1, // keys of a keyboard
        touch = 2   // on-screen controls
    };

    // Turning speeds of the car's movable parts, degrees per second.
    static constexpr float kOpeningSpeed = 100.0f;
    static constexpr float kClosingSpeed = 250.0f;
    static constexpr float kCloseAllSpeed = 80.0f;
    static constexpr float kLockOut = 3.0f;        // seconds after a get-in or get-out request
    static constexpr float kPartMoveTime = 2.0f;   // seconds of one press of the open/close button
    static constexpr float kNearCar = 15.0f;       // camera to car: the open/close button may show
    static constexpr float kFarFromCar = 70.0f;    // camera to car: everything open closes
    static constexpr float kNearCheckEvery = 2.5f; // seconds between the near checks
    static constexpr float kFarCheckEvery = 8.0f;  // seconds between the far checks

    // ---- scene objects, wired by the scene -----------------------------------------------------
    ControlMode controlMode = simple;      // the scene sets the mode used
    GameObjectRef garage_controller;       // carries Garage_controller; its language picks the texts
    GameObjectRef main_game_car;           // the player's car
    GameObjectRef main_game_camera;        // the main camera
    GameObjectRef getInVehicle;            // the get-in button; the kit shows it at the car's handle
    GameObjectRef button_open_carElements; // the open/close button for the boot, bonnet and doors
    TextRef openbut_text;                  // label of that button
    TextRef button_incar_text;             // label of the get-in button
    GameObjectRef open_baggage_trigger, open_bonnet_trigger, open_FR_door_trigger, open_BR_door_trigger,
        open_BL_door_trigger; // trigger zones at the boot, the bonnet and the three doors
    GameObjectRef car_baggage, car_bonnet, car_FR_door, car_BR_door, car_BL_door; // the movable parts
    engine::Ref<audio::AudioSource> closeDoor, openDoor;

    // ---- state -------------------------------------------------------------------------------
    bool open_element = false;             // a part is moving after a press of the open/close button
    bool close_all_elements = false;       // all open parts are closing
    float close_all_elements_timer = 0.0f; // time left for closing all
    float open_element_timer = 0.0f;       // time left for the part that moves
    int opencar_trigger_control = 0;       // 0 none, 1 boot, 2 bonnet, 3 FR, 4 BR, 5 BL door, 6 handle
    bool bonnetOpen = false, baggageOpen = false, FRDoorOpen = false, BRDoorOpen = false, BLDoorOpen = false;
    int current_trigger = 0;                   // the part (1..5) that the running movement belongs to
    bool openclose = false;                    // the next press opens (true) or closes (false)
    bool active_open_elements = false;         // the camera is within 15 of the car
    engine::Ref<kit::CarCamera> vehicleCamera; // taken from the kit's traffic manager at start
    float drivingTimer = 0.0f;                 // lock-out after a get-in or get-out request

    // ---- operations, bound to the on-screen controls -------------------------------------------
    void VehicleAccelForward(float amount); // accelerator pedal
    void VehicleAccelBack(float amount);    // brake / reverse pedal
    void VehicleSteer(float amount);        // steering
    void VehicleHandBrake(bool HBrakeing);  // hand brake pressed / released
    void VehicleShift(bool Shifting);       // shift pressed / released
    void Jumping();                         // jump button
    void GetInVehicle();                    // get-in button
    void GetOutVehicle();                   // get-out button
    void CameraSwitch();                    // camera button in the car
    void Open_Car_Elements();               // open/close button

    // Helpers of the platform dialect, for the scene builder and tests.
    static int NextViewIndex(int index, int extraViews); // the camera button's step: 0 … extraViews, 0 …
    static std::string OpenButtonLabel(int zone, bool partOpen, bool russian); // "open door" …
    bool russian() const;                        // the game's language is Russian
    bool partOpen(int part) const;               // 1..5: that part's open flag
    GameObjectRef partObject(int part) const;    // 1..5: the movable part
    GameObjectRef triggerObject(int part) const; // 1..5: its trigger zone
    static engine::Vector3 OpenPose(int part);   // 1..5: local Euler angles when open
    static engine::Vector3 ClosedPose();         // (-90, 0, 0)

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine Check_camera_and_car_distance();
    engine::Routine Check_camera_and_car_distance2();
    float CameraToCar() const; // world distance; infinite without a camera or a car
    void ButtonDisplay();
    void CloseAll();
    void PartMovement();
    void setPartOpen(int part, bool open);
    static void Show(const GameObjectRef& o, bool shown);
    void TurnTowards(int part, const engine::Vector3& euler, float speed);
};
