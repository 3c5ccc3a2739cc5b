// A talking pair's spawner: before the first frame it makes two pedestrians at its two points,
// face to face, gives both the same talk time (a whole number of seconds, 12 to 44) so they stop
// together, and removes itself.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"

#include <vector>

class AICharacters_talk : public engine::Component
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;

    std::vector<engine::Template> humansPrefabs; // the pedestrians to choose from (scene)
    GameObjectRef AI_1_point;                    // where the first one stands (scene)
    GameObjectRef AI_2_point;                    // where the second one stands (scene)
    GameObjectRef AI_human_1;                    // the first one made
    GameObjectRef AI_human_2;                    // the second one made
    float talk_timer_random = 0.0f;              // the pair's talk time, seconds

    void Start() override;
};
