#include "missions/CutsceneManager.h"

#include "missions/CutsceneTimeline.h"
#include "missions/Mission_controller.h"
#include "missions/mission_ui_controller.h"
#include "state/SavedKeys.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/joystick/Joystick.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"

#include <algorithm>

// The process-wide values of CutsceneManager are defined and registered with the others in state/Shared.cpp.

namespace
{
void SetCanvas(const engine::Ref<engine::GameObject>& ui, bool on)
{
    if (!ui) return;
    if (auto* canvas = ui->getComponent<ui::Canvas>()) canvas->setEnabled(on);
}

mission_ui_controller* Display(const engine::Ref<engine::GameObject>& holder)
{
    return holder ? holder->getComponent<mission_ui_controller>() : nullptr;
}
} // namespace

void CutsceneManager::Awake()
{
    Instance = this;
    BuildDataBase();
    engine::SetActive(blackout_image, false);
    engine::SetActive(skip_hint, false);
    for (auto& [key, object] : cutsceneDataBase)
        engine::SetActive(object, false);

    Expose("StartCutscene", &CutsceneManager::StartCutscene);
    Expose("EndCutsceneBlackOutDisplay", &CutsceneManager::EndCutsceneBlackOutDisplay);
    Expose("Death_event", &CutsceneManager::Death_event);
    Expose("EndCutscene", &CutsceneManager::EndCutscene);
}

void CutsceneManager::BuildDataBase()
{
    cutsceneDataBase.clear();
    for (const CutsceneStruct& c : cutscenes)
    {
        if (cutsceneDataBase.count(c.cutsceneKey))
        {
            // a repeated key ends the list here: the later cutscenes are missing, and the log says why
            engine::Debug::LogError("cutscenes: the key \"" + c.cutsceneKey +
                                    "\" is listed twice; the cutscenes after it are not in cutsceneDataBase");
            break;
        }
        cutsceneDataBase.emplace(c.cutsceneKey, c.cutsceneObject);
    }
}

void CutsceneManager::Paint(float alpha)
{
    if (!blackout_image) return;
    if (auto* img = blackout_image->getComponent<ui::Image>()) img->color = {0.0f, 0.0f, 0.0f, alpha};
}

void CutsceneManager::StartCutscene(std::string cutsceneKey)
{
    const auto it = cutsceneDataBase.find(cutsceneKey);
    if (it == cutsceneDataBase.end())
    {
        engine::Debug::LogError("Катсцены c ключом \"" + cutsceneKey + "\" нету в cutsceneDataBase");
        return;
    }
    engine::GameObject* object = it->second.get();
    // the one playing is not started again
    if (activeCutscene && activeCutscene.get() == object) return;

    activeCutscene = object;
    for (auto& [key, other] : cutsceneDataBase)
        engine::SetActive(other, false);
    engine::SetActive(it->second, true);
    SetCanvas(GameUI, false);

    blackout_timer = 0.0f;
    blackout_a = 1.0f;
    Paint(1.0f);
    engine::SetActive(blackout_image, true);
    BlackInDisplay_action = true;

    if (mission_ui_controller* display = Display(MissionsUIController)) display->HideMissionMainPanel();

    if (JoystickMovement)
    {
        // let go first, so the character stops instead of walking on through the cutscene
        if (auto* stick = JoystickMovement->getComponentInChildren<joystick::Joystick>(true))
            stick->release();
        JoystickMovement->setActive(false);
    }
    Mission_controller::end_cutscene = false;

    skip_timer = 0.0f;
    skip_armed_ = false;
    engine::SetActive(skip_hint, false);
}

void CutsceneManager::EndCutsceneBlackOutDisplay()
{
    blackout_timer = 0.0f;
    blackout_a = 0.0f;
    Paint(0.0f);
    engine::SetActive(blackout_image, true);
    BlackOutDisplay_action = true;
}

void CutsceneManager::Death_event()
{
    PlayerDeath = true;
}

void CutsceneManager::CallMissionController(const char* operation)
{
    if (engine::GameObject* holder = MissionController.get())
        for (const auto& c : holder->components())
            if (c->HasOperation(operation))
            {
                c->Call(operation);
                return;
            }
    engine::Debug::LogWarning(std::string("cutscenes: no mission controller answers ") + operation +
                              "; the story goes on without it");
}

void CutsceneManager::EndCutscene()
{
    if (activeCutscene)
    {
        engine::SetActive(activeCutscene, false);
        activeCutscene = nullptr;
    }
    SetCanvas(GameUI, true);
    engine::SetActive(skip_hint, false);
    // the joystick comes back before the mission controller hears of the end: when that starts the
    // next cutscene at once (the second intro cutscene after the first), the next one hides it
    // again, and the player cannot walk about while it plays
    engine::SetActive(JoystickMovement, true);
    if (PlayerDeath)
    {
        PlayerDeath = false; // cleared first: the failure handling may start the next cutscene
        CallMissionController("End_mission_failed");
    }
    else
    {
        CallMissionController("End_cutscene");
        if (mission_ui_controller* display = Display(MissionsUIController))
            display->ShowMissionMainPanel_fromGarage();
    }
}

void CutsceneManager::Update()
{
    const float dt = engine::Time::deltaTime();
    if (BlackInDisplay_action)
    {
        engine::SetActive(blackout_image, true);
        blackout_timer += dt;
        if (blackout_timer > kHold)
        {
            Paint(blackout_a);
            blackout_a = std::clamp(blackout_a - kFadeInRate * dt, 0.0f, 1.0f);
        }
        if (blackout_a <= 0.0f)
        {
            engine::SetActive(blackout_image, false);
            BlackInDisplay_action = false;
        }
    }
    if (BlackOutDisplay_action)
    {
        engine::SetActive(blackout_image, true);
        blackout_timer += dt;
        if (blackout_timer > kHold)
        {
            Paint(blackout_a);
            blackout_a = std::clamp(blackout_a + kFadeOutRate * dt, 0.0f, 1.0f);
        }
        if (blackout_a >= 1.0f)
        {
            engine::SetActive(blackout_image, false);
            BlackOutDisplay_action = false; // cleared before: EndCutscene may start the next cutscene's fade
            EndCutscene();
        }
    }
    UpdateSkip(dt);
}

void CutsceneManager::UpdateSkip(float dt)
{
    const bool held = ui::Input::touchCount() > 0 || ui::Input::isKeyDown(ui::Key::Space);
    if (!activeCutscene || BlackOutDisplay_action)
    {
        skip_timer = 0.0f;
        engine::SetActive(skip_hint, false);
        return;
    }
    // a finger that was already down when the cutscene began (the one on the joystick) skips
    // nothing: it has to be lifted and put down again
    if (!held)
    {
        skip_armed_ = true;
        skip_timer = 0.0f;
        engine::SetActive(skip_hint, false);
        return;
    }
    if (!skip_armed_) return;
    skip_timer += dt;
    if (skip_hint)
    {
        if (!skip_hint->activeSelf())
        {
            const bool russian = engine::PlayerPrefs::GetFloat(keys::language, 0.0f) == 1.0f;
            if (auto* label = skip_hint->getComponentInChildren<ui::Text>(true))
                label->text = russian ? "Удерживайте, чтобы пропустить" : "Hold to skip";
            skip_hint->setActive(true);
        }
        if (engine::GameObject* bar = skip_hint->findDescendant("Skip_bar"))
            bar->transform().setLocalScale({std::min(1.0f, skip_timer / kSkipHold), 1.0f, 1.0f});
    }
    if (skip_timer >= kSkipHold)
    {
        skip_timer = 0.0f;
        skip_armed_ = false;
        engine::SetActive(skip_hint, false);
        // a death scene skipped before it has said so still ends in the rebirth
        if (auto* timeline = activeCutscene->getComponent<CutsceneTimeline>()) timeline->ReportTheRest(*this);
        EndCutsceneBlackOutDisplay(); // from here on exactly as if the cutscene had come to its end
    }
}
