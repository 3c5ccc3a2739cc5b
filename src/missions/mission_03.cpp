#include "missions/mission_03.h"

#include "missions/mission_ui_controller.h"

using engine::Vector3;

namespace
{
const Vector3 kGate{1088.37f, 20.29f, 1102.5f};    // just inside the yard gate
const Vector3 kTarasTalking{88.6f, 20.3f, 99.52f}; // Taras by the gate (in the mission's frame)
const Vector3 kTarasSpot{84.9f, 20.3f, 97.5f};     // his place in the yard
constexpr float kSweepYaw = -50.0f;
} // namespace

void mission_03::MissionStart()
{
    if (!ManTaras) ManTaras = Part("ManTaras");
    for (auto [field, name] : {std::pair{&ManVlad, "ManVlad"}, std::pair{&ManBandit_1, "ManBandit_1"},
                               std::pair{&ManBandit_2, "ManBandit_2"}, std::pair{&ManBandit_3, "ManBandit_3"},
                               std::pair{&CarBandit, "CarBandit"}})
        if (!*field) *field = Part(name);
    SetCamera(180.0f, kCameraPitch);
    StartCharacterCutscene("Cut_scene_05M_mission_01", "Cut_scene_05W_mission_01");
    Fade();
    EnableCheckRound(0);
    if (mission_ui_controller* d = Display()) d->ShowMissionPanel();
    ChangeTextMission(0);
    Show(ManTaras, true);
    for (const GameObjectRef* o : {&ManVlad, &ManBandit_1, &ManBandit_2, &ManBandit_3, &CarBandit})
        Show(*o, false);
    PlacePlayer(kGate, 180.0f);
    PlaceLocal(ManTaras, kTarasTalking, 0.0f);
    SetBool(ManTaras, "Talking03", true);
}

void mission_03::AfterTalk()
{
    // the player's talk pose is left as it is, and Taras does not go back to sweeping
    SetBool(ManTaras, "Talking03", false);
    PlaceLocal(ManTaras, kTarasSpot, kSweepYaw);
    EnableCheckRound(1);
    if (mission_ui_controller* d = Display()) d->ShowMissionPanel();
    ChangeTextMission(1);
}
