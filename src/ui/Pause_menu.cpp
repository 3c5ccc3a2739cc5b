/*
 * Runs the pause menu on three pieces of state: paused_ says whether the game is held, rebinding_
 * names the action waiting for a key, and leaving_ blocks further pausing or leaving once an exit
 * was chosen. Update turns input into calls to Pause, TogglePause or CloseSubpanel, while the
 * handlers exposed in Awake are reached by name. Changes go straight to game_settings or the
 * joystick bindings, and Refresh then reads them back, so the widgets show what was stored. With
 * inGame false the settings page works alone and nothing pauses.
 */
#include "ui/Pause_menu.h"

#include "garage/Garage_controller.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"
#include "platform/joystick/Bindings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/Game_settings.h"
#include "ui/Start_game.h"
#include "ui/Town_map.h"

#include <cmath>
#include <cstdio>

bool Pause_menu::pause_on_focus_loss = false;

namespace
{
constexpr engine::Color kLit{0.20f, 0.60f, 1.00f, 1.0f};
constexpr engine::Color kUnlit{0.18f, 0.21f, 0.29f, 0.92f};

std::string Percent(float v)
{
    // Rounds instead of cutting off, so 0.856 shows as 86 %.
    return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + " %";
}
std::string Times(float v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "× %.2f", v);
    return buf;
}
} // namespace

void Pause_menu::Awake()
{
    // Update has to run during a pause, because it reads the Escape that resumes the game and the
    // key given to an action.
    setUpdatesWhilePaused(true);
    Expose("Pause", &Pause_menu::Pause);
    Expose("Resume", &Pause_menu::Resume);
    Expose("TogglePause", &Pause_menu::TogglePause);
    Expose("OpenSettings", &Pause_menu::OpenSettings);
    Expose("OpenControls", &Pause_menu::OpenControls);
    Expose("OpenSettingsAlone", &Pause_menu::OpenSettingsAlone);
    Expose("CloseSubpanel", &Pause_menu::CloseSubpanel);
    Expose("ToMainMenu", &Pause_menu::ToMainMenu);
    Expose("QuitGame", &Pause_menu::QuitGame);
    Expose("Choose", &Pause_menu::Choose);
    Expose("SliderMoved", &Pause_menu::SliderMoved);
    Expose("Rebind", &Pause_menu::Rebind);
    Expose("ResetControls", &Pause_menu::ResetControls);
    Expose("Refresh", &Pause_menu::Refresh);
    if (root) root->setActive(false);
}

void Pause_menu::Update()
{
    using ui::Input;
    using ui::Key;
    // A pending rebind takes the whole frame: the return below keeps the Escape that cancels it
    // from also closing the page or resuming the game.
    if (!rebinding_.empty())
    {
        // A key value of 0 is passed over, and when rebindKey returns false the wait simply goes
        // on in the next frame.
        const Key k = Input::lastKeyPressed();
        if (k == Key::Escape)
            rebinding_.clear(); // Escape keeps the old keys
        else if (static_cast<int>(k) != 0 && joystick::Bindings::rebindKey(rebinding_, k))
        {
            engine::Debug::Log("controls: " + rebinding_ + " is now " + joystick::Bindings::KeyName(k));
            rebinding_.clear();
            game_settings::SaveKeys();
        }
        // Empty after a cancel as well as a success; either way the prompt text must give way to
        // the key names.
        if (rebinding_.empty()) Refresh();
        return;
    }
    if (!inGame)
    {
        if (root && root->activeSelf() && Input::getKeyDown(Key::Escape)) CloseSubpanel();
        return;
    }
    const bool mapOpen = townMap && townMap->activeInHierarchy() &&
                         [&]
    {
        auto* m = townMap->getComponent<Town_map>();
        return m && m->isOpen();
    }();
    const bool toggle = Input::getKeyDown(Key::Escape) || Input::gamepadButtonDown(ui::PadButton::Start) ||
                        joystick::Bindings::pressedThisFrame("pause");
    // Holds the map's state from the previous frame. If the map was open then and Escape has
    // closed it before this Update, mapOpen is false but mapShutNow is true, so the same press
    // does not pause. One frame later both are false and Escape pauses again.
    const bool mapShutNow = mapWasOpen_;
    mapWasOpen_ = mapOpen;
    if (toggle && !mapOpen && !mapShutNow)
    {
        // Escape on a page goes back to the buttons first, as a player expects of a menu
        if (paused_ && ((settingsPanel && settingsPanel->activeSelf()) ||
                        (controlsPanel && controlsPanel->activeSelf())))
            CloseSubpanel();
        else
            TogglePause();
    }
    else if (Input::focusLost() && pause_on_focus_loss && !paused_)
        Pause();
}

void Pause_menu::Pause()
{
    // Repeated calls do nothing, and neither does a call after an exit was chosen or from the
    // start menu.
    if (paused_ || leaving_ || !inGame) return;
    paused_ = true;
    engine::Application::SetPaused(true);
    Refresh();
    show(0);
    if (root) root->setActive(true);
    engine::Debug::Log("pause: the game is paused");
}

void Pause_menu::Resume()
{
    if (!paused_) return;
    paused_ = false;
    // A wait left over here would make Update swallow its input in the running game until a key
    // was taken or Escape pressed.
    rebinding_.clear();
    if (root) root->setActive(false);
    engine::Application::SetPaused(false);
    engine::Debug::Log("pause: the game goes on");
}

void Pause_menu::TogglePause()
{
    if (paused_)
        Resume();
    else
        Pause();
}

// Exactly one page is active for 0, 1 or 2; any other number would hide all three.
void Pause_menu::show(int page)
{
    if (mainPanel) mainPanel->setActive(page == 0);
    if (settingsPanel) settingsPanel->setActive(page == 1);
    if (controlsPanel) controlsPanel->setActive(page == 2);
}

void Pause_menu::OpenSettings()
{
    Refresh();
    show(1);
}
void Pause_menu::OpenControls()
{
    Refresh();
    show(2);
}
void Pause_menu::CloseSubpanel()
{
    rebinding_.clear();
    // Without a game there are no buttons to go back to, so the whole menu closes.
    if (!inGame && root)
        root->setActive(false);
    else
        show(0);
}

// Leaves paused_ alone, so closing goes through CloseSubpanel; Resume would return at once.
void Pause_menu::OpenSettingsAlone()
{
    Refresh();
    if (root) root->setActive(true);
    show(1);
}

void Pause_menu::ToMainMenu()
{
    if (leaving_) return;
    // Set before the quit handling runs, so a second click on either exit cannot run it again.
    leaving_ = true;
    // the progress is saved exactly as on quitting, then the start menu loads (and runs again)
    scene().sendApplicationQuit();
    engine::Application::LoadScene(1);
}

void Pause_menu::QuitGame()
{
    if (leaving_) return;
    leaving_ = true;
    engine::Application::Quit(); // the application's quit handling saves on the way out
}

void Pause_menu::Choose(const std::string& arg)
{
    // "quality:2" has its colon at index 7, giving the setting "quality" and the value 2. Text
    // without a colon is ignored, and an unknown setting returns before anything is refreshed.
    const size_t colon = arg.find(':');
    if (colon == std::string::npos) return;
    const std::string setting = arg.substr(0, colon);
    const int value = std::atoi(arg.c_str() + colon + 1);
    if (setting == "quality")
        game_settings::SetQuality(value);
    else if (setting == "language")
        game_settings::SetLanguage(value);
    else if (setting == "screen")
        game_settings::SetFullscreen(value == 1);
    else if (setting == "frames")
        game_settings::SetFrameCap(value);
    else if (setting == "invert")
        game_settings::SetLookInverted(value == 1);
    else
        return;
    // the garage and the other screens read the same keys when they next refresh
    if (auto* garage = scene().findObjectOfType<Garage_controller>())
    {
        // A garage in the scene keeps its own copies of these values, so they are updated here
        // along with its texts.
        garage->game_quality = game_settings::Quality();
        garage->language_nomber = game_settings::Language();
        garage->InsertAllText();
    }
    if (auto* start = scene().findObjectOfType<Start_game>())
    {
        start->language_nomber = game_settings::Language();
        start->Call("SetTexts");
    }
    Refresh();
}

void Pause_menu::SliderMoved(const std::string& setting)
{
    // Goes through the whole list without stopping, and takes the value from the slider itself
    // because the argument carries only the setting's name.
    for (SliderRow& row : sliders)
    {
        if (row.setting != setting || !row.slider) continue;
        const float v = row.slider->value();
        if (setting == "ui_scale")
            game_settings::SetUiScale(v);
        else if (setting == "look")
            game_settings::SetLookSensitivity(v);
        else if (setting == "master")
        {
            game_settings::SetVolume(v);
            if (auto* garage = scene().findObjectOfType<Garage_controller>()) garage->sound_volume = v;
        }
        else if (setting == "effects")
            game_settings::SetEffectsVolume(v);
        else if (setting == "engine")
            game_settings::SetEngineVolume(v);
    }
    Refresh();
}

void Pause_menu::Rebind(const std::string& action)
{
    // The wait can start only for an action that has a binding; an unknown name leaves any earlier
    // wait as it was.
    if (!joystick::Bindings::find(action)) return;
    rebinding_ = action;
    Refresh();
}

void Pause_menu::ResetControls()
{
    // Ends a pending wait first, so the next key pressed does not change the restored defaults.
    rebinding_.clear();
    joystick::Bindings::resetToDefaults();
    game_settings::SaveKeys();
    Refresh();
}

void Pause_menu::Refresh()
{
    // Language 1 selects the Russian texts, any other value the English ones.
    const bool ru = game_settings::Language() == 1.0f;
    for (Label& l : labels)
        if (l.text) l.text->text = ru ? l.ru : l.en;
    auto current = [](const std::string& setting) -> int
    {
        if (setting == "quality") return game_settings::Quality();
        if (setting == "language") return static_cast<int>(game_settings::Language());
        if (setting == "screen") return game_settings::Fullscreen() ? 1 : 0;
        if (setting == "frames") return game_settings::FrameCap();
        if (setting == "invert") return game_settings::LookInverted() ? 1 : 0;
        // Stands for an unknown setting name, so that its plates stay unlit unless a choice has
        // this very value.
        return -1000;
    };
    // With a frame cap of 60, the "frames" choice whose value is 60 is lit and the others of that
    // setting are not.
    for (Choice& c : choices)
        if (c.plate) c.plate->color = current(c.setting) == c.value ? kLit : kUnlit;
    for (SliderRow& row : sliders)
    {
        float v = 0.0f;
        std::string shown;
        if (row.setting == "ui_scale") v = game_settings::UiScale(), shown = Times(v);
        if (row.setting == "look") v = game_settings::LookSensitivity(), shown = Times(v);
        if (row.setting == "master") v = game_settings::Volume(), shown = Percent(v);
        if (row.setting == "effects") v = game_settings::EffectsVolume(), shown = Percent(v);
        if (row.setting == "engine") v = game_settings::EngineVolume(), shown = Percent(v);
        // Set without notifying, since SliderMoved itself ends in Refresh and a notification could
        // lead straight back here.
        if (row.slider) row.slider->setValueWithoutNotify(v);
        if (row.value) row.value->text = shown;
    }
    for (KeyRow& row : keyRows)
    {
        const joystick::Binding* b = joystick::Bindings::find(row.action);
        if (row.title) row.title->text = game_settings::ActionTitle(row.action.c_str(), ru);
        std::string keys, pads;
        if (b)
        {
            // The separator goes before every name but the first, so two names A and B read "A,
            // B".
            for (ui::Key k : b->keys)
                keys += (keys.empty() ? "" : ", ") + joystick::Bindings::KeyName(k);
            for (ui::PadButton p : b->pads)
                pads += (pads.empty() ? "" : ", ") + joystick::Bindings::PadName(p);
            // Triggers join the same text as the buttons, after them.
            for (ui::PadAxis a : b->triggers)
                pads += (pads.empty() ? "" : ", ") + joystick::Bindings::TriggerName(a);
        }
        // Replaces the names just built, for the waiting action only.
        if (row.action == rebinding_) keys = ru ? "нажмите клавишу…" : "press a key…";
        if (row.keys) row.keys->text = keys;
        if (row.pads) row.pads->text = pads.empty() ? "—" : pads;
    }
    if (keysHint)
        keysHint->text = ru ? "Нажмите на клавиши действия, чтобы задать новую. Esc — отмена."
                            : "Click an action's keys to give it a new one. Esc cancels.";
}
