// The screen-ratio layout: how a screen's shape is read, what each shape does to the garage's
// panels and the prompt window in the town and to the start menu's advice strip, that the shapes'
// names reach the log, and that a screen between two shapes leaves the scene's layout alone.
#include "game/startmenu/MenuFixture.h"
#include "support/WiredTown.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Screen.h"
#include "ui/UI_ratio_size.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using engine::GameObject;
using engine::Vector3;

// The screen the game sees for the life of one test.
struct ScreenOf
{
    explicit ScreenOf(engine::Vector2 size)
    {
        ui::Screen::SetDrawableSource([size] { return size; });
    }
    ~ScreenOf() { ui::Screen::SetDrawableSource({}); }
};

int Count(const std::string& line)
{
    const std::vector<std::string> lines = engine::Debug::Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

struct Shape
{
    float width, height;
    float ratio;
    int type;
    float groupA, groupB; // 0: left as the scene had it
    Vector3 prompt;
    float advice; // the advice strip's x and y scale
    const char* log;
};

// The scene's own layout before the shape is applied: scales and a prompt place no shape uses,
// so a screen between two shapes shows that nothing was touched.
constexpr float kAuthoredScale = 1.2f;
const Vector3 kAuthoredPrompt{5, 7, 0};

const Shape kShapes[] = {
    {2400, 1080, 2.232f, 1, 0.8f, 0.85f, {-65, -36, 0}, 0.9f, "Long_display"},
    {1920, 1080, 1.788f, 2, 1.0f, 1.0f, {0, 0, 0}, 1.0f, "Normal_display"},
    {2048, 1536, 1.343f, 3, 1.0f, 1.0f, {40, 15, 0}, 1.1f, "Pad_display"},
    {1885, 1000, 1.895f, 0, 0.0f, 0.0f, kAuthoredPrompt, 1.0f, nullptr},
    {1495, 1000, 1.505f, 0, 0.0f, 0.0f, kAuthoredPrompt, 1.0f, nullptr},
};

std::string Name(const Shape& s)
{
    return std::to_string(static_cast<int>(s.width)) + "x" + std::to_string(static_cast<int>(s.height));
}

TEST(ScreenRatio, EachShapeSetsTheGaragePanelsAndThePromptAndNamesItselfOnce)
{
    for (const Shape& shape : kShapes)
    {
        SCOPED_TRACE(Name(shape));
        ScreenOf screen({shape.width, shape.height});
        std::vector<GameObject*> groupA, groupB;
        GameObject* prompt = nullptr;
        UI_ratio_size* layout = nullptr;
        testing_support::TestApp app(
            [&](engine::Scene& s)
            {
                auto part = [&](const std::string& name)
                {
                    GameObject* o = s.createObject(name);
                    o->transform().setLocalScale(Vector3(kAuthoredScale));
                    return o;
                };
                layout = s.createObject("UI_ratio_size")->addComponent<UI_ratio_size>();
                for (auto f : {&UI_ratio_size::garage_panel_settings, &UI_ratio_size::garage_panel_shop,
                               &UI_ratio_size::garage_button_shop, &UI_ratio_size::garage_button_to_game,
                               &UI_ratio_size::garage_button_upgrade, &UI_ratio_size::garage_button_tuning,
                               &UI_ratio_size::garage_button_back_1, &UI_ratio_size::garage_button_back_2})
                    groupA.push_back((layout->*f = part("a" + std::to_string(groupA.size()))).get());
                for (auto f :
                     {&UI_ratio_size::garage_right_feature, &UI_ratio_size::garage_panel_upgrade_1,
                      &UI_ratio_size::garage_panel_upgrade_2, &UI_ratio_size::garage_buttons_tuning_group})
                    groupB.push_back((layout->*f = part("b" + std::to_string(groupB.size()))).get());
                for (auto& page : layout->garage_tuning_panel)
                    groupB.push_back((page = part("page" + std::to_string(groupB.size()))).get());
                // found by its name, hidden as it waits for a prompt
                prompt = s.createObject("UI_game_prompt");
                prompt->transform().setLocalPosition(kAuthoredPrompt);
                prompt->setActive(false);
            },
            "screen-ratio");
        engine::Debug::Clear();
        app.frames(2);

        EXPECT_NEAR(layout->display_ratio, shape.ratio, 5e-4f);
        EXPECT_EQ(layout->ratio_type, shape.type);
        EXPECT_EQ(layout->screen_width, shape.width);
        EXPECT_EQ(layout->screen_height, shape.height);
        EXPECT_EQ(layout->UIgamePromt.get(), prompt);
        const float a = shape.groupA > 0 ? shape.groupA : kAuthoredScale;
        const float b = shape.groupB > 0 ? shape.groupB : kAuthoredScale;
        for (GameObject* o : groupA)
            EXPECT_EQ(o->transform().localScale(), Vector3(a)) << o->name();
        for (GameObject* o : groupB)
            EXPECT_EQ(o->transform().localScale(), Vector3(b)) << o->name();
        EXPECT_EQ(prompt->transform().localPosition(), shape.prompt);
        for (const char* name : {"Long_display", "Normal_display", "Pad_display"})
            EXPECT_EQ(Count(name), shape.log && std::string(shape.log) == name ? 1 : 0) << name;
    }
}

TEST(ScreenRatio, TheStartMenusAdviceStripFollowsTheShapeWithoutALogLine)
{
    for (const Shape& shape : kShapes)
    {
        SCOPED_TRACE(Name(shape));
        ScreenOf screen({shape.width, shape.height});
        engine::Debug::Clear();
        startmenu_test::MenuFixture f;
        auto* layout = f.menu->gameObject().getComponent<UI_ratio_size_startmenu>();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->ratio_type, shape.type);
        EXPECT_NEAR(layout->display_ratio, shape.ratio, 5e-4f);
        GameObject* advice = layout->right_panel_advice.get();
        ASSERT_NE(advice, nullptr);
        EXPECT_EQ(advice->name(), "ButtonNextAdvice");
        EXPECT_EQ(advice->transform().localScale(), Vector3(shape.advice, shape.advice, 1));
        for (const char* name : {"Long_display", "Normal_display", "Pad_display"})
            EXPECT_EQ(Count(name), 0) << name;
    }
}

// In the town as the game wires it: the shape of the screen at the start shrinks the garage's
// real panels on a long screen, moves the prompt window, and stays as it is when the window is
// later resized to another shape.
TEST(ScreenRatio, TheTownsLongScreenLayoutHoldsThroughAResize)
{
    ScreenOf screen({2400, 1080});
    testing_support::WiredTown app("screen-ratio-town");
    app.frames(2);
    engine::Scene& s = app.scene();
    auto scale = [&](const char* name)
    {
        GameObject* o = s.findAny(name);
        return o ? o->transform().localScale().x : -1.0f;
    };
    const struct
    {
        const char* name;
        float scale;
    } expected[] = {{"settings_window", 0.8f},
                    {"shop_window", 0.8f},
                    {"ui_button_to_shop", 0.8f},
                    {"button_garage_exit", 0.8f},
                    {"button_upgrade_enter", 0.8f},
                    {"button_tuning_enter", 0.8f},
                    {"button_upgrade_exit_to_maingarage", 0.8f},
                    {"button_tuning_exit_to_upgrademenu", 0.8f},
                    {"ui_leftfeaturepanel", 0.85f},
                    {"card_upgrade_powerengine", 0.85f},
                    {"card_upgrade_maxspeed", 0.85f},
                    {"tuning_tabs", 0.85f},
                    {"Panel_wheelpanels", 0.85f},
                    {"Panel_colorpanels", 0.85f},
                    {"Panel_tintedpanels", 0.85f},
                    {"Panel_suspenspanels", 0.85f},
                    {"Panel_spoilerpanels", 0.85f}};
    for (const auto& e : expected)
        EXPECT_FLOAT_EQ(scale(e.name), e.scale) << e.name;
    GameObject* prompt = s.findAny("UI_game_prompt");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->transform().localPosition(), Vector3(-65, -36, 0));
    EXPECT_TRUE(engine::Debug::Contains("Long_display"));

    ui::Screen::SetDrawableSource([] { return engine::Vector2(2048, 1536); });
    app.frames(3);
    EXPECT_FLOAT_EQ(scale("settings_window"), 0.8f) << "the shape is read once, at the start";
    EXPECT_EQ(prompt->transform().localPosition(), Vector3(-65, -36, 0));
    EXPECT_FALSE(engine::Debug::Contains("Pad_display"));
}

} // namespace
