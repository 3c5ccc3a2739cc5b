/*
 * A routine begun in Start repeats the distance and visibility test until one look destroys the
 * root, which also ends the routine.
 */
#include "world/DestroyGameObject.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/kit/TrafficManager.h"
#include "platform/kit/TrafficSpawner.h"
#include "platform/render/MeshRenderer.h"

void DestroyGameObject::Awake()
{
    RegisterRoutine("check_dist", &DestroyGameObject::check_dist);
}

void DestroyGameObject::Start()
{
    StartRoutine("check_dist");
}

engine::Routine DestroyGameObject::check_dist()
{
    for (;;)
    {
        // Waiting first gives a newly made object 1.5 s before its first look.
        co_await engine::WaitSeconds(kCheckInterval);
        if (check()) co_return;
    }
}

bool DestroyGameObject::check()
{
    kit::TrafficManager* tm = kit::TrafficManager::instance();
    engine::GameObject* player = tm ? tm->player.get() : nullptr;
    if (!player) return false;
    const float d = engine::Distance(transform().position(), player->transform().position());
    // At exactly clearDistance the object stays. The distance is measured from this component's
    // own object, even when myRoot names another one to remove.
    if (d <= clearDistance) return false;
    engine::GameObject* root = myRoot ? myRoot.get() : &gameObject();
    const bool seen = myBody ? myBody->isVisible() : kit::SeenByAnyCamera(*root);
    if (seen) return false;
    engine::Destroy(root);
    return true;
}
