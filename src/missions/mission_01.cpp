#include "missions/mission_01.h"

#include "missions/mission_ui_controller.h"
#include "state/SavedKeys.h"
#include "state/Shared.h"

#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/kit/TrafficDriver.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

using engine::Vector3;

namespace
{
const Vector3 kStation{648.2f, 22.9f, 1019.7f};  // the platform, where the train left the player
const Vector3 kBusStop{791.1f, 20.5f, 781.9f};   // the car park's stop, where the bus lets the player off
const Vector3 kHomeRoom{1464.2f, 4.41f, 474.1f}; // the home's room, by the window
const Vector3 kEndPoint{1463.5f, 4.41f, 473.3f}; // where the player stands when it is all over
constexpr float kEndYaw = 200.0f;
} // namespace

void mission_01::MissionStart()
{
    RegisterRoutine("Move_autobus2", &mission_01::Move_autobus2);
    if (!Autobus_1) Autobus_1 = Part("Autobus_1");
    if (!Autobus_2) Autobus_2 = Part("Autobus_2");
    // a saved language other than the two leaves the panel's texts; no saved language is English
    if (engine::PlayerPrefs::HasKey(keys::language))
        ChangeTextMission(0);
    else
    {
        if (ui::Text* n = mission_name.get()) n->text = Name_en;
        if (ui::Text* t = mission_text.get())
            t->text = Mission_targets_en.empty() ? "" : Mission_targets_en[0];
    }
    EnableCheckRound(0);
    Show(Autobus_1, true);
    Show(Autobus_2, false);
    SetCamera(0.0f, kCameraPitch);
    PlacePlayer(kStation, 0.0f);
}

void mission_01::Update()
{
    if (showUImissionPanel_after_cutscene && !shared::CutsceneManager::activeCutscene)
    {
        if (mission_ui_controller* d = Display()) d->ShowMissionPanel_promtSound();
        showUImissionPanel_after_cutscene = false;
    }
}

void mission_01::SwitchOnDriver(const GameObjectRef& bus)
{
    if (engine::GameObject* b = bus.get())
        if (auto* driver = b->getComponent<kit::TrafficDriver>()) driver->setEnabled(true);
}

void mission_01::MissionTrigger(int trigger_value)
{
    switch (trigger_value)
    {
    case 1: // at the station's stop: the ride to the car park (the key's letter before W is the Cyrillic Em)
        StartCutscene("Cut_scene_03МW");
        Fade();
        SetCamera(0.0f, kCameraPitch);
        PlacePlayer(kBusStop, 0.0f);
        SwitchOnDriver(Autobus_1);
        Show(Autobus_2, true);
        StartRoutine("Move_autobus2");
        EnableCheckRound(1);
        showUImissionPanel_after_cutscene = true;
        ChangeTextMission(1);
        break;
    case 2: // at the car
        if (engine::GameObject* b = Autobus_2.get()) scene().destroy(b);
        Autobus_2 = GameObjectRef();
        EnableCheckRound(2);
        if (mission_ui_controller* d = Display()) d->ShowMissionPanel_promtSound();
        ChangeTextMission(2);
        break;
    case 3: // at the home's door: in through it
    {
        EnableCheckRound(3);
        Fade();
        OutOfTheCar();
        if (engine::GameObject* in = scene().findAny("In_point_house_0"))
            if (engine::GameObject* p = Player.get())
            {
                p->transform().setPosition(in->transform().position());
                physics::SettleBody(*p);
            }
        SetCamera(90.0f, kCameraPitch);
        TurnPlayer(90.0f);
        if (mission_ui_controller* d = Display()) d->ShowMissionPanel_promtSound();
        ChangeTextMission(3);
        break;
    }
    case 4: // in the room, by the window
        PlacePlayer(kHomeRoom, 180.0f);
        Close();
        break;
    case 5:
        Close();
        break;
    default:
        break;
    }
}

void mission_01::Close()
{
    Closing("Cut_scene_04МW_IntroComplete");
    OnActivePlayerAnimator(0);
}

engine::Routine mission_01::Move_autobus2()
{
    co_await engine::WaitSeconds{kSecondBusWait};
    if (engine::GameObject* b = Autobus_2.get())
    {
        SwitchOnDriver(Autobus_2);
        scene().destroy(b, kSecondBusLife);
    }
    if (engine::GameObject* b = Autobus_1.get()) scene().destroy(b);
    Autobus_1 = GameObjectRef();
}

story_mission::Spot mission_01::EndPoint() const
{
    return {kEndPoint, kEndYaw};
}

void mission_01::MoreCleanUp()
{
    SetBool(Player, "MissionCompleteCJ", true);
}
