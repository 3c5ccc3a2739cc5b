// A checkpoint's marker, turning about the vertical at spin_speed degrees a second.
#pragma once

#include "platform/engine/Component.h"

class Miss_check_rotate : public engine::Component
{
public:
    float spin_speed = 50.0f; // degrees per second
    float rotate_y = 0.0f;    // the angle so far

    void Update() override;
};
