#include "missions/Mission_controller.h"

#include "missions/CutsceneManager.h"
#include "missions/mission_ui_controller.h"
#include "state/SavedKeys.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Prefs.h"
#include "platform/kit/ThirdPersonCamera.h"

#include <string>

// The process-wide values of Mission_controller are defined and registered with the others in
// state/Shared.cpp.

using engine::PlayerPrefs;

namespace
{
mission_ui_controller* Display(const engine::Ref<engine::GameObject>& holder)
{
    engine::GameObject* o = holder.get();
    return o ? o->getComponent<mission_ui_controller>() : nullptr;
}

// The hinged doors take "Set_humans_s": whether a person walking into them pushes them open.
void SetHumansPush(const engine::Ref<engine::GameObject>& door, bool on)
{
    engine::GameObject* o = door.get();
    if (!o) return;
    for (const auto& c : o->components())
        if (c->HasOperation("Set_humans_s")) c->Call("Set_humans_s", on ? "true" : "false");
}
} // namespace

void Mission_controller::Awake()
{
    RegisterRoutine("StopPlayerCompleteMissionCJ_animation",
                    &Mission_controller::StopPlayerCompleteMissionCJ_animation);
    Expose("Start_mission", &Mission_controller::Start_mission);
    Expose("NomberMissionEnd", &Mission_controller::NomberMissionEnd);
    Expose("End_cutscene", &Mission_controller::End_cutscene);
    Expose("End_mission", &Mission_controller::End_mission);
    Expose("End_mission_failed", &Mission_controller::End_mission_failed);
    Expose("On_mission_active", &Mission_controller::On_mission_active);
    Expose("Off_mission_active", &Mission_controller::Off_mission_active);
}

void Mission_controller::Start()
{
    if (engine::GameObject* cam = MainCamera.get())
        if (auto* third = cam->getComponent<kit::ThirdPersonCamera>()) Player = third->target();

    intro_mission = !PlayerPrefs::HasKey(keys::intro_mission);
    // The run before was left during a story mission. The prompt display has started up before
    // this (the town wires it first), so the request is not cleared by its start-up.
    if (PlayerPrefs::HasKey(keys::gameout_prevmission_save))
    {
        shared::UIGame_promt::Raise(kUnfinishedMissionPrompt);
        PlayerPrefs::DeleteKey(keys::gameout_prevmission_save);
    }
    ShowStoryOpenings(!intro_mission);
    Off_mission_active();

    sex_charact = PlayerPrefs::GetInt(keys::sexual_character, 0);
    if (PlayerPrefs::HasKey(keys::missioncounter) && PlayerPrefs::HasKey(keys::intro_mission))
    {
        mission_counter = PlayerPrefs::GetInt(keys::missioncounter);
        last_mission_complete = PlayerPrefs::GetInt(keys::last_mission_number, 0);
    }
    else
    {
        // a new game, or the intro was left unfinished: it plays again from its first cutscene
        mission_counter = 0;
        PlayerPrefs::SetInt(keys::missioncounter, 0);
        PlayerPrefs::DeleteKey(keys::train_intro);
        if (sex_charact == 1)
            StartCutscene("Cut_scene_01M");
        else if (sex_charact == 2)
            StartCutscene("Cut_scene_01W");
    }
    end_cutscene = false;
}

void Mission_controller::ShowStoryOpenings(bool introFinished)
{
    if (engine::GameObject* zones = promt_triggers.get(); zones && zones->activeSelf() != introFinished)
        zones->setActive(introFinished);
    SetHumansPush(first_garage_door_1, introFinished);
    SetHumansPush(first_garage_door_2, introFinished);
}

void Mission_controller::CallOn(const GameObjectRef& holder, const char* operation)
{
    engine::GameObject* o = holder.get();
    if (!o) return;
    for (const auto& c : o->components())
        if (c->HasOperation(operation))
        {
            c->Call(operation);
            return;
        }
}

void Mission_controller::StartCutscene(const std::string& key)
{
    ::CutsceneManager* cutscenes = shared::CutsceneManager::Instance.get();
    if (!cutscenes || !cutscenes->Call("StartCutscene", key))
        engine::Debug::LogError("Катсцены c ключом \"" + key + "\" нету в cutsceneDataBase");
}

void Mission_controller::SetPlayerBool(const char* parameter, bool value)
{
    if (engine::GameObject* player = Player.get())
        if (auto* animator = player->getComponent<anim::Animator>()) animator->SetBool(parameter, value);
}

void Mission_controller::On_mission_active()
{
    MissionActive = true;
    if (mission_ui_controller* d = Display(MissionUI))
    {
        d->active_mission = true;
        d->ShowMissionMainPanel();
    }
    CallOn(Houses_controller, "Check_purchased_houses");
}

void Mission_controller::Off_mission_active()
{
    MissionActive = false;
    if (mission_ui_controller* d = Display(MissionUI))
    {
        d->active_mission = false;
        d->HideMissionMainPanel();
    }
    CallOn(Houses_controller, "Check_purchased_houses");
    StartRoutine("StopPlayerCompleteMissionCJ_animation");
    PlayerPrefs::DeleteKey(keys::gameout_prevmission_save);
}

engine::Routine Mission_controller::StopPlayerCompleteMissionCJ_animation()
{
    co_await engine::WaitSeconds{kCompletePoseSeconds};
    SetPlayerBool("MissionCompleteCJ", false);
}

bool Mission_controller::HasMission(int mission_nomber) const
{
    return mission_nomber >= 0 && mission_nomber < static_cast<int>(Missions.size()) &&
           static_cast<bool>(Missions[static_cast<size_t>(mission_nomber)]);
}

bool Mission_controller::CanStartFromZone(int mission_nomber) const
{
    return !intro_mission && !MissionActive && HasMission(mission_nomber);
}

void Mission_controller::Start_mission(int mission_nomber)
{
    // a number the town has no mission for starts nothing: the story would otherwise sit in a
    // mission that can never end
    if (!HasMission(mission_nomber))
    {
        engine::Debug::LogError("Mission_controller: the town has no mission " +
                                std::to_string(mission_nomber));
        return;
    }
    On_mission_active();
    this_mission_end = false;
    // A mission already running is not looked at: its object stays beside the new one, and the
    // controller follows the new one from here on.
    current_mission = scene().instantiate(Missions[static_cast<size_t>(mission_nomber)],
                                          transform().position(), transform().rotation(), &transform());
    if (!intro_mission) PlayerPrefs::SetInt(keys::gameout_prevmission_save, 1);
    engine::Debug::Log("Mission_controller: mission " + std::to_string(mission_nomber) + " started");
}

void Mission_controller::SetMissionRewards(int setmoney, int setdiamond)
{
    current_mission_money_rewards = setmoney;
    current_mission_diamond_rewards = setdiamond;
}

void Mission_controller::NomberMissionEnd(int end_miss_nomb)
{
    this_mission_end_nomber = end_miss_nomb;
    this_mission_end = true;
}

void Mission_controller::End_cutscene()
{
    if (mission_counter == 0) // the first intro cutscene is over: the second one follows
    {
        mission_counter = 1;
        PlayerPrefs::SetInt(keys::missioncounter, 1);
        if (sex_charact == 1)
            StartCutscene("Cut_scene_02M");
        else if (sex_charact == 2)
            StartCutscene("Cut_scene_02W");
        return;
    }
    if (mission_counter == 1) // the second one is over: the intro mission begins
    {
        mission_counter = 2;
        PlayerPrefs::SetInt(keys::missioncounter, 2);
        Start_mission(0);
    }
    if (this_mission_end)
    {
        End_mission(this_mission_end_nomber);
        this_mission_end = false;
    }
    end_cutscene = true;
}

void Mission_controller::DestroyCurrentMission()
{
    if (engine::GameObject* mission = current_mission.get()) scene().destroy(mission);
    current_mission = GameObjectRef();
}

void Mission_controller::End_mission(int mission_n)
{
    mission_ui_controller* d = Display(MissionUI);
    if (d) d->ShowCompleteMission(current_mission_money_rewards, current_mission_diamond_rewards);
    SetPlayerBool("MissionCompleteCJ", true);
    if (d) d->MissionComplete_Sound();
    DestroyCurrentMission();
    if (mission_counter <= 2) // the intro mission: the town opens up
    {
        intro_mission = false;
        PlayerPrefs::SetInt(keys::intro_mission, 1);
        mission_counter = kIntroFinished;
        PlayerPrefs::SetInt(keys::missioncounter, kIntroFinished);
        ShowStoryOpenings(true);
    }
    if (mission_n <= kLastRecordedMission)
    {
        last_mission_complete = mission_n;
        PlayerPrefs::SetInt(keys::last_mission_number, mission_n);
    }
    Off_mission_active();
    engine::Debug::Log("Mission_controller: mission " + std::to_string(mission_n) + " complete");
}

void Mission_controller::End_mission_failed()
{
    DestroyCurrentMission();
    MissionActive = false;
    if (mission_ui_controller* d = Display(MissionUI))
    {
        d->active_mission = false;
        d->HideMissionMainPanel();
    }
    CallOn(Houses_controller, "Check_purchased_houses");
    engine::SetActive(UI_death_panel, false);
    SetPlayerBool("Death", false);
    if (PlayerPrefs::HasKey(keys::missioncounter) && PlayerPrefs::HasKey(keys::intro_mission))
    {
        mission_counter = PlayerPrefs::GetInt(keys::missioncounter);
        last_mission_complete = PlayerPrefs::GetInt(keys::last_mission_number, 0);
        CallOn(GameController, "Rebirth_player");
    }
    else
    {
        engine::Debug::Log("Mission_controller: the player died during the intro, the story starts over");
        engine::Application::LoadScene(kStoryResetScene);
    }
    end_cutscene = true;
}
