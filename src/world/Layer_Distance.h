// How far the camera on this object draws each layer, in metres (0: as far as the camera sees).
// Given to the camera at the start and again every frame, so a change shows at once.
#pragma once

#include "platform/engine/Component.h"

#include <array>

class Layer_Distance : public engine::Component
{
public:
    std::array<float, 32> distances{};

    void Start() override;
    void Update() override;

private:
    void apply();
};
