// Paints a traffic car as it is made in one colour drawn from its list, on the renderer it sits
// on. The car's paint is its own material, so every painted panel takes the colour. An empty
// list leaves the car as built.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

#include <vector>

namespace render
{
class MeshRenderer;
}

class AIcar_randomcolor : public engine::Component
{
public:
    engine::Ref<render::MeshRenderer> thisRenderer; // set as it wakes
    std::vector<engine::Color> car_colors;

    void Awake() override; // as the car is made, before its first frame
};
