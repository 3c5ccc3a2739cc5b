/*
 * Builds the reset screen as a camera and a canvas whose one button fills the picture and is the
 * parent of the ring, the icon and the texts. The StoryResetScreen component on the canvas gets
 * pointers to the three texts, which start empty, and receives the button's click.
 */
#include "scenes/reset/ResetScene.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Factory.h"
#include "ui/StoryResetScreen.h"

namespace reset
{

void BuildResetScene(engine::Scene& s)
{
    // The objects are created, and the screen's text pointers filled in, before endBatch closes
    // the batch; additions belong between the two calls.
    s.beginBatch();
    engine::GameObject* cam = s.createObject("Reset_camera");
    cam->setTag("MainCamera");
    auto* camera = cam->addComponent<render::Camera>();
    camera->setClearMode(render::ClearMode::Color);
    camera->setBackgroundColor({0.02f, 0.02f, 0.04f, 1});

    engine::GameObject* canvas = ui::CreateCanvas(s, "Reset_canvas");
    auto* screen = canvas->addComponent<StoryResetScreen>();

    // the whole screen is the button: a tap anywhere goes back to the menu
    ui::Button* tap = ui::CreateButton(*canvas, "BackToMenu", "", {0.5f, 0.5f}, {0, 0}, {1920, 1080},
                                       {0.04f, 0.05f, 0.09f, 1});
    // Replaces the fixed 1920 by 1080 size, so the tap area also covers screens of another shape.
    tap->gameObject().getComponent<ui::RectTransform>()->stretch();
    if (auto* bg = tap->gameObject().getComponent<ui::Image>())
    {
        bg->shape = ui::Image::Shape::Rect;
        bg->shadow = false;
    }
    tap->pressedColor = {1, 1, 1, 1};
    // The method is chosen by this string, so it has to change together with the name the screen
    // answers to.
    tap->callOnClick(*screen, "BackToMenu");
    engine::GameObject& t = tap->gameObject();
    ui::Image* ring =
        ui::CreatePanel(t, "reset_ring", {0.5f, 0.5f}, {0, 170}, {190, 190}, ui::theme::kGold, 0);
    ring->shape = ui::Image::Shape::Ring;
    ring->outlineWidth = 10;
    ring->shadow = false;
    // Shares the ring's anchor and offset to sit at its centre: 190 less two outlines of 10 leaves
    // 170, so the 100 wide arrow has 35 clear on each side.
    ui::CreateIcon(t, "reset_icon", ui::Icon::ArrowLeft, {0.5f, 0.5f}, {0, 170}, {100, 100},
                   ui::theme::kGold);
    ui::Text* head = ui::CreateText(t, "text_story_reset", "", {0.5f, 0.5f}, {0, 0}, {1600, 120}, 80);
    head->bold = true;
    head->shadow = true;
    head->bestFit = true;
    head->wrap = false;
    screen->text_story_reset = head;
    screen->text_story_hint = ui::CreateText(t, "text_story_hint", "", {0.5f, 0.5f}, {0, -110}, {1400, 110},
                                             40, ui::Align::UpperCenter, ui::theme::kTextDim);
    screen->text_tap = ui::CreateText(t, "text_tap", "", {0.5f, 0}, {0, 90}, {1000, 70}, 36,
                                      ui::Align::MiddleCenter, ui::theme::kTextDim);
    s.endBatch();
}

} // namespace reset
