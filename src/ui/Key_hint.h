// The key or pad button that presses a control, written small at its corner: keys after the
// player last used the keyboard, pad buttons after the pad, nothing after a touch.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

#include <string>

namespace ui
{
class Text;
}

class Key_hint : public engine::Component
{
public:
    std::string action; // the player's keys for it
    engine::Ref<ui::Text> label;
    engine::Ref<engine::GameObject> plate; // shown with the label

    void Update() override;
};
