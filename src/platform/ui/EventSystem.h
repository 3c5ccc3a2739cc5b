// Hit testing and pointer dispatch over the scene's canvases. The topmost raycast target under
// a point takes it; the nearest selectable at or above that object handles it.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Selectable.h"

#include <string>

namespace engine
{
class Scene;
class GameObject;
} // namespace engine

namespace ui
{

struct Hit
{
    Graphic* graphic = nullptr;       // the topmost raycast target, null when nothing is there
    Selectable* selectable = nullptr; // its handler, null when the target has none
    explicit operator bool() const { return graphic != nullptr; }
};

class EventSystem
{
public:
    static constexpr int kAutomationPointer = 1 << 20; // pointer ids from here are scripted

    static Hit Raycast(const engine::Scene& scene, Vector2 screenPoint); // after Canvas::LayoutAll
    static bool IsOverUI(const engine::Scene& scene, Vector2 screenPoint);

    // One pointer's life; a pointer that goes down on a selectable keeps it until it goes up.
    static Hit PointerDown(engine::Scene& scene, const Pointer& p);
    static void PointerMove(engine::Scene& scene, const Pointer& p);
    static void PointerUp(engine::Scene& scene, const Pointer& p);
    static Selectable* PressedBy(int pointerId);

    static void Process(engine::Scene& scene); // this frame's touches and edits (the input phase)
    static void Reset();                       // drop every press (scene change)
};

std::string Describe(const engine::GameObject& o); // its path, for messages

} // namespace ui
