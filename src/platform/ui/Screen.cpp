/*
 * Works out the screen size from the configured size, a registered callback or a fixed fallback,
 * asking afresh on each call so that a resized window is noticed.
 */
#include "platform/ui/Screen.h"

#include "platform/engine/Application.h"

namespace ui
{
namespace
{
std::function<engine::Vector2()>& Source()
{
    static std::function<engine::Vector2()> source;
    return source;
}
} // namespace

engine::Vector2 Screen::drawableSize()
{
    if (Source())
    {
        const engine::Vector2 s = Source()();
        // A source that reports less than a pixel, such as 0 by 0 with no window, falls through to
        // the default, so callers can divide by the result.
        if (s.x >= 1.0f && s.y >= 1.0f) return s;
    }
    return {1920.0f, 1080.0f};
}

engine::Vector2 Screen::size()
{
    const auto& c = engine::Application::config();
    if (c.screenWidth > 0 && c.screenHeight > 0)
        return {static_cast<float>(c.screenWidth), static_cast<float>(c.screenHeight)};
    return drawableSize();
}

int Screen::width()
{
    return static_cast<int>(size().x);
}
int Screen::height()
{
    return static_cast<int>(size().y);
}
void Screen::SetDrawableSource(std::function<engine::Vector2()> source)
{
    Source() = std::move(source);
}

} // namespace ui
