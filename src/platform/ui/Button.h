// A button: click when a touch is released over it, press and release events for held
// controls (pedals, the horn). isPressed holds while any finger that pressed it stays down,
// even after sliding off, as a pedal must.
#pragma once

#include "platform/ui/Selectable.h"

#include <functional>
#include <string>
#include <vector>

namespace ui
{

class Button : public Selectable
{
public:
    std::vector<std::function<void()>> onClick;
    std::vector<std::function<void()>> onPress;   // each finger that presses it
    std::vector<std::function<void()>> onRelease; // each finger that lets go

    // Clicks call a named operation of a component (as scene builders bind the game's buttons);
    // once the component is gone the click does nothing.
    void callOnClick(engine::Component& target, std::string operation, std::string argument = {});

    void pointerDown(const Pointer& p) override;
    void pointerUp(const Pointer& p, bool overThis) override;
    void cancelPress() override;
};

} // namespace ui
