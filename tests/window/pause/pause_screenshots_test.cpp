// Under a display: the pause menu, its settings page and its controls list in both languages,
// and the HUD with the keyboard's hints on its controls, each saved as PNG next to the build for a
// person to look at; the menu's pictures are checked to show the dark shade with bright words.
#include "support/WiredTownWindow.h"

#include "state/Game_settings.h"
#include "state/SavedKeys.h"
#include "ui/Pause_menu.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

namespace
{

class PauseWindow : public testing_support::WiredTownWindow
{
protected:
    void SetUp() override
    {
        openTown("pause-window");
        if (!window) return;
        frames(2);
    }
    void shoot(const std::string& name, bool menu)
    {
        for (int i = 0; i < 3; ++i)
            engine::Application::Frame(0.05f);
        testing_support::Picture pic;
        ASSERT_TRUE(testing_support::Capture(pic)) << name;
        ASSERT_TRUE(render::Screenshot::save(testing_support::ShotPath(name))) << name;
        if (!menu) return;
        const int r = pic.h / 3;
        const int bright =
            pic.count(pic.w / 2, pic.h / 2, r, [](const uint8_t* p) { return p[0] + p[1] + p[2] > 600; });
        const int dark =
            pic.count(pic.w / 2, pic.h / 2, r, [](const uint8_t* p) { return p[0] + p[1] + p[2] < 150; });
        EXPECT_GT(bright, r * 4) << name << ": the words";
        EXPECT_GT(dark, r * r) << name << ": the shade and the panel";
    }
};

TEST_F(PauseWindow, MenuSettingsAndControlsInBothLanguagesAndTheHudsKeyHints)
{
    if (!window) return;
    auto* menu = engine::Application::activeScene()->findObjectOfType<Pause_menu>();
    ASSERT_NE(menu, nullptr);

    // the HUD after a key: every control wears its key
    ui::Input::injectKey(ui::Key::Q, true);
    frames(1);
    ui::Input::injectKey(ui::Key::Q, false);
    for (int i = 0; i < 10; ++i)
        engine::Application::Frame(0.25f); // past the opening fade from black
    shoot("pause_hud_key_hints", false);

    for (const int ru : {0, 1})
    {
        game_settings::SetLanguage(ru);
        const std::string lang = ru ? "ru" : "en";
        menu->Pause();
        shoot("pause_menu_" + lang, true);
        menu->OpenSettings();
        shoot("pause_settings_" + lang, true);
        menu->OpenControls();
        shoot("pause_controls_" + lang, true);
        menu->Resume();
    }
}

} // namespace
