// Screen-ratio layout. The game's panels are laid out for a common phone screen; once, before the
// first frame, these two components fit a few of them to the screen's shape: UI_ratio_size in the
// town (the garage's panels and buttons, and where the prompt window sits) and
// UI_ratio_size_startmenu in the start menu (the advice panel). Nothing changes afterwards, also
// not when the screen turns or the window is resized: keeping the HUD on a resized window is the
// canvas scaler's job.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

#include <array>

namespace ratio_layout
{
// The shapes a screen is classified as; 0 leaves the scene's layout as it is.
inline constexpr int kNone = 0, kLong = 1, kNormal = 2, kPad = 3;

// width / height + 0.01, as both components measure the screen.
float DisplayRatio(float screenWidth, float screenHeight);
// The type for that ratio; a ratio in the narrow gaps between the types keeps `current`.
int Classify(float displayRatio, int current);
} // namespace ratio_layout

class UI_ratio_size : public engine::Component
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;

    // group A: the garage's two overlay windows and its way-buttons
    GameObjectRef garage_panel_settings, garage_panel_shop, garage_button_shop, garage_button_to_game,
        garage_button_upgrade, garage_button_tuning, garage_button_back_1, garage_button_back_2;
    // group B: the feature bars, the two upgrade cards, the tuning tabs and the five tuning pages
    GameObjectRef garage_right_feature, garage_panel_upgrade_1, garage_panel_upgrade_2,
        garage_buttons_tuning_group;
    std::array<GameObjectRef, 5> garage_tuning_panel; // garage_tuning_panel_1 … _5
    GameObjectRef UIgamePromt; // "UI_game_prompt", found by name before the first frame

    float display_ratio = 0.0f; // width / height + 0.01
    float screen_height = 0.0f, screen_width = 0.0f;
    int ratio_type = ratio_layout::kNone; // 1 long, 2 normal, 3 pad; 0 none

    void Start() override;
};

class UI_ratio_size_startmenu : public engine::Component
{
public:
    engine::Ref<engine::GameObject> right_panel_advice; // the advice strip of the main menu

    float display_ratio = 0.0f;
    float screen_height = 0.0f, screen_width = 0.0f;
    int ratio_type = ratio_layout::kNone;

    void Start() override;
};
