#include "missions/mission_02.h"

#include "missions/Mission_controller.h"
#include "missions/mission_ui_controller.h"

using engine::Vector3;

namespace
{
const Vector3 kHomeStart{1459.9f, 4.5f, 474.9f}; // at home by the phone
const Vector3 kYard{1084.8f, 20.5f, 1100.6f};    // in Taras's yard, facing him
const Vector3 kTarasSpot{84.9f, 20.3f, 97.5f};   // his place in the yard (in the mission's frame)
const Vector3 kHill{1349.8f, 25.2f, 906.4f};     // the view hill: the closing and the end point
constexpr float kHillYaw = 25.0f;
constexpr float kSweepYaw = -50.0f; // Taras sweeping, turned away from the gate
} // namespace

void mission_02::FindParts()
{
    for (auto [field, name] : {std::pair{&ManTaras, "ManTaras"}, std::pair{&ManTarasMetla, "ManTarasMetla"},
                               std::pair{&ManMail, "ManMail"}})
        if (!*field) *field = Part(name);
}

void mission_02::MissionStart()
{
    FindParts();
    SetCamera(180.0f, kCameraPitch);
    StartCharacterCutscene("Cut_scene_05M_mission_01", "Cut_scene_05W_mission_01");
    Fade();
    EnableCheckRound(0);
    if (mission_ui_controller* d = Display()) d->ShowMissionPanel();
    ChangeTextMission(0);
    Show(ManTaras, true);
    Show(ManTarasMetla, false);
    Show(ManMail, false);
    PlacePlayer(kHomeStart, 180.0f);
    PlaceLocal(ManTaras, kTarasSpot, kSweepYaw);
    SetBool(ManTaras, "Washing", true);
    Show(ManTarasMetla, true);
}

void mission_02::MissionTrigger(int trigger_value)
{
    if (trigger_value == 1) // in the yard: Taras stops sweeping to talk
    {
        StartCharacterCutscene("Cut_scene_06M_mission_01", "Cut_scene_06W_mission_01");
        Mission_controller::end_cutscene = false;
        waiting_to_end_cutscene = true;
        current_nomber_trigger = 1;
        Fade();
        SetCamera(180.0f, kCameraPitch);
        PlacePlayer(kYard, 180.0f);
        PlaceLocal(ManTaras, kTarasSpot, 0.0f);
        SetBool(ManTaras, "Washing", false);
        if (Sweeps()) Show(ManTarasMetla, false);
        SetBool(Player, "Talk01", true);
        SetBool(ManTaras, "Talking03", true);
    }
    else if (trigger_value == 2) // the last errand done: the view from the hill (Cyrillic Em before W)
    {
        Closing("Cut_scene_07МW_mission_01Complete");
        PlacePlayer(kHill, kHillYaw);
        SetCamera(kHillYaw, kCameraPitch);
    }
}

void mission_02::Update()
{
    if (!waiting_to_end_cutscene || !Mission_controller::end_cutscene) return;
    if (current_nomber_trigger == 1) AfterTalk();
    Mission_controller::end_cutscene = false;
    waiting_to_end_cutscene = false;
}

void mission_02::AfterTalk()
{
    SetBool(Player, "Talk01", false);
    SetBool(ManTaras, "Talking03", false);
    SetBool(ManTaras, "Washing", true);
    Show(ManTarasMetla, true);
    PlaceLocal(ManTaras, kTarasSpot, kSweepYaw);
    Show(ManMail, true);
    EnableCheckRound(1);
    if (mission_ui_controller* d = Display()) d->ShowMissionPanel();
    ChangeTextMission(1);
}

story_mission::Spot mission_02::EndPoint() const
{
    return {kHill, kHillYaw};
}
