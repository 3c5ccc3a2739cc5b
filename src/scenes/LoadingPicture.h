// The picture shown while a scene is being built (the town takes seconds): the game's emblem and
// name over the logo's backdrop, and a bar that fills as the build goes on. It is a small scene of
// its own, drawn straight to the window between the build's steps; headless it is never made.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Image.h"

#include <memory>

namespace scenes
{

class LoadingPicture
{
public:
    LoadingPicture(); // built only when a window is open
    ~LoadingPicture();
    LoadingPicture(const LoadingPicture&) = delete;
    LoadingPicture& operator=(const LoadingPicture&) = delete;

    // Draws the picture with the bar at fraction (0..1). Shown at once, or, with present false,
    // left in the back buffer (where a test reads it back).
    void show(float fraction, bool present = true);
    engine::Scene* scene() const { return scene_.get(); }
    static constexpr const char* kBarName = "loading_bar";

private:
    std::unique_ptr<engine::Scene> scene_;
    engine::Ref<ui::Image> bar_;
    float shown_ = -1.0f;
};

} // namespace scenes
