/*
 * Builds the on-screen controls for walking and for driving and ties them to one GameControl, the
 * bridge. WireDrivingHud makes the bridge first and gives it the car's parts and sounds, then
 * builds the two groups of controls, whose callbacks reach the bridge through a ref tested at each
 * use. From then on DrivingHudSwitch::Update hides or shows the foot controls, words the labels
 * and passes a gamepad's stick to the steering. It reads the shared GameControl::driving and
 * GameControl::manager.
 */
#include "scenes/wiring/DrivingHud.h"

#include "scenes/templates/Templates.h"
#include "scenes/town/TownWiring.h"

#include "player/GameControl.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/joystick/Controls.h"
#include "platform/joystick/Joystick.h"
#include "platform/kit/CarDisplay.h"
#include "platform/ui/Factory.h"
#include "platform/ui/Input.h"

#include <cmath>

namespace wiring
{
namespace
{
using ui::Icon;
using ui::Key;
using ui::PadAxis;
using ui::PadButton;
using ui::Vector2;

// An invisible full-screen parent, so that a whole set of controls can be switched with one call.
// The size given at creation gives way to the parent's once it is stretched.
engine::GameObject* Group(engine::GameObject& parent, const std::string& name)
{
    engine::GameObject* g = ui::CreateRect(parent, name, {0, 0}, {0, 0}, {1920, 1080});
    g->getComponent<ui::RectTransform>()->stretch();
    return g;
}

// Finds the button's "Text" child, renames and styles it. Null when there is none, which a label's
// ref then carries as empty.
ui::Text* Caption(ui::Button* b, const std::string& name)
{
    engine::Transform* t = b->gameObject().transform().find("Text");
    if (!t) return nullptr;
    t->gameObject().setName(name);
    auto* text = t->gameObject().getComponent<ui::Text>();
    text->bold = true;
    text->bestFit = true;
    text->shadow = true;
    return text;
}

// Null when the car has nothing at `path`; unlike Part, it does so without a warning.
engine::Ref<audio::AudioSource> Sound(engine::GameObject& car, const char* path)
{
    engine::Transform* t = car.transform().find(path);
    return t ? t->gameObject().getComponent<audio::AudioSource>() : nullptr;
}

// the parts hang under hinge mounts, anywhere below the car
engine::GameObject* Part(engine::GameObject& car, const char* name)
{
    engine::GameObject* part = car.findDescendant(name);
    if (!part) engine::Debug::LogWarning(std::string("town: the player's car has no '") + name + "'");
    return part;
}
} // namespace

void DrivingHudSwitch::Update()
{
    // Active while driving, or inactive on foot, is the wrong state, so equality means a switch is
    // due. Controls already right are left alone, and those that no longer exist are skipped.
    for (const auto& ref : footControls)
        if (engine::GameObject* f = ref.get(); f && f->activeSelf() == GameControl::driving)
            f->setActive(!GameControl::driving);
    // Without a manager the labels are English.
    const bool russian = GameControl::manager && GameControl::manager->russian();
    for (Label& l : labels)
        if (ui::Text* t = l.text.get())
        {
            // The text is compared first, so it is written only when the language has changed.
            const std::string& want = russian ? l.russian : l.english;
            if (t->text != want) t->text = want;
        }

    // a gamepad's stick steers the car smoothly; the arrows (and the d-pad) take over when held
    const bool arrows = (steerLeft && steerLeft->pressed()) || (steerRight && steerRight->pressed());
    if (GameControl::driving && !arrows && ui::Input::gamepadCount() > 0)
    {
        const float x = ui::Input::gamepadAxis(PadAxis::LeftX);
        const bool active = std::fabs(x) > 0.12f;
        // Past the dead zone of 0.12 the stick steers each frame; on its return a single 0 is sent
        // to straighten the wheels. A stick going 0.4, 0.05, 0.05 sends 0.4, then 0, then nothing,
        // so an idle pad does not overwrite other steering.
        if (active || padSteering_)
        {
            if (GameControl* m = GameControl::manager.get()) m->VehicleSteer(active ? x : 0.0f);
            padSteering_ = active;
        }
    }
}

// Needs the car, the controllers object, the driving HUD and the joystick area in place
// beforehand. Leaves the in-car group in t.carControls for the caller.
bool WireDrivingHud(town::TownParts& t)
{
    engine::Scene& scene = t.scene;
    engine::GameObject* car = t.car;
    engine::GameObject* cam = t.mainCamera;

    // ---- the control bridge --------------------------------------------------------------------
    engine::GameObject* holder = scene.createObject("GameControl", &t.controllers->transform());
    auto* gc = holder->addComponent<GameControl>();
    gc->controlMode = GameControl::touch;
    gc->garage_controller = t.garageController;
    gc->main_game_car = car;
    gc->main_game_camera = cam;
    // These two arrays run in step with templates::kMovablePartNames and kTriggerNames: the same
    // index must mean the same part in all four, so a reordering in one has to be made in the
    // others.
    GameControl::GameObjectRef* parts[5] = {&gc->car_baggage, &gc->car_bonnet, &gc->car_FR_door,
                                            &gc->car_BR_door, &gc->car_BL_door};
    GameControl::GameObjectRef* zones[5] = {&gc->open_baggage_trigger, &gc->open_bonnet_trigger,
                                            &gc->open_FR_door_trigger, &gc->open_BR_door_trigger,
                                            &gc->open_BL_door_trigger};
    for (int i = 0; i < 5; ++i)
    {
        *parts[i] = Part(*car, templates::kMovablePartNames[i]);
        *zones[i] = Part(*car, templates::kTriggerNames[i]);
    }
    gc->openDoor = Sound(*car, templates::kOpenDoorSound);
    gc->closeDoor = Sound(*car, templates::kCloseDoorSound);
    engine::Ref<GameControl> bridge(gc);
    // Wraps an action on the bridge as a button callback. The ref is looked up at each press, so a
    // press after the bridge is gone does nothing.
    auto call = [bridge](auto op)
    {
        return [bridge, op]
        {
            if (GameControl* g = bridge.get()) op(*g);
        };
    };

    engine::GameObject* hud = t.hud.drivingHud;
    auto* hudSwitch = hud->addComponent<DrivingHudSwitch>();

    // ---- on foot ---------------------------------------------------------------------------------
    engine::GameObject* foot = Group(*hud, "Foot_controls");
    joystick::Joystick* stick = joystick::CreateJoystick(*t.hud.joystickArea, "Joystick", {520, 520}, 270);
    // The joystick hangs under its own HUD area and not under `foot`, so it has to be listed
    // separately to vanish while driving.
    hudSwitch->footControls = {foot, &stick->gameObject()};

    // Space and pad A also work the handbrake below, and E, X and Y are shared in the same way.
    // This relies on the foot and car groups not being up together.
    ui::Button* jumpButton =
        joystick::CreateControlButton(*foot, "Jumping", "", Icon::ArrowUp, {1, 0}, {-70, 70}, {210, 210},
                                      {Key::Space, Key::J}, {PadButton::A});
    joystick::SetAction(*jumpButton, "jump");
    jumpButton->onClick.push_back(call([](GameControl& g) { g.Jumping(); }));

    ui::Button* getIn = joystick::CreateControlButton(*foot, "getInVehicle", "drive", Icon::Car, {1, 0},
                                                      {-310, 300}, {330, 130}, {Key::E}, {PadButton::Y});
    joystick::SetAction(*getIn, "get_in");
    getIn->onClick.push_back(call([](GameControl& g) { g.GetInVehicle(); }));
    gc->getInVehicle = &getIn->gameObject();
    gc->button_incar_text = Caption(getIn, "button_incar_text");
    getIn->gameObject().setActive(false); // the kit shows it at the car's handle

    ui::Button* openClose =
        joystick::CreateControlButton(*foot, "button_open_carElements", "open door", Icon::None, {1, 0},
                                      {-310, 80}, {330, 120}, {Key::F}, {PadButton::X});
    joystick::SetAction(*openClose, "open_door");
    openClose->onClick.push_back(call([](GameControl& g) { g.Open_Car_Elements(); }));
    gc->button_open_carElements = &openClose->gameObject();
    gc->openbut_text = Caption(openClose, "openbut_text");
    // Starts hidden like the get-in button; the bridge holds a ref to it for showing it later.
    openClose->gameObject().setActive(false);

    // ---- in the car: the kit's in-car display shows this panel exactly while driving -------------
    engine::GameObject* carControls = Group(*hud, "Car_controls");
    auto* display = hud->addComponent<kit::CarDisplay>();
    display->panel = carControls;

    auto* steerLeft =
        joystick::CreatePedal(*carControls, "VehicleSteer_-1", Icon::ArrowLeft, {0, 0}, {60, 60}, {230, 230},
                              -1.0f, {Key::A, Key::Left}, {PadButton::DpadLeft});
    auto* steerRight =
        joystick::CreatePedal(*carControls, "VehicleSteer_1", Icon::ArrowRight, {0, 0}, {320, 60}, {230, 230},
                              1.0f, {Key::D, Key::Right}, {PadButton::DpadRight});
    joystick::SetAction(*steerLeft, "steer_left");
    // Refs to both pedals, because each one's callback has to read the other as well.
    engine::Ref<joystick::Pedal> left(steerLeft), right(steerRight);
    // The pedal's own value is ignored and the sum of both is sent: left and right held fully give
    // -1 + 1 = 0, and letting go of the left while the right is held gives 1 at once instead of
    // centring the wheels.
    auto steer = [bridge, left, right](float)
    {
        const float amount = (left ? left->amount() : 0.0f) + (right ? right->amount() : 0.0f);
        if (GameControl* g = bridge.get()) g->VehicleSteer(amount);
    };
    joystick::SetAction(*steerRight, "steer_right");
    steerLeft->onChange = steer;
    steerRight->onChange = steer;
    hudSwitch->steerLeft = steerLeft;
    hudSwitch->steerRight = steerRight;

    auto* gas = joystick::CreatePedal(*carControls, "VehicleAccelForward", Icon::Pedal, {1, 0}, {-60, 60},
                                      {200, 320}, 1.0f, {Key::W, Key::Up}, {}, {PadAxis::RightTrigger});
    joystick::SetAction(*gas, "accelerate");
    gas->riseTime = 0.25f; // a thumb on a glass pedal still pulls away smoothly
    gas->onChange = [bridge](float a)
    {
        if (GameControl* g = bridge.get()) g->VehicleAccelForward(a);
    };
    auto* back = joystick::CreatePedal(*carControls, "VehicleAccelBack", Icon::Brake, {1, 0}, {-285, 60},
                                       {200, 230}, -1.0f, {Key::S, Key::Down}, {}, {PadAxis::LeftTrigger});
    joystick::SetAction(*back, "brake");
    back->onChange = [bridge](float a)
    {
        if (GameControl* g = bridge.get()) g->VehicleAccelBack(a);
    };
    auto* hand = joystick::CreatePedal(*carControls, "VehicleHandBrake", Icon::None, {1, 0}, {-510, 60},
                                       {180, 180}, 1.0f, {Key::Space}, {PadButton::A});
    joystick::SetAction(*hand, "handbrake");
    // The bridge takes an on/off brake, so a press of whatever depth above 0 counts as on and the
    // return to 0 as off.
    hand->onChange = [bridge](float a)
    {
        if (GameControl* g = bridge.get()) g->VehicleHandBrake(a > 0.0f);
    };
    ui::CreateText(hand->gameObject(), "Label", "P", {0.5f, 0.5f}, {0, 0}, {180, 180}, 96)->bold = true;
    auto* shiftPedal =
        joystick::CreatePedal(*carControls, "VehicleShift", Icon::ArrowUp, {1, 0}, {-285, 315}, {200, 110},
                              1.0f, {Key::LeftShift, Key::RightShift}, {PadButton::RightShoulder});
    joystick::SetAction(*shiftPedal, "shift");
    shiftPedal->onChange = [bridge](float a)
    {
        if (GameControl* g = bridge.get()) g->VehicleShift(a > 0.0f);
    };

    ui::Button* camera = joystick::CreateControlButton(*carControls, "CameraSwitch", "", Icon::Car, {1, 1},
                                                       {-36, -330}, {110, 110}, {Key::C}, {PadButton::X});
    joystick::SetAction(*camera, "camera");
    camera->onClick.push_back(call([](GameControl& g) { g.CameraSwitch(); }));

    ui::Button* getOut =
        joystick::CreateControlButton(*carControls, "GetOutVehicle", "get out", Icon::None, {1, 1},
                                      {-170, -330}, {260, 110}, {Key::E}, {PadButton::Y});
    // The same action name, key and pad button as getting in, so one control serves both ways.
    joystick::SetAction(*getOut, "get_in");
    getOut->onClick.push_back(call([](GameControl& g) { g.GetOutVehicle(); }));
    display->getOutButton = &getOut->gameObject();
    // The caption keeps its name "Text"; Update words it in the game's language from the next
    // frame on.
    hudSwitch->labels.push_back({Caption(getOut, "Text"), "выйти", "get out"});

    ui::Image* speedPanel = ui::CreatePanel(*carControls, "Speed_panel", {0.5f, 0}, {0, 36}, {340, 110});
    speedPanel->raycastTarget = false;
    ui::Text* speed = ui::CreateText(speedPanel->gameObject(), "Speed_text", "0 km/h", {0.5f, 0.5f}, {0, 0},
                                     {320, 100}, 64);
    speed->bold = true;
    display->speedText = speed;
    // Hidden until the car display shows it. Switched off only after its contents are built and
    // handed over.
    carControls->setActive(false);
    t.carControls = carControls;
    // Car parts that are not found are only warned about by Part, so they do not make the wiring
    // fail.
    return true;
}

} // namespace wiring
