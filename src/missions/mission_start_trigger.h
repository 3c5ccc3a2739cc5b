// A mission's start zone in the town. The player walking in on foot starts its mission, once per
// town load: the zone then takes itself away. While its mission can start (the intro is over, no
// mission runs and the town has the mission) the zone shows its glowing ring in the town and its
// icon on the minimap, so that a player finds it; otherwise both are hidden and the zone ignores
// the player.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace physics
{
class Collider;
}

class mission_start_trigger : public engine::Component
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;

    GameObjectRef MissionController; // "Mission_controller", found at creation
    int mission_value = 0;           // the mission this zone starts (scene value)
    GameObjectRef marker;            // the glowing ring over the zone
    GameObjectRef minimap_icon;      // the zone's icon on the minimap

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(physics::Collider& other) override;
    void OnDestroy() override;

private:
    bool CanStart() const;
    void ShowMarkers(bool shown);
};
