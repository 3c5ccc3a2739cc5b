// A short-lived thing (a puff of debris, a splash, a flash) that removes itself a set time after
// it appears.
#pragma once

#include "platform/engine/Component.h"

class DestroyTimeObject : public engine::Component
{
public:
    float destroy_time = 10.0f; // seconds

    void Awake() override;
    void Start() override;
    void Destroystart();
};
