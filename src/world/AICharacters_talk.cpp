/*
 * Makes one pedestrian at each point, then hands both the same talk time before destroying its own
 * object.
 */
#include "world/AICharacters_talk.h"

#include "world/AICharacterControl.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"

namespace
{
engine::GameObject* MakeAt(const std::vector<engine::Template>& prefabs, engine::GameObject* point)
{
    // An empty list has no valid index to draw; Start skips the null this returns.
    if (prefabs.empty() || !point) return nullptr;
    // The upper bound is exclusive: three prefabs give 0 to 2. Each call draws separately, so both
    // pedestrians can come from the same prefab.
    const engine::Template& t = prefabs[engine::Random::Range(0, static_cast<int>(prefabs.size()))];
    return engine::Instantiate(t, point->transform().position(), point->transform().rotation());
}
} // namespace

void AICharacters_talk::Start()
{
    AI_human_1 = MakeAt(humansPrefabs, AI_1_point.get());
    AI_human_2 = MakeAt(humansPrefabs, AI_2_point.get());
    talk_timer_random = static_cast<float>(engine::Random::Range(12, 45));
    for (const GameObjectRef& h : {AI_human_1, AI_human_2})
        if (h)
            if (auto* ai = h->getComponent<AICharacterControl>())
            {
                ai->talk_mode = true;
                ai->talk_timer = talk_timer_random;
            }
    engine::Destroy(&gameObject());
}
