/*
 * Start fills the labels once, then Update pulses the tap line and counts the time. The timeout
 * and the tap both end in BackToMenu, where leaving_ lets one scene load through.
 */
#include "ui/StoryResetScreen.h"

#include "state/SavedKeys.h"
#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

#include <cmath>

void StoryResetScreen::Awake()
{
    Expose("BackToMenu", &StoryResetScreen::BackToMenu);
}

void StoryResetScreen::Start()
{
    // the language as the menu and the town keep it; a missing key follows the phone (not saved
    // here: the start menu writes it)
    if (engine::PlayerPrefs::HasKey(keys::language))
        language_nomber = engine::PlayerPrefs::GetFloat(keys::language);
    else
    {
        const std::string code = engine::Device::Language();
        // The whole chain of comparisons is the condition: "uk" gives 1, "en" gives 0.
        language_nomber = code == "ru" || code == "be" || code == "ro" || code == "uk" ? 1.0f : 0.0f;
    }
    const bool ru = language_nomber == 1.0f;
    if (text_story_reset) text_story_reset->text = ru ? "История начинается заново" : "The story starts over";
    if (text_story_hint)
        text_story_hint->text = ru ? "Вы потеряли сознание, не закончив первое задание. Попробуйте ещё раз!"
                                   : "You passed out before the first mission was done. Give it another go!";
    if (text_tap) text_tap->text = ru ? "Нажмите, чтобы продолжить" : "Tap to continue";
}

void StoryResetScreen::Update()
{
    timer_ += engine::Time::deltaTime();
    // Opacity swings between 0.10 and 1.00, starting at 0.55, about every 2.1 seconds.
    if (text_tap) text_tap->color.a = 0.55f + 0.45f * std::sin(timer_ * 3.0f); // a gentle pulse
    // This stays true on later frames, so BackToMenu must tolerate repeated calls.
    if (timer_ >= kSeconds) BackToMenu();
}

void StoryResetScreen::BackToMenu()
{
    if (leaving_) return;
    leaving_ = true;
    engine::Application::LoadScene(kStartMenuScene);
}
