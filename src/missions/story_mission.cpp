#include "missions/story_mission.h"

#include "garage/Garage_controller.h"
#include "missions/CutsceneManager.h"
#include "missions/Mission_controller.h"
#include "missions/mission_ui_controller.h"
#include "state/SavedKeys.h"
#include "state/Shared.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/kit/CarController.h"
#include "platform/kit/GetInHandler.h"
#include "platform/kit/ThirdPersonCamera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

using engine::PlayerPrefs;
using engine::Vector3;

namespace
{
constexpr int kRussian = 1, kEnglish = 0;
constexpr int kLastCheckRound = 98; // EnableCheckRound shows no checkpoint for numbers above
} // namespace

// ---- start and clean-up ---------------------------------------------------------------------------

void story_mission::Awake()
{
    Expose("MissionTrigger", &story_mission::MissionTrigger);
    engine::Scene& s = scene();
    MainCamera = s.findAny("Main Camera");
    MissionController = s.findAny("Mission_controller");
    CutSceneManager = s.findAny("CutsceneManager");
    MissionUI = s.findAny("MissionsUI");
    garage_controller_object = s.findAny("Garage_controller");
    if (engine::GameObject* cam = MainCamera.get())
        if (auto* third = cam->getComponent<kit::ThirdPersonCamera>()) Player = third->target();
    if (mission_ui_controller* d = Display())
    {
        if (engine::GameObject* o = d->MissionName.get())
            mission_name = o->getComponentInChildren<ui::Text>(true);
        if (engine::GameObject* o = d->MissionText.get())
            mission_text = o->getComponentInChildren<ui::Text>(true);
    }
    if (engine::GameObject* p = Player.get())
        if (auto* animator = p->getComponent<anim::Animator>())
            Animator_default = animator->runtimeAnimatorController();
    MissionStart();
}

void story_mission::OnDestroy()
{
    if (scene().tearingDown()) return; // the town is going: nobody is left to put back
    Fade();
    if (mission_ui_controller* d = Display()) d->HideMissionMainPanel();
    // After a death this runs after the rebirth placement (the object goes at the frame's end), so
    // the player ends at the mission's end point rather than by the clinic.
    const Spot end = EndPoint();
    PlacePlayer(end.position, end.yaw);
    SetCamera(end.yaw, kCameraPitch);
    OffActivePlayerAnimator();
    MoreCleanUp();
    engine::Debug::Log("Задание " + Name_ru + " выполнено!");
}

// ---- the shared steps -------------------------------------------------------------------------------

void story_mission::EnableCheckRound(int n)
{
    for (const GameObjectRef& c : CheckRounds)
        Show(c, false);
    if (n >= 0 && n <= kLastCheckRound && n < static_cast<int>(CheckRounds.size()))
        Show(CheckRounds[static_cast<size_t>(n)], true);
}

void story_mission::ChangeTextMission(int t)
{
    language_nomber = PlayerPrefs::GetFloat(keys::language, 0.0f);
    const std::string* name = nullptr;
    const std::vector<std::string>* targets = nullptr;
    if (language_nomber == static_cast<float>(kEnglish))
    {
        name = &Name_en;
        targets = &Mission_targets_en;
    }
    else if (language_nomber == static_cast<float>(kRussian))
    {
        name = &Name_ru;
        targets = &Mission_targets_ru;
    }
    else
        return; // a language the missions have no texts for leaves the panel as it is
    if (ui::Text* n = mission_name.get()) n->text = *name;
    if (ui::Text* task = mission_text.get())
        task->text =
            t >= 0 && t < static_cast<int>(targets->size()) ? (*targets)[static_cast<size_t>(t)] : "";
}

void story_mission::SetPlayerBody(bool on)
{
    engine::GameObject* p = Player.get();
    if (!p) return;
    if (auto* capsule = p->getComponent<physics::CapsuleCollider>()) capsule->setEnabled(on);
    if (auto* body = p->getComponent<physics::Rigidbody>()) body->setUseGravity(on);
}

void story_mission::OnActivePlayerAnimator(int n)
{
    SetPlayerBody(false);
    engine::GameObject* p = Player.get();
    if (!p || n < 0 || n >= static_cast<int>(Animators_different.size())) return;
    if (auto* animator = p->getComponent<anim::Animator>())
        animator->setRuntimeAnimatorController(Animators_different[static_cast<size_t>(n)]);
}

void story_mission::OffActivePlayerAnimator()
{
    SetPlayerBody(true);
    engine::GameObject* p = Player.get();
    if (!p || !Animator_default) return;
    if (auto* animator = p->getComponent<anim::Animator>();
        animator && animator->runtimeAnimatorController() != Animator_default)
        animator->setRuntimeAnimatorController(Animator_default);
}

void story_mission::StartCutscene(const std::string& key)
{
    ::CutsceneManager* cutscenes = shared::CutsceneManager::Instance.get();
    if (engine::GameObject* o = CutSceneManager.get(); !cutscenes && o)
        cutscenes = o->getComponent<::CutsceneManager>();
    if (!cutscenes || !cutscenes->Call("StartCutscene", key))
        engine::Debug::LogError("Катсцены c ключом \"" + key + "\" нету в cutsceneDataBase");
}

void story_mission::StartCharacterCutscene(const std::string& manKey, const std::string& womanKey)
{
    const Mission_controller* c = Controller();
    const int sex = c ? c->sex_charact : 0;
    if (sex == 1)
        StartCutscene(manKey);
    else if (sex == 2)
        StartCutscene(womanKey);
}

void story_mission::Fade()
{
    if (engine::GameObject* g = garage_controller_object.get())
        if (auto* garage = g->getComponent<Garage_controller>()) garage->BlackOutDisplay();
}

void story_mission::SetCamera(float horizontal, float vertical)
{
    if (engine::GameObject* cam = MainCamera.get())
        if (auto* third = cam->getComponent<kit::ThirdPersonCamera>()) third->setOrbit(horizontal, vertical);
}

void story_mission::OutOfTheCar()
{
    // A step that puts the player somewhere else (on the bus, into the house) reached by car would
    // leave the player in the seat, and the car would carry them straight back: they step out first.
    engine::GameObject* p = Player.get();
    auto* handler = p ? p->getComponent<kit::GetInHandler>() : nullptr;
    if (!handler || !handler->seatedIn()) return;
    handler->stepOut();
    shared::GameControl::driving = false;
}

void story_mission::PlacePlayer(const Vector3& position, float yaw)
{
    OutOfTheCar();
    PlaceLocal(Player, position, yaw);
}

void story_mission::TurnPlayer(float yaw)
{
    if (engine::GameObject* p = Player.get()) p->transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
}

void story_mission::PlaceLocal(const GameObjectRef& ref, const Vector3& position, float yaw)
{
    engine::GameObject* o = ref.get();
    if (!o) return;
    o->transform().setLocalPosition(position);
    o->transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
    // a placed body arrives at rest: a fall's speed would carry it through the floor it was put on
    physics::SettleBody(*o);
}

void story_mission::SetBool(const GameObjectRef& ref, const char* parameter, bool value)
{
    if (engine::GameObject* o = ref.get())
        if (auto* animator = o->getComponentInChildren<anim::Animator>(true))
            animator->SetBool(parameter, value);
}

void story_mission::Show(const GameObjectRef& ref, bool shown)
{
    if (engine::GameObject* o = ref.get(); o && o->activeSelf() != shown) o->setActive(shown);
}

void story_mission::Closing(const std::string& cutsceneKey)
{
    StartCutscene(cutsceneKey);
    EnableCheckRound(kAllCheckRoundsOff);
    if (Mission_controller* c = Controller())
    {
        c->SetMissionRewards(Money_rewards, Diamond_rewards);
        c->NomberMissionEnd(Mission_nomber);
    }
}

Mission_controller* story_mission::Controller() const
{
    engine::GameObject* o = MissionController.get();
    return o ? o->getComponent<Mission_controller>() : nullptr;
}

mission_ui_controller* story_mission::Display() const
{
    engine::GameObject* o = MissionUI.get();
    return o ? o->getComponent<mission_ui_controller>() : nullptr;
}

engine::Ref<engine::GameObject> story_mission::Part(const char* name) const
{
    return GameObjectRef(gameObject().findDescendant(name));
}
