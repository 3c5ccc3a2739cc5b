// Places the rating terminal at one of its candidate points, drawn at random at each load,
// unless the player has already rated the game ("no_rating_save").
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"

#include <vector>

class Rating_terminal_spawn : public engine::Component
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;

    engine::Template terminal;                        // the rating terminal to place
    std::vector<GameObjectRef> spawn_terminal_points; // candidate places (position and rotation)
    GameObjectRef spawn_point;                        // the place chosen at this load
    GameObjectRef placed;                             // the terminal placed at this load, if any

    void Awake() override;
};
