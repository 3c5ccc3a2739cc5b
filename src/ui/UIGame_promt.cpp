#include "ui/UIGame_promt.h"

#include "garage/Garage_controller.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"

// The process-wide values of UIGame_promt are defined and registered with the others in state/Shared.cpp.

namespace
{
using Field = std::string UIGame_promt::*;

// Each prompt's Russian title, English title, Russian body and English body, by number.
struct PromptFields
{
    Field ru_name, en_name, ru_content, en_content;
};
constexpr PromptFields kCatalogue[UIGame_promt::kPromptCount] = {
    {&UIGame_promt::prompt_startgame_ru_name, &UIGame_promt::prompt_startgame_en_name,
     &UIGame_promt::prompt_startgame_ru_content, &UIGame_promt::prompt_startgame_en_content},
    {&UIGame_promt::prompt_first_nearcar_ru_name, &UIGame_promt::prompt_first_nearcar_en_name,
     &UIGame_promt::prompt_first_nearcar_ru_content, &UIGame_promt::prompt_first_nearcar_en_content},
    {&UIGame_promt::prompt_sentence_buy_house_ru_name, &UIGame_promt::prompt_sentence_buy_house_en_name,
     &UIGame_promt::prompt_sentence_buy_house_ru_content,
     &UIGame_promt::prompt_sentence_buy_house_en_content},
    {&UIGame_promt::prompt_purchasedhouse_ru_name, &UIGame_promt::prompt_purchasedhouse_en_name,
     &UIGame_promt::prompt_purchasedhouse1_ru_content, &UIGame_promt::prompt_purchasedhouse1_en_content},
    {&UIGame_promt::prompt_purchasedhouse_ru_name, &UIGame_promt::prompt_purchasedhouse_en_name,
     &UIGame_promt::prompt_purchasedhouse2_ru_content, &UIGame_promt::prompt_purchasedhouse2_en_content},
    {&UIGame_promt::prompt_purchasedhouse_ru_name, &UIGame_promt::prompt_purchasedhouse_en_name,
     &UIGame_promt::prompt_purchasedhouse3_ru_content, &UIGame_promt::prompt_purchasedhouse3_en_content},
    {&UIGame_promt::prompt_lostmycar_ru_name, &UIGame_promt::prompt_lostmycar_en_name,
     &UIGame_promt::prompt_lostmycar_ru_content, &UIGame_promt::prompt_lostmycar_en_content},
    {&UIGame_promt::prompt_secretpack_ru_name, &UIGame_promt::prompt_secretpack_en_name,
     &UIGame_promt::prompt_secretpack_ru_content, &UIGame_promt::prompt_secretpack_en_content},
    {&UIGame_promt::prompt_secretpack_half_ru_name, &UIGame_promt::prompt_secretpack_half_en_name,
     &UIGame_promt::prompt_secretpack_half_ru_content, &UIGame_promt::prompt_secretpack_half_en_content},
    {&UIGame_promt::prompt_secretpack_complete_ru_name, &UIGame_promt::prompt_secretpack_complete_en_name,
     &UIGame_promt::prompt_secretpack_complete_ru_content,
     &UIGame_promt::prompt_secretpack_complete_en_content},
    {&UIGame_promt::prompt_death_ru_name, &UIGame_promt::prompt_death_en_name,
     &UIGame_promt::prompt_death_ru_content, &UIGame_promt::prompt_death_en_content},
    {&UIGame_promt::prompt_remission_ru_name, &UIGame_promt::prompt_remission_en_name,
     &UIGame_promt::prompt_remission_ru_content, &UIGame_promt::prompt_remission_en_content},
};
} // namespace

void UIGame_promt::Awake()
{
    RegisterRoutine("promptActiveBegin", &UIGame_promt::promptActiveBegin);
    RegisterRoutine("promptActiveTimeToDestroy", &UIGame_promt::promptActiveTimeToDestroy);
    Expose("ChoosePrompt", &UIGame_promt::ChoosePrompt);
}

void UIGame_promt::Start()
{
    // a request left over from the last scene (or raised before this start-up) is dropped; the
    // mission controller raises its town-start prompt after this
    ShowWindow(false);
    prompt_active = false;
    prompt_visible = false;
    close_window_promt = false;
}

void UIGame_promt::Update()
{
    if (prompt_stopactive)
    {
        StopAllRoutines(); // the opening and every close countdown, the garage's one too
        prompt_visible = false;
        ShowWindow(false);
        prompt_stopactive = false;
    }
    if (!prompt_visible)
    {
        if (prompt_active)
        {
            StartRoutine("promptActiveBegin");
            prompt_visible = true;
            prompt_active = false;
        }
        else
            ShowWindow(false);
    }
    if (close_window_promt)
    {
        StartRoutine("promptActiveTimeToDestroy");
        close_window_promt = false;
    }
}

engine::Routine UIGame_promt::promptActiveBegin()
{
    co_await engine::WaitSeconds{kOpenDelay};
    if (auto* source = gameObject().getComponent<audio::AudioSource>(); source && promptNotification)
        source->playOneShot(promptNotification);
    ShowWindow(true);
    ChoosePrompt(); // the number as it is now, a second after the request was taken
    if (prompt_name_text)
        engine::Debug::Log("prompt " + std::to_string(prompt_nomber) + " shown: " + prompt_name_text->text);
    StartRoutine("promptActiveTimeToDestroy");
}

engine::Routine UIGame_promt::promptActiveTimeToDestroy()
{
    co_await engine::WaitSeconds{kShownFor};
    prompt_visible = false;
    ShowWindow(false);
    // A countdown that ends while a prompt is still in its opening second (the garage's one, for
    // a prompt raised just before it ran out) closes that prompt for good: without this the bell
    // would ring and the window flash up for a single frame before the next frame hid it again.
    StopRoutine("promptActiveBegin");
}

void UIGame_promt::ChoosePrompt()
{
    if (prompt_nomber < 0 || prompt_nomber >= kPromptCount) return; // an unknown number leaves the texts
    const PromptFields& f = kCatalogue[prompt_nomber];
    const bool russian = Russian();
    if (prompt_name_text) prompt_name_text->text = this->*(russian ? f.ru_name : f.en_name);
    if (prompt_content_text) prompt_content_text->text = this->*(russian ? f.ru_content : f.en_content);
}

void UIGame_promt::ShowWindow(bool shown)
{
    if (engine::GameObject* w = prompt_window.get(); w && w->activeSelf() != shown) w->setActive(shown);
}

bool UIGame_promt::Russian() const
{
    engine::GameObject* g = garage_controller.get();
    const Garage_controller* garage = g ? g->getComponent<Garage_controller>() : nullptr;
    return garage && garage->language_nomber == 1.0f; // 0, or any other value, is English
}
