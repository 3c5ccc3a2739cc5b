// Keeps the minimap camera over the player: each frame it takes the x and z of the object tagged
// "Player" (the object named "Main Camera" while there is none) and keeps its own height.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine
{
class GameObject;
}

namespace town
{

class MinimapFollow : public engine::Component
{
public:
    void LateUpdate() override;

private:
    engine::Ref<engine::GameObject> target_;
    long long lastSearch_ = -1000; // frame of the last look for the player
};

} // namespace town
