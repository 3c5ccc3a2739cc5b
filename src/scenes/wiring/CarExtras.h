// The player's car's extras: the nitro with its button and bar over the accelerator, the
// exhaust smoke while driving, and the zones where the car may not be left.
#pragma once

#include "platform/engine/Component.h"

namespace town
{
struct TownParts;
}
namespace ui
{
class Text;
}

namespace wiring
{

// The nitro's corner of the in-car controls shows only while the player drives, with its label
// in the game's language.
class NitroHudSwitch : public engine::Component
{
public:
    engine::Ref<ui::Text> label;
    void Update() override;
};

inline constexpr float kNitroSeconds = 6.5f;          // boost length: 6 s of pull
inline constexpr float kNitroRechargeSeconds = 25.0f; // recharge length

bool WireCarExtras(town::TownParts& t);

} // namespace wiring
