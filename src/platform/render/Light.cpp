/*
 * Lists the light in its scene's RenderWorld from Awake until OnDestroy, which skips the removal
 * if Awake never ran.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderWorld.h"

namespace render
{

void Light::Awake()
{
    RenderWorld::of(scene())->lights.push_back(this);
    registered_ = true;
}

void Light::OnDestroy()
{
    if (registered_) RenderWorld::remove(RenderWorld::of(scene())->lights, this);
    registered_ = false;
}

} // namespace render
