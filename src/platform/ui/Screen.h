// The screen as the game sees it: --screen WxH when given, else the window's drawable size,
// else 1920x1080 (headless). Touch positions and rects are in these pixels, origin bottom-left.
#pragma once

#include "platform/engine/Math.h"

#include <functional>

namespace ui
{

class Screen
{
public:
    static int width();
    static int height();
    static engine::Vector2 size();
    static engine::Vector2 drawableSize(); // the framebuffer the interface is drawn into
    static void SetDrawableSource(std::function<engine::Vector2()> source); // the window's; empty clears
};

} // namespace ui
