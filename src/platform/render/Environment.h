// The scene's light and air: ambient light (the game sets its intensity each frame for the
// time of day), sky gradient and fog. One per scene, made on first use.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

namespace render
{

using engine::Color;

class Environment : public engine::SceneSystem
{
public:
    Environment() = default;
    explicit Environment(engine::Scene&) {}

    static Environment& current(); // of the active scene (a spare one when there is none)
    static Environment& of(engine::Scene& scene) { return scene.system<Environment>(); }

    Color ambientColor{0.72f, 0.78f, 0.9f, 1.0f};
    float ambientIntensity = 1.0f; // 0 dark night .. 1 full day
    Color skyTop{0.28f, 0.5f, 0.86f, 1.0f};
    Color skyHorizon{0.75f, 0.85f, 0.95f, 1.0f};
    Color groundColor{0.42f, 0.4f, 0.36f, 1.0f}; // below the horizon and the light from below
    bool fog = true;
    Color fogColor{0.75f, 0.83f, 0.92f, 1.0f};
    float fogDensity = 0.0025f; // per metre, exponential squared
};

} // namespace render
