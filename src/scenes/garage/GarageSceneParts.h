// What the parts of the garage's scene build share: the two components being wired and small
// builders for the garage's look (cards, counters, buttons named after their operations).
#pragma once

#include "scenes/garage/GaragePictures.h"

#include "platform/engine/Math.h"
#include "platform/ui/Factory.h"

#include <string>

class Garage_controller;
class Upgrade_tuning;

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace town
{
struct HudSlots;
}

namespace garage_scene
{

using engine::Color;
using engine::Vector2;

namespace look
{
inline constexpr Color kPanel{0.07f, 0.09f, 0.13f, 0.88f};
inline constexpr Color kCard{0.14f, 0.17f, 0.24f, 0.95f};
inline constexpr Color kCardDark{0.09f, 0.11f, 0.16f, 1.0f};
inline constexpr Color kAccent{0.18f, 0.56f, 0.98f, 1.0f};
inline constexpr Color kGreen{0.22f, 0.76f, 0.4f, 1.0f};
inline constexpr Color kGold{1.0f, 0.77f, 0.2f, 1.0f};
inline constexpr Color kRed{0.9f, 0.28f, 0.26f, 1.0f};
inline constexpr Color kLight{0.94f, 0.95f, 0.97f, 1.0f};
inline constexpr Color kDim{0.62f, 0.66f, 0.74f, 1.0f};
} // namespace look

struct Wiring
{
    engine::Scene& scene;
    Garage_controller& garage;
    Upgrade_tuning& tuning;
};

// A button that calls `operation` (with `argument`) on `target`, named after both; its label is
// the child text named `labelName` (left as "Text" when empty).
ui::Button* OperationButton(engine::GameObject& parent, engine::Component& target,
                            const std::string& operation, const std::string& argument,
                            const std::string& label, const std::string& labelName, Vector2 anchor,
                            Vector2 position, Vector2 size, Color color, ui::Icon icon = ui::Icon::None);
engine::GameObject* FindUnder(engine::GameObject& root, const std::string& name); // active or not
ui::Image* PictureImage(engine::GameObject& parent, const std::string& name, const Picture& picture,
                        Vector2 anchor, Vector2 position, Vector2 size, Color tint = {1, 1, 1, 1});
ui::Text* Label(engine::GameObject& parent, const std::string& name, const std::string& text, Vector2 anchor,
                Vector2 position, Vector2 size, float fontSize, ui::Align align = ui::Align::MiddleCenter,
                Color color = look::kLight, bool bold = false);

engine::GameObject* BuildGarageScreen(Wiring& w);             // the garage canvas with every panel
void BuildTuningScreen(Wiring& w, engine::GameObject& panel); // the tuning panel's tabs and pages
void BuildHudPart(Wiring& w, engine::GameObject& hud, const town::HudSlots* slots);        // counters, garage button, drop panel, overlay
engine::GameObject* BuildShowroom(Wiring& w);                 // the lit garage set, display car and camera

} // namespace garage_scene
