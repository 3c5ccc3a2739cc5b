/*
 * Draws one colour in Awake and writes it into the renderer's material.
 */
#include "world/AIcar_randomcolor.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/render/MeshRenderer.h"

void AIcar_randomcolor::Awake()
{
    thisRenderer = gameObject().getComponent<render::MeshRenderer>();
    if (!thisRenderer || car_colors.empty() || !thisRenderer->material()) return;
    // The upper bound is exclusive, so four colours give 0 to 3.
    const int i = engine::Random::Range(0, static_cast<int>(car_colors.size()));
    thisRenderer->material()->setColor(car_colors[static_cast<size_t>(i)]);
}
