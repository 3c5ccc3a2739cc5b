// The town's HUD as laid out on the screen, on foot, at the garage hall's door and in the car: no
// two controls a player sees (buttons and pedals, the counters, the minimap, the garage button's
// label, the speed panel) overlap, so none lies on another or hides its label.
#include "support/WiredTown.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Automation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"
#include "player/GameControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

struct Placed
{
    std::string path;
    engine::GameObject* object;
    ui::Rect rect; // screen pixels
};

ui::Rect OnScreen(const ui::RectTransform& rt)
{
    const ui::Rect r = rt.rect();
    const ui::Vector2 a = rt.toScreen().apply(r.min), b = rt.toScreen().apply(r.max);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

bool Within(engine::GameObject* inner, engine::GameObject* outer)
{
    for (engine::Transform* t = &inner->transform(); t; t = t->parent())
        if (&t->gameObject() == outer) return true;
    return false;
}

// What a player sees of the HUD now: the visible buttons, and the plates and panels named here.
std::vector<Placed> Controls(engine::Scene& scene)
{
    ui::Canvas::LayoutAll(scene);
    std::vector<Placed> out;
    engine::GameObject* hud = scene.findAny("HUD");
    if (!hud) return out;
    const char* panels[] = {"Minimap",       "Counter_money",      "Counter_gold",
                            "Counter_packs", "text_garage_button", "Speed_panel"};
    std::vector<engine::GameObject*> todo{hud};
    while (!todo.empty())
    {
        engine::GameObject* o = todo.back();
        todo.pop_back();
        if (!o->activeInHierarchy()) continue;
        for (engine::Transform* c : o->transform().children())
            todo.push_back(&c->gameObject());
        const bool named = std::find_if(std::begin(panels), std::end(panels),
                                        [&](const char* n) { return o->name() == n; }) != std::end(panels);
        if (!named && !o->getComponent<ui::Button>()) continue;
        if (auto* rt = o->getComponent<ui::RectTransform>()) out.push_back({o->path(), o, OnScreen(*rt)});
    }
    return out;
}

void ExpectNoOverlap(engine::Scene& scene, const char* state)
{
    const std::vector<Placed> all = Controls(scene);
    EXPECT_GT(all.size(), 6u) << state;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
        {
            const Placed &a = all[i], &b = all[j];
            if (Within(a.object, b.object) || Within(b.object, a.object)) continue; // a label on its button
            const float w = std::min(a.rect.max.x, b.rect.max.x) - std::max(a.rect.min.x, b.rect.min.x);
            const float h = std::min(a.rect.max.y, b.rect.max.y) - std::max(a.rect.min.y, b.rect.min.y);
            EXPECT_FALSE(w > 1.0f && h > 1.0f)
                << state << ": " << a.path << " and " << b.path << " overlap by " << w << " x " << h << " px";
        }
}

TEST(HudLayout, NoTwoControlsOverlapOnFootOrInTheCar)
{
    testing_support::WiredTown app("hud-layout");
    ui::StartService();
    app.frames(3);
    ExpectNoOverlap(app.scene(), "on foot");

    // at the garage hall's door, its button among the on-foot controls
    engine::GameObject* man = app.scene().findAny("main_character_man");
    ASSERT_NE(man, nullptr);
    man->transform().setPositionAndRotation({878.0f, 20.05f, 811.0f}, engine::Euler(0, 90, 0));
    app.frames(10);
    ASSERT_TRUE(ui::FindButton("button_door")) << "the door's button shows";
    ExpectNoOverlap(app.scene(), "at the garage door");

    // beside the driver's door, then in
    man->transform().setPositionAndRotation({780.4f, 21.0f, 812.6f}, engine::Euler(0, 180, 0));
    app.frames(10);
    ui::Found<ui::Button> in = ui::FindButton("getInVehicle");
    ASSERT_TRUE(in) << in.reason;
    ASSERT_TRUE(ui::Click(*in.widget));
    app.frames(10);
    ASSERT_TRUE(GameControl::driving);
    ExpectNoOverlap(app.scene(), "in the car");
}

} // namespace
