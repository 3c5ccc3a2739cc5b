/*
 * Builds the logo's canvas and animates it from a single clock. BuildLogoScene creates the
 * pictures and hands them to LogoAnimation through its Refs; on each update that component turns
 * the elapsed time into scales, alphas and fills through Phase. Leaving the scene is a separate
 * matter: an AnimationEventTrack on the same object sums the same frame times and calls the load
 * and delete operations at kLogoSeconds. The two clocks are tied only by that constant, from which
 * the closing fade also takes its end.
 */
#include "scenes/logo/LogoScene.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "scenes/logo/AnimationEventTrack.h"
#include "platform/ui/Factory.h"
#include "ui/LogotipLoad.h"

#include <algorithm>
#include <cmath>

namespace logo
{
namespace
{
using engine::Color;
using engine::Vector2;

// 0 before `from`, 1 after `to`, eased out in between.
float Phase(float t, float from, float to)
{
    // `to` must be greater than `from`, since their difference is the divisor. The cube makes most
    // of the change come early: halfway through, x = 0.5 gives 1 - 0.125 = 0.875.
    const float x = std::clamp((t - from) / (to - from), 0.0f, 1.0f);
    return 1.0f - (1.0f - x) * (1.0f - x) * (1.0f - x);
}

// The logo's motion: the emblem pops in with a small overshoot, the name rises into place, the
// gold rule draws itself under it, and the whole picture fades to black before the menu.
class LogoAnimation : public engine::Component
{
public:
    engine::Ref<ui::Image> glow, emblem, ring, car, rule, curtain;
    engine::Ref<ui::Text> title;

    void Update() override
    {
        t_ += engine::Time::deltaTime();
        const float pop = Phase(t_, 0.0f, 0.7f);
        // The sine adds up to 12% in the middle and is back to about zero at pop 1, so the size
        // settles at 1. At pop 0.5 the scale is 0.775 * 1.12 = 0.868.
        const float overshoot = 1.0f + 0.12f * std::sin(pop * 3.14159f);
        const float s = (0.55f + 0.45f * pop) * overshoot;
        for (auto* img : {emblem.get(), ring.get(), car.get()})
            if (img)
            {
                img->gameObject().transform().setLocalScale({s, s, 1});
                img->color.a = pop;
            }
        if (glow)
        {
            glow->color.a = 0.22f * pop;
            // The glow keeps growing, from 0.8 to 1.05, long after the emblem has settled at 0.7
            // s.
            const float g = 0.8f + 0.25f * Phase(t_, 0.2f, 2.4f);
            glow->gameObject().transform().setLocalScale({g, g, 1});
        }
        if (title)
        {
            const float rise = Phase(t_, 0.45f, 1.15f);
            title->color.a = rise;
            const engine::Vector3 p = title->gameObject().transform().localPosition();
            // Climbs from y -200 to -150, the height BuildLogoScene gives the title; change both
            // together. x and z stay as they were.
            title->gameObject().transform().setLocalPosition({p.x, -150.0f - 50.0f * (1.0f - rise), p.z});
        }
        if (rule) rule->fillAmount = Phase(t_, 0.9f, 1.7f);
        // Fully black at 2.95 s, 0.05 s before the events at 3 s change the scene.
        if (curtain) curtain->color.a = Phase(t_, 2.35f, kLogoSeconds - 0.05f);
    }

private:
    float t_ = 0.0f;
};
} // namespace

void BuildLogoScene(engine::Scene& s)
{
    // Stays open until endBatch at the bottom, so an early return in between would leave the batch
    // unfinished.
    s.beginBatch();
    engine::GameObject* cam = s.createObject("Logo_camera");
    cam->setTag("MainCamera");
    auto* camera = cam->addComponent<render::Camera>();
    camera->setClearMode(render::ClearMode::Color);
    camera->setBackgroundColor({0.03f, 0.04f, 0.07f, 1});

    engine::GameObject* logo = ui::CreateCanvas(s, "Logotip", 10);
    auto* anim = logo->addComponent<LogoAnimation>();
    logo->addComponent<LogotipLoad>();
    auto* events = logo->addComponent<AnimationEventTrack>();
    // Both events fall due in the same update; the track's stable sort keeps them in this order,
    // so the load is called before the delete.
    events->events = {{kLogoSeconds, "LoadScene_event", "1"}, {kLogoSeconds, "DeleteObject_event", ""}};

    ui::Image* back =
        ui::CreatePanel(*logo, "backdrop", {0.5f, 0.5f}, {0, 0}, {1920, 1080}, {0.05f, 0.07f, 0.12f, 1}, 0);
    back->shadow = false;
    back->rectTransform()->stretch();
    // a lighter band across the middle gives the backdrop depth
    ui::Image* band = ui::CreatePanel(*logo, "backdrop_band", {0.5f, 0.5f}, {0, 40}, {1920, 520},
                                      {0.09f, 0.12f, 0.2f, 1}, 0);
    band->shadow = false;

    const Vector2 mid{0.5f, 0.5f};
    // Created with alpha 0, like the title and the curtain; LogoAnimation raises it from there.
    anim->glow = ui::CreatePanel(*logo, "logo_glow", mid, {0, 110}, {620, 620}, {0.2f, 0.6f, 1, 0}, 0);
    anim->glow->shape = ui::Image::Shape::Circle;
    anim->glow->shadow = false;
    anim->emblem = ui::CreatePanel(*logo, "logo_emblem", mid, {0, 110}, {300, 300}, ui::theme::kAccent, 0);
    anim->emblem->shape = ui::Image::Shape::Circle;
    anim->ring = ui::CreatePanel(*logo, "logo_ring", mid, {0, 110}, {300, 300}, ui::theme::kGold, 0);
    anim->ring->shape = ui::Image::Shape::Ring;
    anim->ring->outlineWidth = 14;
    anim->ring->shadow = false;
    anim->car = ui::CreateIcon(*logo, "logo_car", ui::Icon::Car, mid, {0, 100}, {190, 190}, ui::theme::kText);

    anim->title = ui::CreateText(*logo, "logo_title", "KELMIRAD", mid, {0, -150}, {1400, 190}, 150,
                                 ui::Align::MiddleCenter, {1, 1, 1, 0});
    anim->title->bold = true;
    anim->title->shadow = true;
    anim->rule = ui::CreatePanel(*logo, "logo_rule", mid, {0, -265}, {560, 12}, ui::theme::kGold, 6);
    anim->rule->shadow = false;
    // Nothing of the rule is filled until its phase begins at 0.9 s.
    anim->rule->fillAmount = 0;

    anim->curtain = ui::CreatePanel(*logo, "logo_curtain", mid, {0, 0}, {1920, 1080}, {0, 0, 0, 0}, 0);
    anim->curtain->shadow = false;
    anim->curtain->raycastTarget = false;
    anim->curtain->rectTransform()->stretch();
    s.endBatch();
}

} // namespace logo
