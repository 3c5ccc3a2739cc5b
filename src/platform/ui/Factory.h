// Building interface trees in scene builders and tests: a canvas, and the widgets with the
// game's look (rounded dark panels, bright buttons with large touch areas, readable type).
// Positions and sizes are in canvas units (the 1920x1080 reference); `anchor` is both the
// anchor and the pivot, e.g. {0, 1} for the top-left corner.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <string>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace ui
{

namespace theme
{
inline constexpr Color kPanel{0.08f, 0.10f, 0.15f, 0.86f};
inline constexpr Color kPanelLight{0.18f, 0.21f, 0.29f, 0.92f};
inline constexpr Color kPanelSolid{0.08f, 0.10f, 0.15f, 1.0f}; // opaque: bar tracks and lamp slots in a panel
inline constexpr Color kAccent{0.20f, 0.60f, 1.00f, 1.0f};
inline constexpr Color kGold{1.00f, 0.76f, 0.20f, 1.0f};
inline constexpr Color kGood{0.26f, 0.80f, 0.45f, 1.0f};
inline constexpr Color kDanger{0.93f, 0.30f, 0.30f, 1.0f};
inline constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kTextDim{0.78f, 0.81f, 0.88f, 1.0f};
inline constexpr Color kTextFaint{0.62f, 0.66f, 0.74f, 1.0f}; // quiet headings over a row of choices
} // namespace theme

engine::GameObject* CreateCanvas(engine::Scene& scene, const std::string& name, int sortingOrder = 0,
                                 float matchWidthOrHeight = 0.5f);
// Sets a canvas's scaler so that its whole 1920 x 1080 layout stays on any window shape, and stays
// whole however its scale is enlarged: a wider or taller window only adds room at the sides.
void KeepWholeLayout(engine::GameObject& canvas);
engine::GameObject* CreateRect(engine::GameObject& parent, const std::string& name, Vector2 anchor,
                               Vector2 position, Vector2 size);
Image* CreatePanel(engine::GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                   Vector2 size, Color color = theme::kPanel, float cornerRadius = 32.0f);
Image* CreateIcon(engine::GameObject& parent, const std::string& name, Icon icon, Vector2 anchor,
                  Vector2 position, Vector2 size, Color color = theme::kText);
Text* CreateText(engine::GameObject& parent, const std::string& name, const std::string& text, Vector2 anchor,
                 Vector2 position, Vector2 size, float fontSize = 40.0f, Align align = Align::MiddleCenter,
                 Color color = theme::kText);
// A rounded button with a child "Text" label (and a child "Icon" when icon is not None).
Button* CreateButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                     Vector2 anchor, Vector2 position, Vector2 size, Color color = theme::kAccent,
                     Icon icon = Icon::None);
// A round button holding only an icon (the horn, the garage door, pause).
Button* CreateIconButton(engine::GameObject& parent, const std::string& name, Icon icon, Vector2 anchor,
                         Vector2 position, float diameter, Color color = theme::kPanel);
// The same button made of an empty rect that a layout keeps for it, at the rect's place and size.
Button* FillIconButton(engine::GameObject& slot, Icon icon, Color color = theme::kPanel);
Slider* CreateSlider(engine::GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                     Vector2 size, float value = 0.0f);
InputField* CreateInputField(engine::GameObject& parent, const std::string& name,
                             const std::string& placeholder, Vector2 anchor, Vector2 position, Vector2 size,
                             int characterLimit = 0);

} // namespace ui
