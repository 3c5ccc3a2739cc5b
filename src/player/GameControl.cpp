/*
 * Turns control presses into shared input values and into timed movements of the car's parts. The
 * pedal, steering and jump operations only store values, while the get-in and open/close
 * operations set flags and timers that Update works off frame by frame. Two routines measure the
 * distance from camera to car: the near one decides whether the open/close button may show, the
 * far one starts a close-all. A part's open flag changes only when its movement time is over,
 * because until then the flag tells which way to turn or which parts to close.
 */
#include "player/GameControl.h"

#include "player/Car_noexit_collider_controll.h"
#include "state/SavedKeys.h"
#include "state/Shared.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/kit/CarCamera.h"
#include "platform/kit/TrafficManager.h"
#include "platform/ui/Text.h"

#include <limits>

// ---- operations ------------------------------------------------------------------------------

void GameControl::VehicleAccelForward(float amount)
{
    accelFwd = amount;
}

void GameControl::VehicleAccelBack(float amount)
{
    accelBack = amount;
}

void GameControl::VehicleSteer(float amount)
{
    steerAmount = amount;
}

void GameControl::VehicleHandBrake(bool HBrakeing)
{
    brake = HBrakeing;
}

void GameControl::VehicleShift(bool Shifting)
{
    shift = Shifting;
}

void GameControl::Jumping()
{
    // Jumping has no release call as the pedals do; within this class only Awake lowers the flag.
    jump = true;
}

void GameControl::GetInVehicle()
{
    // Both requests share this timer, so getting out is also refused for 3 s after getting in.
    // Comparing with exactly 0 works because MoveTowards in Update stops on its target.
    if (drivingTimer != 0.0f) return;
    driving = true;
    drivingTimer = kLockOut;
    // Each drive begins with getting out allowed, whatever an earlier zone contact left in the
    // flag; a zone entered later takes it away again.
    Car_noexit_collider_controll::outcat_possible = true;
    // CloseAll turns parts at 80 degrees per second, so 3 s covers 240 degrees, well over the 70
    // at most between an open and a closed pose.
    close_all_elements_timer = 3.0f;
    close_all_elements = true;
    shared::UIGame_promt::prompt_stopactive = true;
}

void GameControl::GetOutVehicle()
{
    if (drivingTimer != 0.0f) return;
    driving = false;
    drivingTimer = kLockOut;
    Car_noexit_collider_controll::outcat_possible = true;
}

// Steps through the main view and the extra ones, then wraps. With extraViews 2 the index runs 0,
// 1, 2, 0; with none it stays at 0.
int GameControl::NextViewIndex(int index, int extraViews)
{
    const int next = index + 1;
    return extraViews < next ? 0 : next;
}

void GameControl::CameraSwitch()
{
    kit::CarCamera* cam = vehicleCamera.get();
    if (!cam) return;
    cam->viewIndex = NextViewIndex(cam->viewIndex, cam->extraViewCount());
}

void GameControl::Open_Car_Elements()
{
    // This only starts the movement; PartMovement carries it out and takes the direction from the
    // part's open flag. Here openclose, set by ButtonDisplay while the button is up, just picks
    // the sound.
    open_element_timer = kPartMoveTime;
    open_element = true;
    audio::AudioSource* sound = (openclose ? openDoor : closeDoor).get();
    if (sound) sound->play();
}

// ---- helpers ---------------------------------------------------------------------------------

std::string GameControl::OpenButtonLabel(int zone, bool partOpen, bool russian)
{
    switch (zone)
    {
    case 1:
        return russian ? (partOpen ? "закрыть багажник" : "открыть багажник")
                       : (partOpen ? "close boot" : "open boot");
    case 2:
        return russian ? (partOpen ? "закрыть капот" : "открыть капот")
                       : (partOpen ? "close bonnet" : "open bonnet");
    case 3:
    case 4:
    case 5:
        return russian ? (partOpen ? "закрыть дверь" : "открыть дверь")
                       : (partOpen ? "close door" : "open door");
    default:
        return "";
    }
}

// The garage saves "language" the moment it changes and on a first start, so the saved key is
// always the garage's language_nomber; reading it keeps the bridge free of the garage.
bool GameControl::russian() const
{
    return engine::PlayerPrefs::GetFloat(keys::language) == 1.0f;
}

bool GameControl::partOpen(int part) const
{
    switch (part)
    {
    case 1:
        return baggageOpen;
    case 2:
        return bonnetOpen;
    case 3:
        return FRDoorOpen;
    case 4:
        return BRDoorOpen;
    case 5:
        return BLDoorOpen;
    default:
        return false;
    }
}

void GameControl::setPartOpen(int part, bool open)
{
    switch (part)
    {
    case 1:
        baggageOpen = open;
        break;
    case 2:
        bonnetOpen = open;
        break;
    case 3:
        FRDoorOpen = open;
        break;
    case 4:
        BRDoorOpen = open;
        break;
    case 5:
        BLDoorOpen = open;
        break;
    default:
        break;
    }
}

GameControl::GameObjectRef GameControl::partObject(int part) const
{
    // The order must match the part numbers used by partOpen, setPartOpen, triggerObject and
    // OpenPose, since one number indexes them all.
    const GameObjectRef parts[5] = {car_baggage, car_bonnet, car_FR_door, car_BR_door, car_BL_door};
    return part >= 1 && part <= 5 ? parts[part - 1] : GameObjectRef{};
}

GameControl::GameObjectRef GameControl::triggerObject(int part) const
{
    const GameObjectRef zones[5] = {open_baggage_trigger, open_bonnet_trigger, open_FR_door_trigger,
                                    open_BR_door_trigger, open_BL_door_trigger};
    return part >= 1 && part <= 5 ? zones[part - 1] : GameObjectRef{};
}

// The boot swings 70 degrees from closed (-90 to -160), the bonnet 60 and each door 70. A number
// outside 1..5 gives the closed pose.
engine::Vector3 GameControl::OpenPose(int part)
{
    static const engine::Vector3 poses[5] = {
        {-160, 0, 0}, {-30, 0, 0}, {-90, -70, 0}, {-90, -70, 0}, {-90, 70, 0}};
    return part >= 1 && part <= 5 ? poses[part - 1] : ClosedPose();
}

engine::Vector3 GameControl::ClosedPose()
{
    return {-90, 0, 0};
}

void GameControl::Show(const GameObjectRef& o, bool shown)
{
    // Callers run this every frame, so setActive is called only when the state really changes; an
    // empty reference is skipped.
    if (engine::GameObject* g = o.get(); g && g->activeSelf() != shown) g->setActive(shown);
}

// Turns a part by at most speed times the frame time and stops at the pose, so further calls after
// arrival change nothing. At 100 degrees per second a 0.02 s frame moves it 2 degrees.
void GameControl::TurnTowards(int part, const engine::Vector3& euler, float speed)
{
    engine::GameObject* o = partObject(part).get();
    if (!o) return;
    engine::Transform& t = o->transform();
    t.setLocalRotation(
        engine::RotateTowards(t.localRotation(), engine::Euler(euler), speed * engine::Time::deltaTime()));
}

float GameControl::CameraToCar() const
{
    const engine::GameObject* cam = main_game_camera.get();
    const engine::GameObject* car = main_game_car.get();
    // Infinity fails the near check and passes the far one, so without a camera or car the button
    // stays hidden and open parts are closed.
    if (!cam || !car) return std::numeric_limits<float>::infinity();
    return engine::Distance(cam->transform().position(), car->transform().position());
}

// ---- lifecycle -------------------------------------------------------------------------------

void GameControl::Awake()
{
    manager = this;
    // The town always starts with the player on foot beside the car, so a drive or a pedal held
    // when the last town was left does not carry over into this one.
    driving = false;
    accelFwd = accelBack = steerAmount = 0.0f;
    shift = brake = jump = false;

    Expose("VehicleAccelForward", &GameControl::VehicleAccelForward);
    Expose("VehicleAccelBack", &GameControl::VehicleAccelBack);
    Expose("VehicleSteer", &GameControl::VehicleSteer);
    Expose("VehicleHandBrake", &GameControl::VehicleHandBrake);
    Expose("VehicleShift", &GameControl::VehicleShift);
    Expose("Jumping", &GameControl::Jumping);
    Expose("GetInVehicle", &GameControl::GetInVehicle);
    Expose("GetOutVehicle", &GameControl::GetOutVehicle);
    Expose("CameraSwitch", &GameControl::CameraSwitch);
    Expose("Open_Car_Elements", &GameControl::Open_Car_Elements);
    // Start launches both routines by these names, so the strings must agree and the registration
    // must come first.
    RegisterRoutine("Check_camera_and_car_distance", &GameControl::Check_camera_and_car_distance);
    RegisterRoutine("Check_camera_and_car_distance2", &GameControl::Check_camera_and_car_distance2);
}

void GameControl::Start()
{
    if (kit::TrafficManager* tm = kit::TrafficManager::instance()) vehicleCamera = tm->carCamera;
    opencar_trigger_control = 0;
    // The get-in button carries its label from the first frame, not only once the first camera
    // check has found the car near.
    if (button_incar_text) button_incar_text->text = russian() ? "за руль" : "drive";
    StartRoutine("Check_camera_and_car_distance");
    StartRoutine("Check_camera_and_car_distance2");
}

void GameControl::Update()
{
    drivingTimer = engine::MoveTowards(drivingTimer, 0.0f, engine::Time::deltaTime());
    // ButtonDisplay may show the button, and CloseAll and PartMovement hide it again during a
    // movement, so they have to run after it.
    if (active_open_elements && !driving)
        ButtonDisplay();
    else
        Show(button_open_carElements, false);
    if (close_all_elements) CloseAll();
    if (open_element) PartMovement();
}

void GameControl::OnDestroy()
{
    // Another instance may have taken over manager in its own Awake; only the current holder may
    // clear it.
    if (manager.get() == this) manager = nullptr;
}

void GameControl::ButtonDisplay()
{
    if (button_incar_text) button_incar_text->text = russian() ? "за руль" : "drive";
    const int zone = opencar_trigger_control;
    // At the handle neither the open/close button nor any part's zone is offered.
    if (zone == 6)
    {
        Show(button_open_carElements, false);
        for (int part = 1; part <= 5; ++part)
            Show(triggerObject(part), false);
    }
    else if (zone == 0)
    {
        Show(button_open_carElements, false);
        // With no zone active all five are switched on, so that any of them can be reached next.
        for (int part = 1; part <= 5; ++part)
            Show(triggerObject(part), true);
        if (openbut_text) openbut_text->text.clear();
    }
    else if (zone >= 1 && zone <= 5 && !open_element)
    {
        Show(button_open_carElements, true);
        for (int part = 1; part <= 5; ++part)
            Show(triggerObject(part), part == zone);
        const bool open = partOpen(zone);
        // The label and the sound of the next press both follow from the flag: a closed part
        // offers "open" and sets openclose to true.
        openclose = !open;
        if (openbut_text) openbut_text->text = OpenButtonLabel(zone, open, russian());
    }
}

void GameControl::CloseAll()
{
    Show(button_open_carElements, false);
    close_all_elements_timer -= engine::Time::deltaTime();
    for (int part = 1; part <= 5; ++part)
        if (partOpen(part)) TurnTowards(part, ClosedPose(), kCloseAllSpeed);
    // The flags are cleared only at the end because the loop above uses them to find the parts to
    // turn; clearing them sooner would stop the parts halfway.
    if (close_all_elements_timer <= 0.0f)
    {
        close_all_elements = false;
        for (int part = 1; part <= 5; ++part)
            setPartOpen(part, false);
    }
}

void GameControl::PartMovement()
{
    Show(button_open_carElements, false);
    open_element_timer -= engine::Time::deltaTime();
    const int zone = opencar_trigger_control;
    if (zone >= 1 && zone <= 5)
    {
        // Remembered because the zone may go back to 0 before the time runs out; the flag flipped
        // at the end is then still that of the part that moved.
        current_trigger = zone;
        if (!partOpen(zone))
            TurnTowards(zone, OpenPose(zone), kOpeningSpeed);
        else
            TurnTowards(zone, ClosedPose(), kClosingSpeed);
    }
    // The 2 s leave room to spare: 70 degrees take 0.7 s to open at 100 degrees per second and
    // 0.28 s to close at 250. Flipping the flag any earlier would turn the part back.
    if (open_element_timer <= 0.0f)
    {
        // The button comes back only where it may show at all: never in the car, during a
        // close-all, or with the camera away from the car.
        Show(button_open_carElements, active_open_elements && !driving && !close_all_elements);
        setPartOpen(current_trigger, !partOpen(current_trigger));
        open_element = false;
    }
}

engine::Routine GameControl::Check_camera_and_car_distance()
{
    for (;;)
    {
        co_await engine::WaitSeconds(kNearCheckEvery);
        // The wait comes first, so active_open_elements keeps its initial value for the first 2.5
        // s. A distance of exactly 15 counts as near.
        active_open_elements = CameraToCar() <= kNearCar;
    }
}

engine::Routine GameControl::Check_camera_and_car_distance2()
{
    for (;;)
    {
        co_await engine::WaitSeconds(kFarCheckEvery);
        // Between 15 and 70 the button is hidden but open parts stay open. Beyond 70 the close-all
        // is started again at every check, which turns nothing once no part is flagged open.
        if (CameraToCar() > kFarFromCar)
        {
            close_all_elements_timer = 2.0f;
            close_all_elements = true;
        }
    }
}
