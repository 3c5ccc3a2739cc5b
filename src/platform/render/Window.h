// The game window: SDL2 with an OpenGL 3.3 core context, resizable, fullscreen from the command
// line or F11, HiDPI aware (the drawable may hold more pixels than the window has points).
// As an application service it pumps events, draws the scene and shows each frame.
#pragma once

#include "platform/engine/Application.h"
#include "platform/render/Renderer.h"

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <vector>

namespace render
{

using EventListener = std::function<void(const SDL_Event&)>;

class Window : public engine::AppService
{
public:
    // Opens the window from --window, --fullscreen and adds it to the application's services;
    // null (with a log line) when no display or GL 3.3 context can be had.
    static std::shared_ptr<Window> Open(const engine::AppConfig& config);
    static Window* current(); // the open window, null headless
    ~Window() override;

    int addEventListener(EventListener listener); // every SDL event, in order; returns an id
    void removeEventListener(int id);

    int width() const { return width_; } // window size in points
    int height() const { return height_; }
    int drawableWidth() const { return drawableWidth_; } // framebuffer size in pixels
    int drawableHeight() const { return drawableHeight_; }
    float pixelDensity() const; // drawable pixels per point
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void setVsync(bool on); // frames wait for the screen's refresh, or are shown at once
    void setTitle(const char* title);
    SDL_Window* sdlWindow() const { return window_; }
    SDL_GLContext glContext() const { return context_; }
    Renderer& renderer() { return *renderer_; }
    static int contextGeneration(); // changes whenever a GL context is made or destroyed
    bool framePending() const;      // a drawn frame waits in the back buffer to be shown
    // The GL renderer is a CPU one (llvmpipe, softpipe, SwiftShader): costly GPU features stay off.
    bool softwareRasterizer() const { return softwareRasterizer_; }

    // Application service
    void beginFrame() override; // shows the last frame, then pumps events
    void render(engine::Scene& scene) override;
    // Draws a scene that is not the active one (a loading picture) and shows it at once.
    void showNow(engine::Scene& picture);
    void drawOnly(engine::Scene& picture); // the same, left in the back buffer as a frame to be shown
    void shutdown() override;

private:
    Window() = default;
    void refreshSize();
    void present();
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::vector<std::pair<int, EventListener>> listeners_;
    int nextListener_ = 1;
    int width_ = 0, height_ = 0, drawableWidth_ = 0, drawableHeight_ = 0;
    int windowedWidth_ = 1280, windowedHeight_ = 720; // the size F11 goes back to
    bool fullscreen_ = false;
    bool framePending_ = false;
    bool softwareRasterizer_ = false;
};

} // namespace render
