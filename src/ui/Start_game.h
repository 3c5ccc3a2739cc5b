// The start menu: Continue, New game with its warning, the maker's other games, the advice
// panel, the character choice with the camera flights and a dance, the name entry with its
// fading error, and the start of the town. It lives on the object "Start_game" with the menu's
// sound source and the country check.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <string>
#include <vector>

namespace anim
{
class Animator;
}
namespace ui
{
class InputField;
class Text;
} // namespace ui

class Start_game : public engine::Component
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<ui::Text>;

    // Where "Other games" leads: the game's one copy of the maker's store address.
    static constexpr const char* kOtherGamesUrl = "https://kelmirad.app/other-games";
    static constexpr int kNameCharacterLimit = 16; // the name field's limit, in characters
    static constexpr size_t kNameMinCharacters = 3;

    // ---- scene objects, wired by the scene -----------------------------------------------------
    GameObjectRef Main_camera;
    GameObjectRef MainCharacter_man, MainCharacter_woman;
    engine::Ref<anim::Animator> Animator_man, Animator_woman;
    GameObjectRef camera_default_point0, camera_default_point1; // the main menu's drift
    GameObjectRef camera_choosemenu_point;                      // the character choice
    GameObjectRef camera_man_point, camera_woman_point;         // close-ups
    GameObjectRef UI_main_start, UI_warning_save_start, UI_choose_character, UI_choose_character_name;
    GameObjectRef input_error_text;
    engine::Ref<ui::InputField> name_field;
    TextRef text_game_name, text_button_continue, text_button_newgame, text_button_newgame2,
        text_button_othergames, text_advice, text_choose_character, text_error_name, text_header_choose_name,
        text_button_name_select, text_random_name, text_button_male, text_button_female, text_button_back1,
        text_button_back2, text_button_back3, text_new_game_warning, text_warning_save;
    TextRef text_link_failed; // says for a moment that "Other games" could not be opened
    std::vector<std::string> ru_advices, en_advices;
    std::vector<std::string> male_names, female_names;

    // ---- state -------------------------------------------------------------------------------
    bool main_menu = false;
    bool choose_menu = false;
    bool choose_menu_selected = false;
    bool choose_man = false, choose_woman = false;
    bool move_to_human_action = false;  // flying to the chosen character
    bool move_out_human_action = false; // flying back to the choice place
    bool warning_new_game = false;
    std::string player_name;
    bool input_error = false;
    float input_error_timer = 0.0f;
    float input_error_text_a = 0.0f; // the error's opacity
    int link_ticket = 0;             // the "Other games" link being opened, 0 when none
    float link_failed_timer = 0.0f;  // seconds the could-not-open line has still to show
    float cam_move_timer = 0.0f;     // seconds into the 50 s drift
    float language_nomber = 1.0f;    // 1 Russian, 0 English
    int advice_nomber = 0, last_advice_nomber = 0;
    int malename_nomber = 0, last_malename_nomber = 0;
    int femalename_nomber = 0, last_femalename_nomber = 0;
    int sexual_varios = 0; // 1 man, 2 woman
    audio::Clip click_sound;

    // ---- operations (the menu's buttons call them by name) -------------------------------------
    void ButtonContinueGame();
    void ButtonNewGameWarning();
    void ButtonNewGame();
    void ButtonBack03warning();
    void ButtonBack01();
    void ButtonChoose(int sexual); // 1 man, 2 woman
    void ButtonBack02();
    void ButtonRandomName();
    void ButtonStartGame();
    void ButtonNextAdvice();
    void ButtonOtherGames();
    void InputError();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine Animation_choose_man();
    engine::Routine Animation_choose_woman();
    engine::Routine Dance(engine::Ref<anim::Animator> animator);
    void PlayClick();
    void SetTexts();
    void ShowContinueState();
    void RefuseLetters(const std::string& letters); // typed letters the game cannot draw
    void WatchLink(float dt);
    engine::Color continue_plate_{0, 0, 0, 0}; // the Continue plate's own colour, taken at the first refresh
    bool continue_plate_known_ = false;
    void DriftCamera(float dt);
    bool CountryInHomeRegion() const;
    const std::vector<std::string>& Advices() const;
    bool Flying() const { return move_to_human_action || move_out_human_action; }
};
