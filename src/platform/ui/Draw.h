// Turns the scene's canvases into Dear ImGui draw lists, back to front, in framebuffer pixels.
// This runs headless too (no GL is touched), which tests and benchmarks use.
#pragma once

#include "platform/engine/Math.h"

struct ImDrawData;

namespace engine
{
class Scene;
}

namespace ui
{

struct DrawStats
{
    int widgets = 0; // graphics drawn
    int vertices = 0;
    int indices = 0;
    int commands = 0; // draw calls the frame will make
};

DrawStats BuildDrawData(const engine::Scene& scene, engine::Vector2 framebufferSize); // lays out too
ImDrawData* LastDrawData(); // what the last build produced

} // namespace ui
