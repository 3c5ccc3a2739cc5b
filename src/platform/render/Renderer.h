// Draws the active scene: the sun's shadow map, every enabled camera in depth order, the
// post-process pass, then the overlays (the UI) on the default framebuffer. The window owns it.
#pragma once

#include "platform/engine/Scene.h"

#include <functional>
#include <memory>

namespace render
{

struct FrameStats
{
    int drawCalls = 0;       // every draw of the frame, shadow pass included
    int shadowDrawCalls = 0; // of those, into the shadow map
    int staticDrawCalls = 0; // of all, the merged static batches (shadow pass included)
    int triangles = 0;
    int staticBatches = 0;    // merged batches of static renderers in the scene
    int visibleRenderers = 0; // dynamic renderers drawn by some camera
    int particles = 0;
};

using Overlay = std::function<void(int drawableWidth, int drawableHeight)>;

class Renderer
{
public:
    Renderer();
    ~Renderer();

    // Called after the 3D scene and the post-process pass, with the default framebuffer bound and
    // its full viewport set, before the picture is shown. Returns an id for removeOverlay.
    static int addOverlay(Overlay overlay);
    static void removeOverlay(int id);
    static const FrameStats& lastFrame();
    static void countDrawCall(int triangles = 0); // overlays report their draws here
    // The scene being drawn, for overlays: not always the active one (a loading picture is drawn
    // while the next scene is being built). Null outside render.
    static engine::Scene* drawingScene();

    void render(engine::Scene& scene, int drawableWidth, int drawableHeight); // needs a GL context

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace render
