// The in-game prompt window: hints and notices reach the player here, a title and a body under a
// bell. Any part of the game raises prompt N through its process-wide values (shared::UIGame_promt); the display
// takes the request as soon as no prompt is open, rings and opens the window a second later with
// the texts of that number in the game's language, and closes it 10 s after that.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "state/Shared.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

#include <string>

// Its process-wide values (the prompt requests) come from shared::UIGame_promt.
class UIGame_promt : public engine::Component, public shared::UIGame_promt
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<ui::Text>;

    static constexpr float kOpenDelay = 1.0f; // from the request taken to the bell and the window
    static constexpr float kShownFor = 10.0f; // how long a prompt stays
    static constexpr int kPromptCount = 12;   // prompts 0 to 11

    // ---- scene objects, wired by the scene -------------------------------------------------------
    GameObjectRef garage_controller; // carries Garage_controller: language_nomber 1 Russian, else English
    GameObjectRef prompt_window;     // the window, hidden while no prompt is open
    TextRef prompt_name_text;        // the title
    TextRef prompt_content_text;     // the body

    // ---- the prompts' texts, Russian title, English title, Russian body, English body ------------
    std::string prompt_startgame_ru_name, prompt_startgame_en_name, prompt_startgame_ru_content,
        prompt_startgame_en_content; // 0: the first steps, where the car stands
    std::string prompt_first_nearcar_ru_name, prompt_first_nearcar_en_name, prompt_first_nearcar_ru_content,
        prompt_first_nearcar_en_content; // 1: getting in and driving
    std::string prompt_sentence_buy_house_ru_name, prompt_sentence_buy_house_en_name,
        prompt_sentence_buy_house_ru_content, prompt_sentence_buy_house_en_content; // 2: houses for sale
    std::string prompt_lostmycar_ru_name, prompt_lostmycar_en_name, prompt_lostmycar_ru_content,
        prompt_lostmycar_en_content;                                          // 6: the car finder
    std::string prompt_purchasedhouse_ru_name, prompt_purchasedhouse_en_name; // 3, 4 and 5 share the title
    std::string prompt_purchasedhouse1_ru_content, prompt_purchasedhouse1_en_content; // 3
    std::string prompt_purchasedhouse2_ru_content, prompt_purchasedhouse2_en_content; // 4
    std::string prompt_purchasedhouse3_ru_content, prompt_purchasedhouse3_en_content; // 5
    std::string prompt_secretpack_ru_name, prompt_secretpack_en_name, prompt_secretpack_ru_content,
        prompt_secretpack_en_content; // 7: the first secret pack
    std::string prompt_secretpack_half_ru_name, prompt_secretpack_half_en_name,
        prompt_secretpack_half_ru_content, prompt_secretpack_half_en_content; // 8: half of them
    std::string prompt_secretpack_complete_ru_name, prompt_secretpack_complete_en_name,
        prompt_secretpack_complete_ru_content, prompt_secretpack_complete_en_content; // 9: all of them
    std::string prompt_death_ru_name, prompt_death_en_name, prompt_death_ru_content,
        prompt_death_en_content; // 10: back from the clinic, with the fine
    std::string prompt_remission_ru_name, prompt_remission_en_name, prompt_remission_ru_content,
        prompt_remission_en_content; // 11: the unfinished mission

    audio::Clip promptNotification; // the bell, played on this object's own audio source
    bool prompt_visible = false;    // a prompt is being opened or is open

    // ---- operations ------------------------------------------------------------------------------
    void ChoosePrompt(); // the title and body of prompt_nomber in the game's language

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine promptActiveBegin();
    engine::Routine promptActiveTimeToDestroy();
    void ShowWindow(bool shown);
    bool Russian() const;
};
