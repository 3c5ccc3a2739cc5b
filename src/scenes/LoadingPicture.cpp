/*
 * Builds a small private scene once and redraws it on demand with a new bar length. The
 * constructor lays out the camera, canvas, emblem, title and bar, and keeps a reference to the bar
 * alone. After that, show changes only the bar's fill and hands the whole scene to the window.
 * With no current window at construction, scene_ stays empty and every later show returns without
 * drawing.
 */
#include "scenes/LoadingPicture.h"

#include "platform/render/Camera.h"
#include "platform/render/Window.h"
#include "platform/ui/Factory.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace scenes
{

LoadingPicture::LoadingPicture()
{
    if (!render::Window::current()) return;
    scene_ = std::make_unique<engine::Scene>(-1);
    engine::Scene& s = *scene_;
    // Everything down to endBatch is created inside one batch; an early return added in between
    // would leave it open.
    s.beginBatch();
    engine::GameObject* cam = s.createObject("Loading_camera");
    auto* camera = cam->addComponent<render::Camera>();
    camera->setClearMode(render::ClearMode::Color);
    camera->setBackgroundColor({0.03f, 0.04f, 0.07f, 1});

    engine::GameObject* root = ui::CreateCanvas(s, "Loading", 10);
    ui::Image* back =
        ui::CreatePanel(*root, "backdrop", {0.5f, 0.5f}, {0, 0}, {1920, 1080}, {0.05f, 0.07f, 0.12f, 1}, 0);
    back->shadow = false;
    back->rectTransform()->stretch();
    ui::Image* band = ui::CreatePanel(*root, "backdrop_band", {0.5f, 0.5f}, {0, 40}, {1920, 520},
                                      {0.09f, 0.12f, 0.2f, 1}, 0);
    band->shadow = false;
    // the logo's emblem: the car in a gold ring, and the name under it
    const engine::Vector2 mid{0.5f, 0.5f};
    ui::Image* emblem =
        ui::CreatePanel(*root, "loading_emblem", mid, {0, 130}, {260, 260}, ui::theme::kAccent, 0);
    emblem->shape = ui::Image::Shape::Circle;
    ui::Image* ring = ui::CreatePanel(*root, "loading_ring", mid, {0, 130}, {260, 260}, ui::theme::kGold, 0);
    ring->shape = ui::Image::Shape::Ring;
    ring->outlineWidth = 12;
    ring->shadow = false;
    ui::CreateIcon(*root, "loading_car", ui::Icon::Car, mid, {0, 122}, {165, 165}, ui::theme::kText);
    ui::Text* title = ui::CreateText(*root, "loading_title", "KELMIRAD", mid, {0, -100}, {1400, 150}, 120,
                                     ui::Align::MiddleCenter, {1, 1, 1, 1});
    title->bold = true;
    title->shadow = true;
    // the bar: a dark track and a gold fill
    ui::Image* track =
        ui::CreatePanel(*root, "loading_track", mid, {0, -250}, {760, 28}, {0.02f, 0.03f, 0.05f, 1}, 14);
    track->shadow = false;
    // 8 units smaller than the track both ways (752 by 20 inside 760 by 28), so a 4-unit dark rim
    // stays visible all round. Each radius is half its height, which rounds the ends fully.
    bar_ = ui::CreatePanel(*root, kBarName, mid, {0, -250}, {752, 20}, ui::theme::kGold, 10);
    bar_->shadow = false;
    bar_->fillAmount = 0.0f;
    s.endBatch();
}

LoadingPicture::~LoadingPicture() = default;

void LoadingPicture::show(float fraction, bool present)
{
    render::Window* w = render::Window::current();
    if (!scene_ || !w) return;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    // A repeated fraction is not presented again. shown_ starts at -1, outside the clamped range,
    // so the first show(0) still draws.
    if (present && fraction == shown_) return;
    shown_ = fraction;
    if (bar_) bar_->fillAmount = fraction;
    if (present)
        w->showNow(*scene_);
    else
        w->drawOnly(*scene_);
}

} // namespace scenes
