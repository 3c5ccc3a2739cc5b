// The player's settings, one implementation for every menu that shows them (the garage's
// settings panel, the pause menu's, the start menu's): each setter saves its key and applies it
// at once; Apply puts every saved value into effect when a scene loads.
#pragma once

namespace game_settings
{

// the garage's three
int Quality(); // 1 high (default), 2 low
void SetQuality(int quality);
float Language(); // 1 Russian, 0 English; the device's on a first start
void SetLanguage(int language);
float Volume(); // the master volume 0..1, 0.7 at first
void SetVolume(float v);

// the desktop's
bool Fullscreen();
void SetFullscreen(bool on);
int FrameCap(); // 0 vertical sync, 30, 60, -1 unlimited
void SetFrameCap(int cap);
float UiScale(); // 0.75..1.5
void SetUiScale(float s);
float LookSensitivity(); // 0.25..3
void SetLookSensitivity(float s);
bool LookInverted();
void SetLookInverted(bool on);
float EffectsVolume();
void SetEffectsVolume(float v);
float EngineVolume();
void SetEngineVolume(float v);

void Apply(); // every value above into effect (scene load)

// The game's actions with their default keys and pad buttons, and the player's own keys read
// back from the saved key; SaveKeys writes them after a change.
void LoadKeys();
void SaveKeys();
const char* ActionTitle(const char* action, bool russian); // the list's label for an action

} // namespace game_settings
