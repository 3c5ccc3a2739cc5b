// Turns the garage camera's rig about the display car: a finger (or the mouse) dragged across the
// free part of the garage screen turns it about the vertical by speedModifier degrees a pixel,
// against the drag, as far round as the player likes. Touches that began on a panel are the
// panel's, not the camera's.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/Input.h"

class GarageCameraRotate : public engine::Component
{
public:
    ui::Touch touch;                          // the last touch read
    engine::Quaternion rotationY{1, 0, 0, 0}; // the last turn step
    float speedModifier = 1.0f;               // degrees of turn a screen pixel

    void Update() override;
};
