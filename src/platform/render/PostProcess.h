// The scene object that switches the post-process pass (colour grading and vignette) at high
// quality: it runs while this component is enabled on an active object.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

namespace render
{

class PostProcess : public engine::Component
{
public:
    float exposure = 1.0f;
    float contrast = 1.08f;
    float saturation = 1.12f;
    engine::Color tint{1.0f, 0.98f, 0.95f, 1.0f}; // multiplies the picture (warm by default)
    float vignette = 0.35f;                       // 0 none .. 1 dark corners

    static PostProcess* active(); // the first enabled one in the active scene, or null
    static PostProcess* activeIn(engine::Scene& scene);

    void Awake() override;
    void OnDestroy() override;

private:
    bool registered_ = false;
};

} // namespace render
