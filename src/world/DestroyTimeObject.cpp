/*
 * Awake exposes the removal under the name Start invokes after destroy_time seconds, so both
 * strings must match.
 */
#include "world/DestroyTimeObject.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"

void DestroyTimeObject::Awake()
{
    Expose("Destroystart", &DestroyTimeObject::Destroystart);
}

void DestroyTimeObject::Start()
{
    Invoke("Destroystart", destroy_time);
}

void DestroyTimeObject::Destroystart()
{
    engine::Destroy(&gameObject());
}
