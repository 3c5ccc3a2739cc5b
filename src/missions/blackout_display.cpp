/*
 * Sums frame times from creation; that total starts the alpha's fall and later triggers the
 * object's destruction.
 */
#include "missions/blackout_display.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"

#include <algorithm>

void blackout_display::Awake()
{
    image = gameObject().getComponent<ui::Image>();
    globaltime = 0.0f;
}

void blackout_display::Update()
{
    const float dt = engine::Time::deltaTime();
    globaltime += dt;
    // From alpha 1 the fade takes 1 / 0.6, about 1.67 s, so it ends near 1.77 s, before kLifetime.
    if (globaltime > kHold)
        if (ui::Image* img = image.get()) img->color.a = std::clamp(img->color.a - kRate * dt, 0.0f, 1.0f);
    if (globaltime > kLifetime && !leaving_)
    {
        leaving_ = true; // destroyed once: the object goes at the end of this frame
        scene().destroy(&gameObject());
    }
}
