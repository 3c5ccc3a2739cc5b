// The scene-wide settings: environment, quality level, post-process switch.
#include "platform/engine/Application.h"
#include "platform/engine/Shared.h"
#include "platform/render/Environment.h"
#include "platform/render/PostProcess.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderWorld.h"

#include <algorithm>

namespace render
{

int Quality::current = 1;
KEL_SHARED(Quality, current);

void Quality::setLevel(int level)
{
    // Out-of-range levels are pulled to the nearest end: 7 becomes 1 and -3 becomes 0.
    current = std::clamp(level, 0, 1);
}

int Quality::level()
{
    return current;
}

Environment& Environment::current()
{
    if (engine::Scene* s = engine::Application::activeScene()) return s->system<Environment>();
    // With no active scene all callers share this one object, so values set on it stay there and
    // do not carry over to a scene's own environment.
    static Environment spare;
    return spare;
}

PostProcess* PostProcess::active()
{
    engine::Scene* s = engine::Application::activeScene();
    return s ? activeIn(*s) : nullptr;
}

PostProcess* PostProcess::activeIn(engine::Scene& scene)
{
    // The first enabled entry wins, in the order Awake registered them.
    for (PostProcess* p : RenderWorld::of(scene)->postProcesses)
        if (p->isActiveAndEnabled()) return p;
    return nullptr;
}

void PostProcess::Awake()
{
    RenderWorld::of(scene())->postProcesses.push_back(this);
    registered_ = true;
}

void PostProcess::OnDestroy()
{
    // The flag keeps an object that never went through Awake from touching the list.
    if (registered_) RenderWorld::remove(RenderWorld::of(scene())->postProcesses, this);
    registered_ = false;
}

} // namespace render
