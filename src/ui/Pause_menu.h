// The pause menu over the town. Escape, the pad's Start button (or the player's pause key), the
// HUD's pause button and, in a player's game, the window losing focus pause the game: nothing
// moves, sounds hold, and the menu offers Resume, Settings, Controls, Main menu and Quit. Main
// menu and Quit leave through the game's quit handling, so the progress is saved as on quitting.
// The settings page shows the garage's settings and the desktop's; the controls page lists every
// action with its keys and pad buttons, takes a new key for any action and puts them all back.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

#include <string>
#include <vector>

namespace ui
{
class Text;
class Slider;
class Image;
} // namespace ui

class Pause_menu : public engine::Component
{
public:
    // A player's game pauses when the window goes to the background; scripted runs and the window
    // tests share one display and must not (set by the game's start).
    static bool pause_on_focus_loss;

    bool inGame = true; // false: the start menu's settings alone, which never pause anything
    engine::Ref<engine::GameObject> root;      // the whole-screen shade and the menu on it
    engine::Ref<engine::GameObject> mainPanel; // the five buttons
    engine::Ref<engine::GameObject> settingsPanel;
    engine::Ref<engine::GameObject> controlsPanel;
    engine::Ref<engine::GameObject> townMap; // while the map is open Escape closes the map only

    struct Label
    {
        engine::Ref<ui::Text> text;
        std::string ru, en;
    };
    std::vector<Label> labels; // fixed texts in both languages
    struct Choice
    {
        engine::Ref<ui::Image> plate; // lit when chosen
        std::string setting;          // "quality", "language", "screen", "frames", "invert"
        int value = 0;
    };
    std::vector<Choice> choices;
    struct SliderRow
    {
        engine::Ref<ui::Slider> slider;
        engine::Ref<ui::Text> value;
        std::string setting; // "ui_scale", "look", "master", "effects", "engine"
    };
    std::vector<SliderRow> sliders;
    struct KeyRow
    {
        std::string action;
        engine::Ref<ui::Text> title, keys, pads;
    };
    std::vector<KeyRow> keyRows;
    engine::Ref<ui::Text> keysHint; // "press a key" while waiting

    bool isPaused() const { return paused_; }
    const std::string& waitingForKey() const { return rebinding_; }

    void Awake() override;
    void Update() override;

    void Pause();
    void Resume();
    void TogglePause();
    void OpenSettings();
    void OpenSettingsAlone(); // the start menu's gear: the settings page with no game to pause
    void OpenControls();
    void CloseSubpanel(); // back to the five buttons
    void ToMainMenu();
    void QuitGame();
    void Choose(const std::string& settingAndValue); // "quality:2", "frames:60"
    void SliderMoved(const std::string& setting);
    void Rebind(const std::string& action); // the next key pressed takes the action
    void ResetControls();
    void Refresh(); // every text, lit choice and slider from the saved settings

private:
    void show(int page); // 0 the buttons, 1 settings, 2 controls
    bool paused_ = false;
    bool leaving_ = false; // Main menu or Quit was chosen: the quit handling runs once
    std::string rebinding_;
    bool mapWasOpen_ = false; // the map shut on this Escape: it does not pause too
};
