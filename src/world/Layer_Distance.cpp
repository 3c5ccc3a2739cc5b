/*
 * Passes the whole distance array to the camera through one shared apply, which looks the camera
 * up on each call and does nothing without one.
 */
#include "world/Layer_Distance.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"

static_assert(render::Camera::kLayers == 32, "one distance per camera layer");

void Layer_Distance::Start()
{
    apply();
}

void Layer_Distance::Update()
{
    apply();
}

void Layer_Distance::apply()
{
    if (auto* cam = gameObject().getComponent<render::Camera>()) cam->setLayerCullDistances(distances);
}
