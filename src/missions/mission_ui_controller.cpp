#include "missions/mission_ui_controller.h"

#include "garage/Garage_controller.h"
#include "missions/Mission_controller.h"
#include "state/SavedKeys.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

#include <string>

using engine::PlayerPrefs;

namespace
{
void ScaleAcross(const engine::Ref<engine::GameObject>& o, float x)
{
    if (o) o->transform().setLocalScale({x, 1.0f, 1.0f});
}
} // namespace

void mission_ui_controller::Awake()
{
    engine::SetActive(MissionCompletePanel, false);

    Expose("ShowMissionMainPanel", &mission_ui_controller::ShowMissionMainPanel);
    Expose("ShowMissionMainPanel_fromGarage", &mission_ui_controller::ShowMissionMainPanel_fromGarage);
    Expose("HideMissionMainPanel", &mission_ui_controller::HideMissionMainPanel);
    Expose("ShowMissionPanel", &mission_ui_controller::ShowMissionPanel);
    Expose("ShowMissionPanel_promtSound", &mission_ui_controller::ShowMissionPanel_promtSound);
    Expose("HideMissionPanel", &mission_ui_controller::HideMissionPanel);
    Expose("MissionComplete_Sound", &mission_ui_controller::MissionComplete_Sound);
}

void mission_ui_controller::Play(const audio::Clip& clip)
{
    auto* source = gameObject().getComponent<audio::AudioSource>();
    if (!source || !clip) return;
    source->setClip(clip);
    source->play();
}

void mission_ui_controller::ApplyTaskScale()
{
    ScaleAcross(MissionPanel, miss_panel_scale_float);
}

void mission_ui_controller::ApplyMainScale()
{
    ScaleAcross(MissionMainPanel, miss_mainpanel_scale_float);
}

void mission_ui_controller::ShowMissionMainPanel()
{
    if (!Mission_controller::MissionActive) return;
    engine::SetActive(Button_show, false);
    engine::SetActive(Button_hide, true);
    promtBellSound = true;
    hide_panel = false;
    showed_mainpanel = false;
    show_panel = false;
    mainpanel_showtimer = 1.0f;
    // only the number: a task panel folded to a tab stays a tab until a button unfolds it
    miss_panel_scale_float = 1.0f;
    miss_mainpanel_scale_float = 0.0f;
    ApplyMainScale();
    engine::SetActive(MissionMainPanel, true);
    hide_timer = hide_time;
}

void mission_ui_controller::ShowMissionMainPanel_fromGarage()
{
    if (!Mission_controller::MissionActive) return;
    miss_mainpanel_scale_float = 0.0f;
    ApplyMainScale();
    mainpanel_showtimer = 1.0f;
    showed_mainpanel = false;
    engine::SetActive(MissionMainPanel, true);
    hide_timer = hide_time;
}

void mission_ui_controller::HideMissionMainPanel()
{
    engine::SetActive(MissionMainPanel, false);
    hide_timer = hide_time;
}

void mission_ui_controller::ShowMissionPanel()
{
    engine::SetActive(Button_show, false);
    engine::SetActive(Button_hide, false);
    Play(click);
    miss_panel_scale_float = kFoldedScale;
    show_panel = true;
    hide_timer = hide_time;
}

void mission_ui_controller::ShowMissionPanel_promtSound()
{
    engine::SetActive(Button_show, false);
    engine::SetActive(Button_hide, false);
    promtBellSound = true; // rings at the next step once the main panel is open
    miss_panel_scale_float = kFoldedScale;
    show_panel = true;
    hide_timer = hide_time;
}

void mission_ui_controller::HideMissionPanel()
{
    engine::SetActive(Button_show, false);
    engine::SetActive(Button_hide, false);
    Play(click);
    miss_panel_scale_float = 1.0f;
    hide_panel = true;
    hided_panel = true;
    hide_timer = hide_time;
}

void mission_ui_controller::ShowCompleteMission(int money, int diamond)
{
    const float language = PlayerPrefs::GetFloat(keys::language, 0.0f);
    if (MissionCompleteText)
    {
        if (language == 0.0f)
            MissionCompleteText->text = "Mission Complete!";
        else if (language == 1.0f)
            MissionCompleteText->text = "Задание выполнено!";
    }
    if (money > 0)
    {
        engine::SetActive(MissionCompletePanelGiveMoney, true);
        if (MissionCompleteTextGiveMoney) MissionCompleteTextGiveMoney->text = "+ " + std::to_string(money);
        Garage_controller::moneys += money;
        PlayerPrefs::SetInt(keys::moneys_save, Garage_controller::moneys);
    }
    else
        engine::SetActive(MissionCompletePanelGiveMoney, false);
    if (diamond > 0)
    {
        engine::SetActive(MissionCompletePanelGiveDiamond, true);
        if (MissionCompleteTextGiveDiamond)
            MissionCompleteTextGiveDiamond->text = "+ " + std::to_string(diamond);
        Garage_controller::gold_parts += diamond;
        PlayerPrefs::SetInt(keys::goldparts_save, Garage_controller::gold_parts);
    }
    else
        engine::SetActive(MissionCompletePanelGiveDiamond, false);
    PanelMissionCompleteActive = true;
}

void mission_ui_controller::MissionComplete_Sound()
{
    Play(mission_complete);
}

void mission_ui_controller::FixedUpdate()
{
    const float dt = engine::Time::deltaTime();
    if (active_mission)
    {
        // the automatic fold; its countdown is frozen while the panel is folded or folding
        if (!hided_panel && hide_timer > 0.0f)
            hide_timer -= dt;
        else if (hide_timer <= 0.0f)
        {
            hide_panel = true;
            hided_panel = true;
            hide_timer = hide_time;
        }

        // the main panel waits a second before it stretches open
        if (!showed_mainpanel && mainpanel_showtimer > 0.0f)
            mainpanel_showtimer -= dt;
        else if (mainpanel_showtimer <= 0.0f)
        {
            mainpanel_showtimer = 1.0f;
            show_main_panel = true;
            showed_mainpanel = true;
        }

        if (showed_mainpanel && promtBellSound)
        {
            Play(promptNotification);
            engine::Debug::Log("Bell Sound !");
            promtBellSound = false;
        }

        if (hide_panel)
        {
            engine::SetActive(MissionName, false);
            engine::SetActive(MissionText, false);
            if (miss_panel_scale_float > kFoldedScale)
            {
                ApplyTaskScale();
                miss_panel_scale_float =
                    engine::Clamp01(engine::MoveTowards(miss_panel_scale_float, kFoldedScale, 4.0f * dt));
            }
            else
            {
                miss_panel_scale_float = kFoldedScale;
                ApplyTaskScale();
                hide_panel = false;
                engine::SetActive(Button_show, true);
                engine::SetActive(Button_hide, false);
            }
        }

        if (show_panel)
        {
            if (miss_panel_scale_float < 1.0f)
            {
                ApplyTaskScale();
                miss_panel_scale_float =
                    engine::Clamp01(engine::MoveTowards(miss_panel_scale_float, 1.0f, 3.0f * dt));
            }
            else
            {
                engine::SetActive(MissionName, true);
                engine::SetActive(MissionText, true);
                miss_panel_scale_float = 1.0f;
                ApplyTaskScale();
                show_panel = false;
                hided_panel = false;
                engine::SetActive(Button_show, false);
                engine::SetActive(Button_hide, true);
            }
        }

        if (show_main_panel)
        {
            if (miss_mainpanel_scale_float < 1.0f)
            {
                ApplyMainScale();
                miss_mainpanel_scale_float =
                    engine::Clamp01(engine::MoveTowards(miss_mainpanel_scale_float, 1.0f, 6.0f * dt));
            }
            else
            {
                if (MissionMainPanel) MissionMainPanel->transform().setLocalScale({1.0f, 1.0f, 1.0f});
                show_main_panel = false;
            }
        }
    }

    // the completion panel keeps its own clock, also after the mission has ended
    if (PanelMissionCompleteActive)
    {
        engine::SetActive(MissionCompletePanel, true);
        PanelMissionCompleteActive_timer += dt;
        if (PanelMissionCompleteActive_timer > kCompletePanelSeconds)
        {
            PanelMissionCompleteActive_timer = 0.0f;
            engine::SetActive(MissionCompletePanel, false);
            PanelMissionCompleteActive = false;
        }
    }
}
