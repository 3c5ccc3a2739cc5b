// Under a display: a HUD with Russian and English text drawn over the scene, read back from the
// framebuffer. Text pixels must lie where the text's layout says, and nowhere else on its panel.
#include "platform/render/Screenshot.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "support/WindowShots.h"
#include "platform/ui/Factory.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

#include <filesystem>

using engine::Vector2;

namespace
{
// The two titles get different colours so that each can be measured on its own: IsYellow and
// IsGreen below are tuned to these values, and a change here needs a matching change there.
constexpr ui::Color kYellow{1.0f, 0.86f, 0.1f, 1.0f};
constexpr ui::Color kGreen{0.3f, 1.0f, 0.45f, 1.0f};

// The test finds Settings, its two titles, Map and Garage by these names, so they have to match
// the paths it uses.
void BuildHud(engine::Scene& s)
{
    engine::GameObject* c = ui::CreateCanvas(s, "ui_game");
    // the money counter, top left
    ui::Image* money = ui::CreatePanel(*c, "Money", {0, 1}, {40, -40}, {380, 110}, ui::theme::kPanel, 55);
    ui::CreateIcon(money->gameObject(), "Coin", ui::Icon::Coin, {0, 0.5f}, {20, 0}, {76, 76},
                   ui::theme::kGold);
    ui::CreateText(money->gameObject(), "Value", "12 500", {1, 0.5f}, {-30, 0}, {250, 90}, 56,
                   ui::Align::MiddleRight)
        ->bold = true;
    ui::CreateButton(*c, "Garage", "Гараж", {1, 1}, {-40, -40}, {330, 110}, ui::theme::kAccent,
                     ui::Icon::Garage);
    ui::CreateIconButton(*c, "Horn", ui::Icon::Horn, {0, 0}, {60, 60}, 170);
    ui::CreateIconButton(*c, "Gas", ui::Icon::Pedal, {1, 0}, {-60, 60}, 200, ui::theme::kGood);
    ui::CreateIconButton(*c, "Brake", ui::Icon::Brake, {1, 0}, {-300, 60}, 170, ui::theme::kDanger);

    // a minimap-like picture from a texture, framed
    static std::shared_ptr<render::Texture> checker =
        render::Texture::Checker(64, 4, {1.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f, 1.0f});
    ui::Image* map = ui::CreatePanel(*c, "Map", {1, 1}, {-40, -190}, {260, 260}, {1, 1, 1, 1}, 0);
    map->shape = ui::Image::Shape::Texture;
    // The checker is a static, so the lambda needs no capture and the texture is still there when
    // frames are drawn after this function has returned.
    map->textureSource = [] { return checker->glId(); };
    map->outlineWidth = 0;

    // the settings panel in both languages
    ui::Image* panel =
        ui::CreatePanel(*c, "Settings", {0.5f, 0.5f}, {0, 0}, {1000, 640}, {0.08f, 0.1f, 0.16f, 1.0f});
    // The panel behind the titles is opaque, which keeps the scene's own colours out of the pixel
    // counts taken on it.
    ui::Text* ru = ui::CreateText(panel->gameObject(), "Title_ru", "Настройки игры", {0.5f, 1}, {0, -40},
                                  {900, 100}, 72, ui::Align::UpperCenter, kYellow);
    ru->bold = true;
    ui::CreateText(panel->gameObject(), "Title_en", "Volume of sounds", {0.5f, 1}, {0, -160}, {900, 80}, 56,
                   ui::Align::UpperCenter, kGreen);
    ui::CreateSlider(panel->gameObject(), "Volume", {0.5f, 1}, {0, -260}, {700, 80}, 0.7f);
    ui::CreateInputField(panel->gameObject(), "Name", "Введите имя", {0.5f, 0}, {0, 170}, {700, 100}, 16)
        ->setText("Алёна");
    // squashed only horizontally: the button and its label draw half as wide
    ui::Button* back =
        ui::CreateButton(panel->gameObject(), "Back", "Назад / Back", {0.5f, 0}, {0, 40}, {520, 110});
    back->transform().setLocalScale({0.5f, 1.0f, 1.0f});
}

// The screen box of a text's laid-out lines, in framebuffer pixels from the top.
struct Box
{
    float x0, y0, x1, y1;
};
// Lays the text out again in its own rect and maps the corners of each line to the screen, so the
// box follows the layout and not the drawn pixels.
Box TextBox(const ui::Text& t, float fbHeight)
{
    const ui::RectTransform& rt = *t.rectTransform();
    const ui::TextLayout l = t.layoutIn(rt.rect());
    // Starts inside out, so the first corner replaces every side. A layout without lines leaves it
    // that way; Split then finds no pixel inside and returns a share of 0, which fails the check
    // on the share.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    // Two opposite corners are enough for each line: the top left, and the point one line width to
    // the right and one text size down. Layout y grows upwards, hence the minus.
    for (const ui::TextLine& line : l.lines)
        for (const Vector2 corner : {line.topLeft, line.topLeft + Vector2(line.width, -l.size)})
        {
            const Vector2 p = rt.toScreen().apply(corner);
            b.x0 = std::min(b.x0, p.x);
            b.x1 = std::max(b.x1, p.x);
            // Screen y counts from the bottom and picture rows from the top. With a height of 720,
            // a point at y 700 lands on row 20.
            b.y0 = std::min(b.y0, fbHeight - p.y);
            b.y1 = std::max(b.y1, fbHeight - p.y);
        }
    return b;
}

using testing_support::Picture;

// kYellow is about 255, 219, 26 in bytes and passes with room for blended glyph edges. kGreen
// fails on its red of about 77.
bool IsYellow(const uint8_t* p)
{
    return p[0] > 170 && p[1] > 140 && p[2] < 110;
}
// kGreen is about 77, 255, 115 in bytes and passes; kYellow fails on its red of 255.
bool IsGreen(const uint8_t* p)
{
    return p[1] > 170 && p[0] < 150 && p[2] < 170;
}

// Share of matching pixels inside the box, and count of matching pixels on the panel outside it.
std::pair<float, int> Split(const Picture& pic, const Box& box, const Box& panel,
                            bool (*match)(const uint8_t*))
{
    int in = 0, inTotal = 0, out = 0;
    // The scan keeps 8 pixels away from each side of the panel, so its border does not take part
    // in either count.
    for (int y = static_cast<int>(panel.y0) + 8; y < static_cast<int>(panel.y1) - 8; ++y)
        for (int x = static_cast<int>(panel.x0) + 8; x < static_cast<int>(panel.x1) - 8; ++x)
        {
            // The box is widened by 2 pixels at the sides, 4 above and 6 below, so soft edges and
            // letter tails that hang under the line count as text and not as strays.
            const bool inside = x >= box.x0 - 2 && x <= box.x1 + 2 && y >= box.y0 - 4 && y <= box.y1 + 6;
            const bool m = match(pic.at(x, y));
            if (inside)
            {
                ++inTotal;
                in += m;
            }
            else
                out += m;
        }
    // The guard avoids a division by zero when no scanned pixel lies in the box.
    return {inTotal ? static_cast<float>(in) / inTotal : 0.0f, out};
}
} // namespace

TEST(UiHudScreenshot, RussianAndEnglishTextLieWhereTheirLayoutSays)
{
    const std::string dir = testing_support::FreshDir("ui-window");
    const engine::AppConfig c = testing_support::WindowConfig(dir, 1280, 720);
    engine::Application::Start(c);
    std::shared_ptr<render::Window> window = render::Window::Open(c);
    if (!window) GTEST_SKIP() << "no display";
    ui::StartService();
    engine::Application::RegisterScene(0, BuildHud);
    engine::Application::LoadSceneNow(0);
    for (int i = 0; i < 3; ++i)
        engine::Application::Frame(1.0f / 60.0f);

    Picture pic;
    ASSERT_TRUE(testing_support::Capture(pic));
    // Everything below compares widget positions in framebuffer pixels with this picture, so the
    // two widths have to agree.
    ASSERT_EQ(pic.w, window->drawableWidth());
    const std::string png = testing_support::ShotPath("ui_hud_screenshot");
    EXPECT_TRUE(render::Screenshot::save(png));

    engine::Scene& scene = *engine::Application::activeScene();
    const ui::Image& panelImage = *scene.find("ui_game/Settings")->getComponent<ui::Image>();
    const Vector2 pmin = panelImage.rectTransform()->toScreen().apply(panelImage.rectTransform()->rect().min);
    const Vector2 pmax = panelImage.rectTransform()->toScreen().apply(panelImage.rectTransform()->rect().max);
    // Flipping y swaps the corners: the top row comes from pmax and the bottom row from pmin. With
    // a height of 720 and pmax.y at 600, y0 is 120.
    const Box panel{pmin.x, pic.h - pmax.y, pmax.x, pic.h - pmin.y};

    const Box ru = TextBox(*scene.find("ui_game/Settings/Title_ru")->getComponent<ui::Text>(), pic.h);
    const Box en = TextBox(*scene.find("ui_game/Settings/Title_en")->getComponent<ui::Text>(), pic.h);
    const auto [ruShare, ruStray] = Split(pic, ru, panel, IsYellow);
    const auto [enShare, enStray] = Split(pic, en, panel, IsGreen);
    // Thin strokes fill only a small part of their box, so a share of 8 percent already shows that
    // glyphs were drawn there.
    EXPECT_GT(ruShare, 0.08f) << "the Russian title's glyphs are drawn in its box";
    EXPECT_GT(enShare, 0.08f) << "the English line's glyphs are drawn in its box";
    EXPECT_LT(ruStray, 20) << "no yellow text pixels elsewhere on the panel";
    EXPECT_LT(enStray, 20) << "no green text pixels elsewhere on the panel";

    // the dark panel covers its rect: its centre row between the texts is panel colour
    const uint8_t* mid = pic.at(static_cast<int>((panel.x0 + panel.x1) / 2), static_cast<int>(panel.y0 + 20));
    // The panel colour 0.08, 0.1, 0.16 is about 20, 26 and 41 in bytes, 87 together, so 150 leaves
    // room while still ruling out bright text or scene.
    EXPECT_LT(mid[0] + mid[1] + mid[2], 150);

    // the texture is drawn where the map's rect lies
    const ui::RectTransform& mapRect = *scene.find("ui_game/Map")->getComponent<ui::RectTransform>();
    const Vector2 mc = mapRect.screenCenter();
    int magenta = 0, cyan = 0;
    // Steps of 6 from -60 to 60 give 21 by 21, or 441 samples around the map's centre; each
    // checker colour must take more than 50 of them.
    for (int dy = -60; dy <= 60; dy += 6)
        for (int dx = -60; dx <= 60; dx += 6)
        {
            const uint8_t* p = pic.at(static_cast<int>(mc.x) + dx, pic.h - static_cast<int>(mc.y) + dy);
            magenta += p[0] > 200 && p[1] < 60 && p[2] > 200;
            cyan += p[0] < 60 && p[1] > 200 && p[2] > 200;
        }
    EXPECT_GT(magenta, 50);
    EXPECT_GT(cyan, 50);

    // the mouse is a finger: a real left click in the window presses the garage button
    ui::Button& garage = *scene.find("ui_game/Garage")->getComponent<ui::Button>();
    int clicks = 0;
    garage.onClick.push_back([&clicks] { ++clicks; });
    const Vector2 at = garage.rectTransform()->screenCenter();
    // Each event gets a frame of its own, so the press and the lift are handled one after the
    // other, as with a real click.
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
    {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window->sdlWindow());
        e.button.button = SDL_BUTTON_LEFT;
        // SDL reports the mouse in window units, while the button's centre is in framebuffer
        // pixels. On a display with double pixel density, pixel 1920 of 2560 becomes 960 of 1280.
        // The next line does the same for y and flips it, since SDL counts from the top.
        e.button.x = static_cast<int>(at.x / pic.w * window->width());
        e.button.y = static_cast<int>((1.0f - at.y / pic.h) * window->height());
        SDL_PushEvent(&e);
        engine::Application::Frame(1.0f / 60.0f);
    }
    engine::Application::Frame(1.0f / 60.0f);
    EXPECT_EQ(clicks, 1);

    // The application shuts down while this test still holds its reference to the window, which is
    // let go only afterwards.
    engine::Application::Shutdown();
    window.reset();
    // With an error code the removal does not throw, so a failed clean-up cannot fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
