// Turns the scene's canvases into Dear ImGui draw lists, back to front, in framebuffer pixels.
// This runs headless too (no GL is touched), which tests and benchmarks use.
#pragma once

#include "platform/engine/Math.h"

#include <string>
#include <vector>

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

// Lays out too. panel: lines of text shown in a dark box at the top left, over everything (the
// frame figures of F3).
DrawStats BuildDrawData(const engine::Scene& scene, engine::Vector2 framebufferSize,
                        const std::vector<std::string>* panel = nullptr);
ImDrawData* LastDrawData(); // what the last build produced

} // namespace ui
