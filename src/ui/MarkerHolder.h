// An arrow at the edge of the round minimap pointing at a far place: the holder sits where the
// minimap camera is and turns to face its target across the ground; the arrow, its child out
// towards the edge, shows while the target is 94 m or more from the camera (its height above the
// street included, so with the town's camera the arrow comes as the target leaves the picture).
// Any object can be a target: the player's car, the map's waypoint, a mission's checkpoint. A
// target that is missing or hidden shows no arrow.
#pragma once

#include "platform/engine/Component.h"

class MarkerHolder : public engine::Component
{
public:
    static constexpr float kShowDistance = 94.0f;

    engine::Ref<engine::GameObject> miniMapCam; // "MinimapView (Camera)", found before the first frame
    engine::Ref<engine::GameObject> target;     // the marked place
    engine::Ref<engine::GameObject> icon;       // the arrow
    float distance1 = 0.0f;                     // last distance from the minimap camera to the target

    void Start() override;
    void Update() override;
};
