// Keeps the minimap camera over the player: each frame it takes the x and z of the object tagged
// "Player" (the object named "Main Camera" while there is none) and keeps its own height. The
// player's arrow goes with it (its turn is the main camera's heading, kept by the arrow itself),
// and a bought house gets its mark.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

#include <vector>

namespace engine
{
class GameObject;
}

namespace town
{

class MinimapFollow : public engine::Component
{
public:
    engine::Ref<engine::GameObject> playerArrow; // kept under the camera
    struct Bought
    {
        const char* key; // the house's saved purchase key
        engine::Ref<engine::GameObject> icon;
    };
    std::vector<Bought> boughtHouses; // shown once their house is bought

    void LateUpdate() override;

private:
    engine::Ref<engine::GameObject> target_;
    long long lastSearch_ = -1000; // frame of the last look for the player
    bool housesChecked_ = false;
};

} // namespace town
