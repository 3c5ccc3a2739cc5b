// The town controller as the town wires it: every field it reaches set, the horns on the car,
// the death cameras waiting switched off, and on the HUD the finder and horn buttons in place of
// the placeholders and the death panel over every control.
#include "core/Game_controller.h"
#include "garage/Garage_controller.h"
#include "scenes/templates/Templates.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "support/WiredTown.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace
{
using engine::GameObject;

TEST(TownControllerWiring, HangsTheControllerOnTheTownWithEverythingItReaches)
{
    testing_support::WiredTown app("towncontroller-wiring");
    app.frames(1);
    engine::Scene& s = app.scene();
    GameObject* holder = s.findAny("Game_controller");
    ASSERT_TRUE(holder);
    auto* gc = holder->getComponent<Game_controller>();
    ASSERT_TRUE(gc);

    EXPECT_EQ(gc->main_camera.get(), s.findAny("Main Camera"));
    ASSERT_TRUE(gc->garage_controller);
    EXPECT_TRUE(gc->garage_controller->getComponent<Garage_controller>());
    EXPECT_EQ(gc->main_game_car.get(), s.findAny(templates::kPlayerCarName));
    EXPECT_EQ(gc->main_character_man.get(), s.findAny(templates::kManName));
    EXPECT_EQ(gc->main_character_woman.get(), s.findAny(templates::kWomanName));
    EXPECT_EQ(gc->main_game_player.get(), gc->main_character_man.get()) << "no choice saved: the man plays";
    EXPECT_EQ(gc->minimap_car_icon.get(), s.findAny("Minimap_car_icon"));
    EXPECT_EQ(gc->minimap_car_backflash.get(), s.findAny("Minimap_car_backflash"));
    EXPECT_GT(gc->teleport_points.size(), 50u);
    for (const auto& p : gc->teleport_points)
    {
        ASSERT_TRUE(p);
        const engine::Vector3 at = p->transform().position();
        EXPECT_TRUE(at.x > 420 && at.x < 1540 && at.z > 420 && at.z < 1290) << p->name();
    }

    // the horns sound from the car: a short toot and a held loop, neither on its own
    ASSERT_TRUE(gc->horn && gc->horn_2);
    EXPECT_TRUE(gc->horn->transform().isChildOf(&gc->main_game_car->transform()));
    EXPECT_EQ(gc->horn->clip()->name(), "horn");
    EXPECT_EQ(gc->horn_2->clip()->name(), "horn_hold");
    EXPECT_TRUE(gc->horn_2->loop());
    EXPECT_FALSE(gc->horn->isPlaying() || gc->horn_2->isPlaying());

    for (const auto* cam : {&gc->CutSceneDeathCamera_1, &gc->CutSceneDeathCamera_2})
    {
        ASSERT_TRUE(*cam);
        auto* camera = (*cam)->getComponent<render::Camera>();
        ASSERT_TRUE(camera);
        EXPECT_FALSE(camera->enabled()) << "the death cutscene switches it on";
    }

    // the HUD: the finder and the horn took the placeholders' places
    EXPECT_EQ(s.findAny("Button_find_car"), nullptr);
    EXPECT_EQ(s.findAny("Button_horn"), nullptr);
    ASSERT_TRUE(gc->button_find_teleport_car);
    EXPECT_EQ(gc->button_find_teleport_car->name(), "ButtonTeleportMainCar");
    EXPECT_FALSE(gc->button_find_teleport_car->activeSelf());
    auto* finderRect = gc->button_find_teleport_car->getComponent<ui::RectTransform>();
    EXPECT_EQ(finderRect->anchoredPosition(), ui::Vector2(380, -250));
    GameObject* hornObj = s.findAny("HornOn");
    ASSERT_TRUE(hornObj);
    EXPECT_EQ(hornObj->transform().parent()->gameObject().name(), "Car_controls") << "shown while driving";
    auto* horn = hornObj->getComponent<ui::Button>();
    horn->pointerDown({7, {0, 0}});
    EXPECT_TRUE(gc->horn_2->isPlaying());
    horn->pointerUp({7, {0, 0}}, false);
    EXPECT_FALSE(gc->horn_2->isPlaying());

    ASSERT_TRUE(gc->UI_death_panel);
    GameObject* death = gc->UI_death_panel.get();
    EXPECT_FALSE(death->activeSelf());
    EXPECT_TRUE(death->transform().find("text_death")) << "the garage's words on it";
    // the death scene that follows the panel switches the HUD canvas off, so the panel lies on the
    // cutscenes' canvas, over the HUD and under that scene's fade
    engine::Transform* canvas = death->transform().parent();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->gameObject().name(), "Cutscene_UI");
    engine::Transform* fade = canvas->find("blackout_image");
    ASSERT_TRUE(fade);
    EXPECT_LT(death->transform().siblingIndex(), fade->siblingIndex()) << "the fade darkens it too";
}

} // namespace
