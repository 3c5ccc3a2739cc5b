// Under a display: the welcome (prompt 0) and the death prompt (prompt 10) on the town's HUD in
// English and in Russian, each saved as PNG next to the build (prompt_<n>_<language>.png) for a
// person to look at, and checked to show the window at the top with its words in it.
#include "support/WiredTownWindow.h"

#include "garage/Garage_controller.h"
#include "ui/UIGame_promt.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

namespace
{

class PromptWindow : public testing_support::WiredTownWindow
{
protected:
    void SetUp() override
    {
        openTown("prompt-window");
        if (!window) return;
        frames(2);
    }
};

TEST_F(PromptWindow, WelcomeAndDeathInBothLanguages)
{
    if (!window) return;
    engine::GameObject* holder = engine::Find("UIGame_promt");
    ASSERT_TRUE(holder);
    auto* display = holder->getComponent<UIGame_promt>();
    auto* garage = display->garage_controller->getComponent<Garage_controller>();
    struct Shot
    {
        int number;
        float language;
        const char* name;
        const char* title;
    };
    const Shot shots[] = {{0, 0.0f, "prompt_0_en", "Welcome to Kelmirad!"},
                          {0, 1.0f, "prompt_0_ru", "Добро пожаловать в Кельмирад!"},
                          {10, 0.0f, "prompt_10_en", "Back on your feet"},
                          {10, 1.0f, "prompt_10_ru", "Снова на ногах"}};
    for (const Shot& shot : shots)
    {
        garage->language_nomber = shot.language;
        UIGame_promt::prompt_active = true;
        UIGame_promt::prompt_stopactive = true;
        UIGame_promt::prompt_nomber = shot.number;
        // the opening second and a little more, in a few long frames: every frame drawn costs
        for (int i = 0; i < 5; ++i)
            engine::Application::Frame(0.25f);
        ASSERT_TRUE(display->prompt_window->activeSelf()) << shot.name;
        EXPECT_EQ(display->prompt_name_text->text, shot.title);
        testing_support::Picture pic;
        ASSERT_TRUE(testing_support::Capture(pic)) << shot.name;
        ASSERT_TRUE(render::Screenshot::save(testing_support::ShotPath(shot.name))) << shot.name;

        // the window's box on the picture: mostly the dark panel, with bright letters in it
        const ui::Rect box = display->prompt_window->getComponent<ui::RectTransform>()->screenBounds();
        const float sx = pic.w / ui::Screen::size().x, sy = pic.h / ui::Screen::size().y;
        const int cx = static_cast<int>(box.center().x * sx),
                  cy = pic.h - static_cast<int>(box.center().y * sy);
        const int r = static_cast<int>(box.size().y * sy * 0.45f);
        EXPECT_LT(cy, pic.h / 3) << shot.name << ": the window sits at the top";
        const int dark = pic.count(cx, cy, r, [](const uint8_t* p) { return p[0] + p[1] + p[2] < 140; });
        const int bright = pic.count(cx, cy, r, [](const uint8_t* p) { return p[0] + p[1] + p[2] > 600; });
        EXPECT_GT(dark, r * r * 2) << shot.name << ": the panel";
        EXPECT_GT(bright, r * 2) << shot.name << ": the words";
    }
    UIGame_promt::prompt_stopactive = true;
    frames(1);
}

} // namespace
