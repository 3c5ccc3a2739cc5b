// Every screen of the game on every window shape: the town's HUD on foot and in the car, the
// garage's screens and overlays and the start menu's panels, laid out for a wide phone, a common
// screen, a tablet, a small desktop window, an old 4:3 window and a portrait one. On each, no two
// controls a player sees cover each other, every one lies inside the screen, and no text runs out
// of its plate. The town starts on one shape and the window is then resized through all of them,
// as a desktop player may do while playing.
#include "game/startmenu/MenuFixture.h"
#include "support/WiredTown.h"

#include "garage/Garage_controller.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Automation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "player/GameControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using engine::GameObject;
using engine::Vector2;

struct Window
{
    Vector2 size;
    float enlarged = 1.0f; // the interface scaled up over what the window would give
};

const Window kWindows[] = {
    {{2400, 1080}}, {{1920, 1080}}, {{2048, 1536}},      {{1280, 720}},
    {{800, 600}},   {{720, 1280}},  {{1280, 720}, 1.5f}, // a player's larger interface on a small window
};

std::string Describe(const Window& w)
{
    std::string s =
        std::to_string(static_cast<int>(w.size.x)) + "x" + std::to_string(static_cast<int>(w.size.y));
    if (w.enlarged != 1.0f) s += " enlarged " + std::to_string(w.enlarged);
    return s;
}

// Puts the window at that size; an enlarged interface is what a smaller reference resolution
// gives, so every canvas of the scene is asked for it.
void Resize(engine::Scene& scene, const Window& w)
{
    ui::Screen::SetDrawableSource([size = w.size] { return size; });
    for (ui::Canvas* c : ui::Canvas::Ordered(scene))
        if (auto* scaler = c->gameObject().getComponent<ui::CanvasScaler>())
            scaler->referenceResolution = Vector2(1920.0f, 1080.0f) / w.enlarged;
    ui::Canvas::LayoutAll(scene);
}

struct Placed
{
    std::string path;
    GameObject* object;
    ui::Rect rect; // screen pixels
};

bool Within(GameObject* inner, GameObject* outer)
{
    for (engine::Transform* t = &inner->transform(); t; t = t->parent())
        if (&t->gameObject() == outer) return true;
    return false;
}

// The plates and panels a player reads, beside every button, slider and field.
const char* const kPlates[] = {
    // the town's HUD
    "Minimap", "Counter_money", "Counter_gold", "Counter_packs", "text_garage_button", "Speed_panel",
    "UI_game_prompt",
    // the garage
    "player_name_panel", "text_money_panel", "text_gold_parts_panel", "ui_leftfeaturepanel",
    "secretpack_panel", "secretpack_panel_comlete", "card_upgrade_powerengine", "card_upgrade_maxspeed",
    "tuning_items", "settings_window", "shop_window",
    // the start menu
    "text_game_name", "warning_box", "choose_header", "name_box"};

// Pairs a design lays over each other on purpose, or never shows together.
bool Allowed(const Placed& a, const Placed& b)
{
    const std::pair<const char*, const char*> allowed[] = {
        {"secretpack_panel", "secretpack_panel_comlete"}, // one or the other, by the packs found
    };
    for (const auto& [x, y] : allowed)
        if ((a.object->name() == x && b.object->name() == y) ||
            (a.object->name() == y && b.object->name() == x))
            return true;
    return false;
}

std::vector<Placed> Controls(GameObject& root)
{
    std::vector<Placed> out;
    std::vector<GameObject*> todo{&root};
    while (!todo.empty())
    {
        GameObject* o = todo.back();
        todo.pop_back();
        if (!o->activeInHierarchy()) continue;
        for (engine::Transform* c : o->transform().children())
            todo.push_back(&c->gameObject());
        const bool plate = std::find_if(std::begin(kPlates), std::end(kPlates),
                                        [&](const char* n) { return o->name() == n; }) != std::end(kPlates);
        auto* selectable = o->getComponent<ui::Selectable>();
        if (!plate && !(selectable && selectable->enabled())) continue;
        if (auto* rt = o->getComponent<ui::RectTransform>())
            out.push_back({o->path(), o, rt->screenBounds()});
    }
    return out;
}

// What the player sees under `root` (one screen, or one overlay over it) on this window.
void ExpectLaidOut(engine::Scene& scene, GameObject& root, const std::string& where)
{
    ui::Canvas::LayoutAll(scene);
    const Vector2 screen = ui::Screen::size();
    const std::vector<Placed> all = Controls(root);
    EXPECT_GE(all.size(), 2u) << where;
    for (size_t i = 0; i < all.size(); ++i)
    {
        const Placed& a = all[i];
        EXPECT_TRUE(a.rect.min.x >= -1.0f && a.rect.min.y >= -1.0f && a.rect.max.x <= screen.x + 1.0f &&
                    a.rect.max.y <= screen.y + 1.0f)
            << where << ": " << a.path << " lies at (" << a.rect.min.x << ", " << a.rect.min.y << ")-("
            << a.rect.max.x << ", " << a.rect.max.y << "), off the " << screen.x << "x" << screen.y
            << " screen";
        for (size_t j = i + 1; j < all.size(); ++j)
        {
            const Placed& b = all[j];
            if (Within(a.object, b.object) || Within(b.object, a.object) || Allowed(a, b)) continue;
            const float w = std::min(a.rect.max.x, b.rect.max.x) - std::max(a.rect.min.x, b.rect.min.x);
            const float h = std::min(a.rect.max.y, b.rect.max.y) - std::max(a.rect.min.y, b.rect.min.y);
            EXPECT_FALSE(w > 1.0f && h > 1.0f)
                << where << ": " << a.path << " and " << b.path << " overlap by " << w << " x " << h << " px";
        }
    }
    // every text that shows fits its own rect, which its plate holds
    for (ui::Text* t : root.getComponentsInChildren<ui::Text>())
    {
        if (!t->gameObject().activeInHierarchy() || !t->enabled() || t->text.empty()) continue;
        const ui::Rect room = t->rectTransform()->rect();
        const ui::TextLayout l = t->layoutIn(room);
        EXPECT_TRUE(l.extent.x <= room.size().x + 0.5f && l.extent.y <= room.size().y + 0.5f)
            << where << ": '" << t->text << "' in " << t->gameObject().path() << " needs " << l.extent.x
            << " x " << l.extent.y << " of " << room.size().x << " x " << room.size().y;
    }
}

void ExpectEveryWindow(engine::Scene& scene, GameObject& root, const std::string& state)
{
    for (const Window& w : kWindows)
    {
        Resize(scene, w);
        ExpectLaidOut(scene, root, state + " at " + Describe(w));
    }
    Resize(scene, {{1920, 1080}});
}

struct ScreenOf
{
    explicit ScreenOf(Vector2 size)
    {
        ui::Screen::SetDrawableSource([size] { return size; });
    }
    ~ScreenOf() { ui::Screen::SetDrawableSource({}); }
};

// The town starts on a long, a normal and a pad screen, so each shape's layout is the one seen.
class TownLayout : public ::testing::TestWithParam<Vector2>
{
};

TEST_P(TownLayout, HudAndGarageFitEveryWindow)
{
    ScreenOf start(GetParam());
    testing_support::WiredTown app("screen-layout");
    ui::StartService();
    app.frames(3);
    engine::Scene& s = app.scene();
    GameObject* hud = s.findAny("HUD");
    ASSERT_NE(hud, nullptr);
    ExpectEveryWindow(s, *hud, "on foot");

    // a prompt open over the HUD
    GameObject* prompt = s.findAny("UI_game_prompt");
    ASSERT_NE(prompt, nullptr);
    prompt->setActive(true);
    ExpectEveryWindow(s, *hud, "with a prompt");
    prompt->setActive(false);

    auto* garage = s.findAny("Garage_controller")->getComponent<Garage_controller>();
    GameObject& screen = *garage->ui_garage;
    garage->button_garage_enter();
    app.frames(2);
    ExpectEveryWindow(s, screen, "the garage");
    garage->button_upgrade_enter();
    app.frames(2);
    ExpectEveryWindow(s, screen, "the upgrades");
    garage->button_tuning_enter();
    app.frames(2);
    ExpectEveryWindow(s, screen, "the tuning");
    // the overlays cover the screen under them by design: what they hold is checked on its own
    garage->button_setting_enter();
    app.frames(2);
    ExpectEveryWindow(s, *s.findAny("settings_window"), "the settings");
    garage->button_setting_exit();
    garage->button_shop_enter();
    app.frames(2);
    ExpectEveryWindow(s, *s.findAny("shop_window"), "the task board");
    garage->button_shop_exit();
    garage->button_garage_exit();
    app.frames(2);

    GameObject* man = s.findAny("main_character_man");
    ASSERT_NE(man, nullptr);
    man->transform().setPositionAndRotation({780.4f, 21.0f, 812.6f}, engine::Euler(0, 180, 0));
    app.frames(10);
    ui::Found<ui::Button> in = ui::FindButton("getInVehicle");
    ASSERT_TRUE(in) << in.reason;
    ASSERT_TRUE(ui::Click(*in.widget));
    app.frames(10);
    ASSERT_TRUE(GameControl::driving);
    ExpectEveryWindow(s, *hud, "in the car");
}

INSTANTIATE_TEST_SUITE_P(StartShapes, TownLayout,
                         ::testing::Values(Vector2(2400, 1080), Vector2(1920, 1080), Vector2(2048, 1536)),
                         [](const auto& info)
                         {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

TEST(MenuLayout, EveryPanelFitsEveryWindow)
{
    for (const Vector2 start : {Vector2(2400, 1080), Vector2(1920, 1080), Vector2(2048, 1536)})
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(start.x)));
        ScreenOf screen(start);
        startmenu_test::MenuFixture f;
        engine::Scene& s = *engine::Application::activeScene();
        Start_game& m = *f.menu;
        GameObject* panels[] = {m.UI_main_start.get(), m.UI_warning_save_start.get(),
                                m.UI_choose_character.get(), m.UI_choose_character_name.get()};
        for (GameObject* p : panels)
            p->setActive(false);
        for (GameObject* p : panels)
        {
            p->setActive(true);
            ExpectEveryWindow(s, *p, p->name());
            p->setActive(false);
        }
    }
}

} // namespace
