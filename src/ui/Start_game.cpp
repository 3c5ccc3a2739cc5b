// The start menu. Before the first frame it picks the language, draws an advice and the two name
// suggestions and sets every label; each frame it greys Continue, turns the two characters to
// face the camera, fades the name error, drifts or flies the camera and shows the panel of the
// current state. The buttons move between the states (main menu, warning, character choice,
// name entry) and finally load the town.
#include "ui/Start_game.h"
#include "state/Game_settings.h"

#include "ads/reclam_init_country_start.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "state/SavedKeys.h"
#include "state/SavedState.h"

#include <algorithm>

using engine::PlayerPrefs;
using engine::Vector3;

namespace
{
constexpr float kContinueOn = 0.783f;  // grey level of Continue with a saved game
constexpr float kContinueOff = 0.145f; // and without one
constexpr float kManHeading = 185.0f;  // the characters turn to face the choice camera
constexpr float kWomanHeading = 155.0f;
constexpr float kDriftHalf = 25.0f; // seconds towards point 1, then as long back to point 0
constexpr float kFlyInSpeed = 1.9f; // units per second
constexpr float kFlyOutSpeed = 3.2f;
constexpr float kArrive = 0.1f; // within this the camera is put on the point
const engine::Color kErrorColour{1.0f, 0.43f, 0.43f, 1.0f};
const engine::Color kPlateOff{0.33f, 0.35f, 0.38f, 1.0f}; // a button plate with nothing behind it
constexpr float kLinkFailedSeconds = 3.0f;                // the could-not-open line stays this long

void SetText(const engine::Ref<ui::Text>& t, const std::string& s)
{
    if (t) t->text = s;
}

// A suggestion that differs from the last one: a fresh draw, and up to three more while it
// repeats the last; -1 when every draw repeated it (a list of one never changes).
int RedrawIndex(int count, int last)
{
    if (count <= 0) return -1;
    int drawn = engine::Random::Range(0, count);
    for (int again = 0; again < 3 && drawn == last; ++again)
        drawn = engine::Random::Range(0, count);
    return drawn == last ? -1 : drawn;
}

// Each Euler angle the short way round: the angles read back in 0..360, and a component lerp
// from 350 to 10 would swing the camera almost a whole turn instead of 20 degrees.
Vector3 LerpAngles(const Vector3& from, const Vector3& to, float t)
{
    t = engine::Clamp01(t);
    return {from.x + engine::DeltaAngle(from.x, to.x) * t, from.y + engine::DeltaAngle(from.y, to.y) * t,
            from.z + engine::DeltaAngle(from.z, to.z) * t};
}

std::string Trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}
} // namespace

void Start_game::Awake()
{
    RegisterRoutine("Animation_choose_man", &Start_game::Animation_choose_man);
    RegisterRoutine("Animation_choose_woman", &Start_game::Animation_choose_woman);

    Expose("ButtonContinueGame", &Start_game::ButtonContinueGame);
    Expose("ButtonNewGameWarning", &Start_game::ButtonNewGameWarning);
    Expose("ButtonNewGame", &Start_game::ButtonNewGame);
    Expose("ButtonBack03warning", &Start_game::ButtonBack03warning);
    Expose("ButtonBack01", &Start_game::ButtonBack01);
    Expose("ButtonChoose", &Start_game::ButtonChoose);
    Expose("ButtonBack02", &Start_game::ButtonBack02);
    Expose("ButtonRandomName", &Start_game::ButtonRandomName);
    Expose("ButtonStartGame", &Start_game::ButtonStartGame);
    Expose("ButtonNextAdvice", &Start_game::ButtonNextAdvice);
    Expose("ButtonOtherGames", &Start_game::ButtonOtherGames);
    Expose("InputError", &Start_game::InputError);
    Expose("SetTexts", &Start_game::SetTexts);
}

void Start_game::Start()
{
    // The language: saved, or from the phone's on a first start, saved at once.
    language_nomber = game_settings::Language();
    if (!PlayerPrefs::HasKey(keys::language)) game_settings::SetLanguage(static_cast<int>(language_nomber));

    const auto& advices = Advices();
    if (!advices.empty())
    {
        advice_nomber = engine::Random::Range(0, static_cast<int>(advices.size()));
        last_advice_nomber = advice_nomber;
        SetText(text_advice, advices[advice_nomber]);
    }

    SetTexts();

    if (!male_names.empty())
    {
        malename_nomber = engine::Random::Range(0, static_cast<int>(male_names.size()));
        last_malename_nomber = malename_nomber;
        SetText(text_button_male, male_names[malename_nomber]);
    }
    if (!female_names.empty())
    {
        femalename_nomber = engine::Random::Range(0, static_cast<int>(female_names.size()));
        last_femalename_nomber = femalename_nomber;
        SetText(text_button_female, female_names[femalename_nomber]);
    }

    main_menu = true;
    choose_menu = choose_menu_selected = choose_man = choose_woman = warning_new_game = false;
    ShowContinueState();

    cam_move_timer = 0.0f;
    if (Main_camera && camera_default_point0)
        Main_camera->transform().setPosition(camera_default_point0->transform().position());
    engine::SetActive(input_error_text, false);
    if (name_field)
    {
        name_field->characterLimit = kNameCharacterLimit;
        name_field->acceptsCharacter = ui::fonts::CanDraw;
        // A letter the fonts lack would be saved and then shown as "?" everywhere: it is kept out
        // as it is typed, and the field says why.
        engine::Ref<Start_game> self(this);
        name_field->onRefused.push_back(
            [self](const std::string& letters)
            {
                if (self) self->RefuseLetters(letters);
            });
    }
    if (text_link_failed) text_link_failed->gameObject().setActive(false);
}

void Start_game::SetTexts()
{
    struct Label
    {
        TextRef Start_game::*field;
        const char* ru;
        const char* en;
    };
    // clang-format off
    static const Label kLabels[] = {
        {&Start_game::text_game_name, "Кельмирад", "Kelmirad"},
        {&Start_game::text_button_continue, "Продолжить", "Continue"},
        {&Start_game::text_button_newgame, "Новая игра", "New game"},
        {&Start_game::text_button_newgame2, "Новая игра", "New game"},
        {&Start_game::text_new_game_warning, "Новая игра", "New game"},
        {&Start_game::text_button_othergames, "Другие игры", "Other games"},
        {&Start_game::text_choose_character, "Выбери персонажа", "Choose a character"},
        {&Start_game::text_error_name, "Введите имя", "Enter your name"},
        {&Start_game::text_header_choose_name, "Выбери имя", "Choose a name"},
        {&Start_game::text_button_name_select, "Выбрать", "Select"},
        {&Start_game::text_random_name, "Случайное имя", "Random name"},
        {&Start_game::text_button_male, "Парень", "Man"},
        {&Start_game::text_button_female, "Девушка", "Woman"},
        {&Start_game::text_button_back1, "Назад", "Back"},
        {&Start_game::text_button_back2, "Назад", "Back"},
        {&Start_game::text_button_back3, "Назад", "Back"},
        {&Start_game::text_warning_save, "Начав новую игру, будут удалены все сохранения. Вы уверены?",
                                         "Starting a new game will delete all saves. Are you sure?"},
    };
    // clang-format on
    const bool ru = language_nomber == 1.0f;
    for (const Label& l : kLabels)
        SetText(this->*l.field, ru ? l.ru : l.en);
}

void Start_game::ShowContinueState()
{
    const bool saved = PlayerPrefs::HasKey(keys::continue_save);
    if (!text_button_continue) return;
    const float grey = saved ? kContinueOn : kContinueOff;
    text_button_continue->color = {grey, grey, grey, 1.0f};
    // Without a saved game the button is inactive as well as grey, so a tap gives no click; its
    // plate goes grey with its text, as a green one would still invite the tap.
    if (auto* button = text_button_continue->gameObject().getComponentInParent<ui::Button>())
    {
        if (ui::Graphic* plate = button->targetGraphic.get())
        {
            if (!continue_plate_known_) continue_plate_ = plate->color, continue_plate_known_ = true;
            plate->color = saved ? continue_plate_ : kPlateOff;
        }
        if (button->interactable != saved)
        {
            button->interactable = saved;
            button->refreshTint();
        }
    }
}

void Start_game::Update()
{
    const float dt = engine::Time::deltaTime();
    ShowContinueState();
    WatchLink(dt);

    const float turn = dt * 0.5f;
    if (MainCharacter_man)
        MainCharacter_man->transform().setRotation(
            engine::Slerp(MainCharacter_man->transform().rotation(), engine::Euler(0, kManHeading, 0), turn));
    if (MainCharacter_woman)
        MainCharacter_woman->transform().setRotation(engine::Slerp(
            MainCharacter_woman->transform().rotation(), engine::Euler(0, kWomanHeading, 0), turn));

    if (input_error)
    {
        engine::SetActive(input_error_text, true);
        input_error_timer += dt;
        if (input_error_timer > 0.1f)
        {
            if (text_error_name)
                text_error_name->color = {kErrorColour.r, kErrorColour.g, kErrorColour.b, input_error_text_a};
            input_error_text_a = std::clamp(input_error_text_a - 0.6f * dt, 0.0f, 1.0f);
            if (input_error_text_a <= 0.0f)
            {
                engine::SetActive(input_error_text, false);
                input_error = false;
            }
        }
    }

    if (main_menu)
    {
        DriftCamera(dt);
        engine::SetActive(UI_main_start, !warning_new_game);
        engine::SetActive(UI_warning_save_start, warning_new_game);
        engine::SetActive(UI_choose_character, false);
        engine::SetActive(UI_choose_character_name, false);
        engine::SetActive(MainCharacter_man, false);
        engine::SetActive(MainCharacter_woman, false);
    }
    if (choose_menu)
    {
        engine::SetActive(UI_main_start, false);
        engine::SetActive(UI_warning_save_start, false);
        engine::SetActive(UI_choose_character, true);
        engine::SetActive(UI_choose_character_name, false);
        engine::SetActive(MainCharacter_man, true);
        engine::SetActive(MainCharacter_woman, true);
        if (Main_camera && camera_choosemenu_point)
        {
            if (!choose_man && !choose_woman)
                Main_camera->transform().setPosition(camera_choosemenu_point->transform().position());
            Main_camera->transform().setEulerAngles(camera_choosemenu_point->transform().eulerAngles());
        }
    }
    if (choose_menu_selected)
    {
        engine::SetActive(UI_main_start, false);
        engine::SetActive(UI_warning_save_start, false);
        engine::SetActive(UI_choose_character, false);
        engine::SetActive(UI_choose_character_name, true);
        engine::SetActive(MainCharacter_man, true);
        engine::SetActive(MainCharacter_woman, true);
    }

    auto fly = [&](bool& flag, const GameObjectRef& point, float speed)
    {
        if (!flag) return;
        if (!Main_camera || !point)
        {
            flag = false;
            return;
        }
        engine::Transform& cam = Main_camera->transform();
        const Vector3 target = point->transform().position();
        cam.setPosition(engine::MoveTowards(cam.position(), target, speed * dt));
        if (engine::Distance(cam.position(), target) < kArrive)
        {
            cam.setPosition(target);
            flag = false;
        }
    };
    fly(move_to_human_action, choose_woman ? camera_woman_point : camera_man_point, kFlyInSpeed);
    fly(move_out_human_action, camera_choosemenu_point, kFlyOutSpeed);
}

void Start_game::DriftCamera(float dt)
{
    cam_move_timer += dt;
    if (cam_move_timer > 2.0f * kDriftHalf) cam_move_timer = 0.0f;
    const GameObjectRef& point = cam_move_timer <= kDriftHalf ? camera_default_point1 : camera_default_point0;
    if (!Main_camera || !point) return;
    engine::Transform& cam = Main_camera->transform();
    cam.setPosition(engine::Lerp(cam.position(), point->transform().position(), dt * 0.05f));
    // the drift turns the short way round, never spinning past a point that lies across north
    cam.setEulerAngles(LerpAngles(cam.eulerAngles(), point->transform().eulerAngles(), dt * 0.06f));
}

void Start_game::PlayClick()
{
    auto* source = gameObject().getComponent<audio::AudioSource>();
    if (!source || !click_sound) return;
    source->setClip(click_sound);
    source->play(); // restarts a click still sounding
}

const std::vector<std::string>& Start_game::Advices() const
{
    return language_nomber == 1.0f ? ru_advices : en_advices;
}

bool Start_game::CountryInHomeRegion() const
{
    // The country check on this object: only a service's answer counts, not the language guess.
    const auto* check = gameObject().getComponent<reclam_init_country_start>();
    return check && check->russian_contry_check;
}

void Start_game::ButtonContinueGame()
{
    if (!PlayerPrefs::HasKey(keys::continue_save)) return;
    PlayClick();
    engine::Application::LoadScene(2);
}

void Start_game::ButtonNewGameWarning()
{
    if (!PlayerPrefs::HasKey(keys::continue_save))
    {
        ButtonNewGame(); // nothing to lose: no warning
        return;
    }
    PlayClick();
    warning_new_game = true;
}

void Start_game::ButtonNewGame()
{
    PlayClick();
    state::NewGameWipe(CountryInHomeRegion());
    main_menu = false;
    choose_menu = true;
    choose_menu_selected = false;
    warning_new_game = false;
}

void Start_game::ButtonBack03warning()
{
    PlayClick();
    warning_new_game = false;
}

void Start_game::ButtonBack01()
{
    PlayClick();
    if (Flying()) return;
    main_menu = true;
    choose_menu = choose_menu_selected = choose_man = choose_woman = warning_new_game = false;
    cam_move_timer = 0.0f;
    if (Main_camera && camera_default_point0)
    {
        Main_camera->transform().setPosition(camera_default_point0->transform().position());
        Main_camera->transform().setEulerAngles(camera_default_point0->transform().eulerAngles());
    }
}

void Start_game::ButtonChoose(int sexual)
{
    PlayClick();
    if (Flying()) return;
    if (sexual != 1 && sexual != 2) return; // only the two buttons call it
    sexual_varios = sexual;
    if (sexual == 2)
    {
        choose_woman = true;
        choose_man = false;
        player_name = female_names.empty() ? std::string() : female_names[femalename_nomber];
        PlayerPrefs::SetInt(keys::sexual_character, 2);
        StartRoutine("Animation_choose_woman");
    }
    else
    {
        choose_man = true;
        choose_woman = false;
        player_name = male_names.empty() ? std::string() : male_names[malename_nomber];
        PlayerPrefs::SetInt(keys::sexual_character, 1);
        StartRoutine("Animation_choose_man");
    }
    if (name_field) name_field->setText(player_name);
    main_menu = choose_menu = false;
    move_to_human_action = choose_menu_selected = true;
}

void Start_game::ButtonBack02()
{
    PlayClick();
    if (Flying()) return;
    choose_menu_selected = main_menu = false;
    choose_menu = true;
    move_out_human_action = true; // the chosen flag stays, so the fly-out knows where it starts
}

void Start_game::ButtonRandomName()
{
    PlayClick();
    const bool woman = sexual_varios == 2;
    if (!woman && sexual_varios != 1) return;
    const auto& names = woman ? female_names : male_names;
    int& last = woman ? last_femalename_nomber : last_malename_nomber;
    const int drawn = RedrawIndex(static_cast<int>(names.size()), last);
    if (drawn < 0) return;
    (woman ? femalename_nomber : malename_nomber) = last = drawn;
    player_name = names[drawn];
    if (name_field) name_field->setText(player_name);
}

void Start_game::ButtonNextAdvice()
{
    PlayClick();
    const auto& advices = Advices();
    const int drawn = RedrawIndex(static_cast<int>(advices.size()), last_advice_nomber);
    if (drawn < 0) return;
    advice_nomber = last_advice_nomber = drawn;
    SetText(text_advice, advices[drawn]);
}

void Start_game::ButtonStartGame()
{
    PlayClick();
    // Spaces around the name are not part of it: "  Al " is a two-character name.
    player_name = Trimmed(name_field ? name_field->text() : player_name);
    if (ui::Utf8Length(player_name) < kNameMinCharacters) // characters, so "Аня" is three
    {
        InputError();
        return;
    }
    // a name put in the field some other way than typing is held to the same letters
    std::string undrawable;
    for (const char32_t c : ui::Utf8Decode(player_name))
        if (!ui::fonts::CanDraw(c)) undrawable += ui::Utf8Encode(c);
    if (!undrawable.empty())
    {
        RefuseLetters(undrawable);
        return;
    }
    PlayerPrefs::SetString(keys::playername_save, player_name);
    PlayerPrefs::SetInt(keys::continue_save, 1);
    engine::Application::LoadScene(2);
}

void Start_game::InputError()
{
    SetText(text_error_name, language_nomber == 1.0f ? "Введите имя" : "Enter your name");
    input_error_timer = 0.0f;
    input_error_text_a = 1.0f;
    if (text_error_name) text_error_name->color = kErrorColour;
    input_error = true;
}

void Start_game::RefuseLetters(const std::string& letters)
{
    InputError();
    SetText(text_error_name,
            (language_nomber == 1.0f ? "Этих букв нет в игре: " : "The game has no letter ") +
                ui::Utf8Truncate(letters, 3));
}

void Start_game::ButtonOtherGames()
{
    PlayClick();
    link_ticket = engine::Device::OpenURLTracked(kOtherGamesUrl);
}

void Start_game::WatchLink(float dt)
{
    if (link_ticket != 0)
    {
        const engine::Device::Opening state = engine::Device::OpeningState(link_ticket);
        if (state != engine::Device::Opening::Pending) link_ticket = 0;
        if (state == engine::Device::Opening::Failed)
        {
            link_failed_timer = kLinkFailedSeconds;
            SetText(text_link_failed, language_nomber == 1.0f ? "Не удалось открыть ссылку: нет браузера"
                                                              : "Could not open the link: no browser");
        }
    }
    if (!text_link_failed) return;
    link_failed_timer = std::max(0.0f, link_failed_timer - dt);
    if (text_link_failed->gameObject().activeSelf() != (link_failed_timer > 0.0f))
        text_link_failed->gameObject().setActive(link_failed_timer > 0.0f);
    text_link_failed->color.a = std::min(1.0f, link_failed_timer / 0.4f); // fades over its last moment
}

engine::Routine Start_game::Animation_choose_man()
{
    return Dance(Animator_man);
}

engine::Routine Start_game::Animation_choose_woman()
{
    return Dance(Animator_woman);
}

engine::Routine Start_game::Dance(engine::Ref<anim::Animator> animator)
{
    // one of three dances: 11, 10 and 9 chances in 30
    const int r = engine::Random::Range(0, 30);
    const char* dance = r <= 10 ? "dance_1" : r <= 20 ? "dance_2" : "dance_3";
    if (animator) animator->SetBool(dance, true);
    co_await engine::WaitSeconds(0.1f);
    if (animator) animator->SetBool(dance, false);
}
