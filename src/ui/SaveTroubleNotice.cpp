/*
 * Update asks the preference store for a trouble notice until it gets one, then builds the message
 * and times it. Two fields hold the progress: no canvas means waiting, a canvas with a
 * non-negative shownFor_ means showing, and a canvas with -1 means finished.
 */
#include "ui/SaveTroubleNotice.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/Factory.h"
#include "state/SavedKeys.h"

const char* SaveTroubleNotice::Text(bool russian)
{
    return russian ? "Прогресс сейчас не сохраняется — игра продолжит попытки"
                   : "Progress can't be saved right now — the game keeps trying";
}

void SaveTroubleNotice::AddTo(engine::Scene& scene)
{
    scene.createObject("SaveTroubleNotice")->addComponent<SaveTroubleNotice>();
}

void SaveTroubleNotice::Update()
{
    // The canvas is tested first, so a component that has shown its line no longer takes notices
    // from the store.
    if (!canvas_ && engine::PrefStore::Global().takeTroubleNotice())
    {
        // the saved language when there is one, else the device's
        const std::string device = engine::Device::Language();
        // A saved language decides alone: 1 gives Russian, another value English, whatever the
        // device says.
        const bool russian = engine::PlayerPrefs::HasKey(keys::language)
                                 ? engine::PlayerPrefs::GetFloat(keys::language) == 1.0f
                                 : device == "ru" || device == "be" || device == "ro" || device == "uk";
        canvas_ = ui::CreateCanvas(scene(), "SaveTroubleCanvas", 100);
        ui::CreatePanel(*canvas_, "save_trouble_panel", {0.5f, 1.0f}, {0.0f, -24.0f}, {1500.0f, 96.0f},
                        ui::theme::kPanel, 24.0f);
        ui::CreateText(*canvas_, "text_save_trouble", Text(russian), {0.5f, 1.0f}, {0.0f, -24.0f},
                       {1460.0f, 96.0f}, 40.0f, ui::Align::MiddleCenter, ui::theme::kGold);
        shownFor_ = 0.0f;
        engine::Debug::Log(std::string("on screen: ") + Text(russian));
    }
    if (canvas_ && shownFor_ >= 0.0f)
    {
        // Unscaled time keeps the six seconds independent of the game's time scale.
        shownFor_ += engine::Time::unscaledDeltaTime();
        if (shownFor_ >= kShownSeconds)
        {
            // The canvas is hidden but the pointer kept, which blocks a second showing; -1 stops
            // the count.
            canvas_->setActive(false);
            shownFor_ = -1.0f;
        }
    }
}
