/*
 * Sorts the screen into one of three shapes by its width-to-height ratio, then rescales or moves a
 * few objects to suit. Both components do this once in Start: DisplayRatio feeds Classify, and the
 * component's own ratio_type is the fallback when no shape fits. Scales and positions are
 * assigned, not multiplied or added, so they replace what the scene had set.
 */
#include "ui/UI_ratio_size.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Screen.h"

namespace ratio_layout
{

float DisplayRatio(float screenWidth, float screenHeight)
{
    // a window minimised to nothing reads as no shape at all, which changes nothing
    if (screenHeight <= 0.0f) return 0.0f;
    // 1920 x 1080 gives about 1.79 (normal), 2400 x 1080 about 2.23 (long) and 1024 x 768 about
    // 1.34 (pad). The limits in Classify apply to this raised value.
    return screenWidth / screenHeight + 0.01f;
}

int Classify(float r, int current)
{
    // The comparisons are strict, and the 0 of a screen without height matches none of them, so it
    // also ends at `current`.
    if (r > 1.9f) return kLong;
    if (r > 1.51f && r < 1.89f) return kNormal;
    if (r > 0.0f && r < 1.5f) return kPad;
    return current; // 1.89 to 1.9 and 1.5 to 1.51: between two shapes, the scene's layout stays
}

} // namespace ratio_layout

namespace
{
void Scale(const engine::Ref<engine::GameObject>& o, engine::Vector3 s)
{
    if (engine::GameObject* g = o.get()) g->transform().setLocalScale(s);
}
} // namespace

void UI_ratio_size::Start()
{
    const engine::Vector2 screen = ui::Screen::size();
    screen_width = screen.x;
    screen_height = screen.y;
    display_ratio = ratio_layout::DisplayRatio(screen_width, screen_height);
    ratio_type = ratio_layout::Classify(display_ratio, ratio_type);
    // An object wired in the scene wins; the search by name only fills an empty reference.
    if (!UIgamePromt) UIgamePromt = scene().findAny("UI_game_prompt");

    // The normal shape keeps these defaults, so it still writes scale 1 to both groups and moves
    // the prompt to its parent's origin.
    float groupA = 1.0f, groupB = 1.0f;
    engine::Vector3 prompt{0, 0, 0};
    const char* name = nullptr;
    switch (ratio_type)
    {
    case ratio_layout::kLong:
        groupA = 0.8f;
        groupB = 0.85f;
        prompt = {-65.0f, -36.0f, 0.0f};
        name = "Long_display";
        break;
    case ratio_layout::kNormal:
        name = "Normal_display";
        break;
    case ratio_layout::kPad:
        prompt = {40.0f, 15.0f, 0.0f};
        name = "Pad_display";
        break;
    default:
        // Leaving here also keeps the null name from reaching the log call at the end.
        return; // no shape: the scene's own layout stays
    }
    for (const GameObjectRef* o :
         {&garage_panel_settings, &garage_panel_shop, &garage_button_shop, &garage_button_to_game,
          &garage_button_upgrade, &garage_button_tuning, &garage_button_back_1, &garage_button_back_2})
        Scale(*o, engine::Vector3(groupA));
    for (const GameObjectRef* o : {&garage_right_feature, &garage_panel_upgrade_1, &garage_panel_upgrade_2,
                                   &garage_buttons_tuning_group})
        Scale(*o, engine::Vector3(groupB));
    for (const GameObjectRef& o : garage_tuning_panel)
        Scale(o, engine::Vector3(groupB));
    if (engine::GameObject* p = UIgamePromt.get()) p->transform().setLocalPosition(prompt);
    engine::Debug::Log(name); // written once the layout is in place
}

void UI_ratio_size_startmenu::Start()
{
    const engine::Vector2 screen = ui::Screen::size();
    screen_width = screen.x;
    screen_height = screen.y;
    display_ratio = ratio_layout::DisplayRatio(screen_width, screen_height);
    ratio_type = ratio_layout::Classify(display_ratio, ratio_type);
    engine::GameObject* advice = right_panel_advice.get();
    // The measured fields are already filled in by now, so they hold even when there is no panel
    // to scale.
    if (!advice) return;
    if (ratio_type == ratio_layout::kLong) advice->transform().setLocalScale({0.9f, 0.9f, 1});
    if (ratio_type == ratio_layout::kNormal) advice->transform().setLocalScale({1, 1, 1});
    if (ratio_type == ratio_layout::kPad) advice->transform().setLocalScale({1.1f, 1.1f, 1});
}
