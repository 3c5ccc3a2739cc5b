// The town's one-off finds: the part drops and the twenty secret packs where the content put
// them, and the rating terminal with its offer panel on the HUD.
#pragma once

#include "platform/engine/Scene.h"

#include <string>

namespace town
{
struct TownParts;
}
namespace ui
{
class Button;
class Text;
} // namespace ui

namespace wiring
{

// The store page the rating terminal opens: the game's one copy of the address.
inline constexpr const char* kStorePageUrl = "https://kelmirad.app/store";

// The kiosk: a post with a screen showing five stars, its trigger, the marker and the offer;
// the offer talks through the panel on the HUD that WireCollectibles builds.
struct RatingPanel
{
    engine::GameObject* panel = nullptr;
    ui::Text* offer = nullptr;
    ui::Button* rate = nullptr;
    ui::Button* later = nullptr;
};
engine::Template RatingTerminalTemplate(const RatingPanel& panel, std::string storePageUrl);

bool WireCollectibles(town::TownParts& t);

} // namespace wiring
