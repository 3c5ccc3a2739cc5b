// A flat ring that spreads out and fades over its lifetime (the pick-up ring's look).
#pragma once

#include "platform/engine/Component.h"

#include <memory>

namespace render
{
class Material;
}

namespace pickups
{

class RingPulse : public engine::Component
{
public:
    float duration = 0.8f;   // seconds to spread and fade
    float startScale = 0.3f; // of the ring's mesh
    float endScale = 3.2f;
    std::shared_ptr<render::Material> material; // its own, so that fading it fades this ring only

    void Update() override;

private:
    float age_ = 0.0f;
};

} // namespace pickups
