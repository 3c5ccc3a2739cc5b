#include "ScriptPlatform.h"

#include "engine/Application.h"

namespace app::script
{
namespace
{
const char* kNoUi = "the UI is not available in this build";
}

Refusal PressButton(std::string_view)
{
    return kNoUi;
}
Refusal HoldButton(std::string_view, engine::Ref<engine::Component>&)
{
    return kNoUi;
}
Refusal ReleaseButton(engine::Ref<engine::Component>&)
{
    return std::nullopt;
}
Refusal TypeInto(std::string_view, std::string_view)
{
    return kNoUi;
}
Refusal SlideTo(std::string_view, float)
{
    return kNoUi;
}
Refusal InjectKey(int, bool)
{
    return kNoUi;
}
Refusal InjectTouch(TouchPhase, engine::Vector2)
{
    return kNoUi;
}
engine::Vector2 ScreenSize()
{
    const auto& c = engine::Application::config();
    if (c.screenWidth > 0) return {c.screenWidth, c.screenHeight};
    return {1920.0f, 1080.0f};
}
void DescribeWidget(const engine::GameObject&, nlohmann::json&) {}
Refusal SaveScreenshot(const std::string&)
{
    return "screenshots are not available in this build";
}

} // namespace app::script
