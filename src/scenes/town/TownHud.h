// The town's heads-up display: a canvas laid out as phone players expect. The round minimap sits
// in the top-left corner (the minimap camera's picture, "Minimap_mask", inside a ring frame,
// "Minimap_template"); the counters and the garage and pause buttons go top-right; the prompt
// window top-centre; the mission panel ("MissionsUI") under the minimap; the joystick bottom-left
// and the driving and action buttons bottom-right. The town's wiring fills the named slots.
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

#include <functional>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace town
{

// A texture drawn inside the circle of its rect, as strips, so no mask is needed.
class RoundTexture : public ui::Graphic
{
public:
    std::function<unsigned()> textureSource; // asked each frame (the minimap's render texture)
    int strips = 48;
    bool flipVertically = true; // render textures have their bottom row first
    void paint(ui::Painter& p, const ui::Rect& rect) const override;
};

// The named places on the HUD that the town's wiring fills. They lie on the canvas in the order
// they are drawn, so whatever a step puts into a slot sits at that slot's depth, whichever step
// comes first: the death panel stays over every control.
struct HudSlots
{
    engine::GameObject* canvas = nullptr;       // "HUD"
    engine::GameObject* counterMoney = nullptr; // the wallet's plates, top-right: money,
    engine::GameObject* counterGold = nullptr;  // gold parts
    engine::GameObject* counterPacks = nullptr; // and secret packs
    engine::GameObject* missionsUi = nullptr;   // "MissionsUI": the mission panel and the completion panel
    engine::GameObject* promptWindow = nullptr; // "UI_game_prompt", top-centre, hidden: the prompt window
    engine::GameObject* joystickArea = nullptr; // "Joystick_area", bottom-left: where the stick floats
    engine::GameObject* drivingHud = nullptr;   // "Driving_HUD": the on-foot and in-car controls
    engine::GameObject* nitroSlot = nullptr;    // "Nitro_controls" on it: the nitro's button and bar
    engine::GameObject* townButtons = nullptr;  // "Town_buttons": the garage button, the car finder
    engine::GameObject* finderButton = nullptr; // "Button_find_car", beside the minimap: the finder's place
    engine::GameObject* housePanels = nullptr;  // "House_panels": a house's offer and shortfall panels
    engine::GameObject* ratingLayer = nullptr;  // "Terminal_panels": the rating terminal's offer
    engine::GameObject* adCountdown = nullptr;  // "TextTimeOutAd", hidden: the countdown before a driving-time ad
    ui::Text* adCountdownText = nullptr;        // "text_timeout_ads" on it
    engine::GameObject* overlays = nullptr;     // "Overlays": the part-found panel, the black fade
    engine::GameObject* minimapButton = nullptr; // "Button_town_map", over the minimap: a tap opens the map
    engine::GameObject* doorButton = nullptr;    // "button_door", bottom-centre: the garage door's button
    engine::GameObject* townMap = nullptr;       // "Town_map": the full-screen map, over the game's panels
    engine::GameObject* deathPanel = nullptr;   // "UI_death_panel", hidden, over the HUD on "Cutscene_UI"
    ui::Text* deathText = nullptr;              // "text_death" on it, worded by the garage
    // The cutscenes' own canvas, "Cutscene_UI", drawn over the HUD (which is off while one plays):
    // the subtitle panel low in the middle, the skip hint, and the black of the fades over both.
    engine::GameObject* cutsceneCanvas = nullptr; // "Cutscene_UI"
    engine::GameObject* monologPanel = nullptr;   // "MonologPanel", bottom-centre: the subtitles
    engine::GameObject* skipHint = nullptr;       // "Skip_hint", bottom-right: "hold to skip"
    engine::GameObject* blackoutImage = nullptr;  // "blackout_image", the whole screen, on top
    engine::GameObject* pauseButton = nullptr;    // "Button_pause", top-left beside the minimap
    engine::GameObject* pauseCanvas = nullptr;    // "Pause_UI", over everything: the pause menu
};

HudSlots BuildHud(engine::Scene& scene);

} // namespace town
