// An interior's volume: the minimap shows the street, which means nothing indoors, so it is hidden
// while the player is inside and back as soon as the player leaves.
#pragma once

#include "platform/engine/Component.h"

class OutHomeControll : public engine::Component
{
public:
    engine::Ref<engine::GameObject> Minimap_mask;     // the minimap's picture
    engine::Ref<engine::GameObject> Minimap_template; // its frame

    void Start() override;
    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
};
