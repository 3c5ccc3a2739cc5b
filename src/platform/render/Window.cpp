#include "platform/render/Window.h"

#include "platform/engine/FrameProfile.h"

#include "platform/engine/Debug.h"
#include "platform/render/Png.h"

#include <GL/glew.h>

#include <algorithm>
#include <string>
#include <vector>

namespace render
{

namespace
{
Window* g_current = nullptr;
int g_contextGeneration = 0;

// The game's own picture in the title bar and the task switcher; without it a window manager shows
// a blank or generic one. A window without its icon still plays, with a line in the log.
void SetIcon(SDL_Window* window)
{
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    std::string error;
    if (!WindowIcon(w, h, pixels, error))
    {
        engine::Debug::LogWarning("window: no icon: " + error);
        return;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon)
    {
        engine::Debug::LogWarning(std::string("window: no icon: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon); // SDL keeps its own copy
    SDL_FreeSurface(icon);
}
} // namespace

Window* Window::current()
{
    return g_current;
}

int Window::contextGeneration()
{
    return g_contextGeneration;
}

std::shared_ptr<Window> Window::Open(const engine::AppConfig& config)
{
    if (g_current)
    {
        engine::Debug::LogWarning("window: already open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        engine::Debug::LogError(std::string("window: no display: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    std::shared_ptr<Window> w(new Window());
    w->fullscreen_ = config.fullscreen;
    w->windowedWidth_ = std::max(config.windowWidth, 160);
    w->windowedHeight_ = std::max(config.windowHeight, 120);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = w->windowedWidth_, height = w->windowedHeight_;
    SDL_Rect screen{};
    if (config.fullscreen && SDL_GetDisplayBounds(0, &screen) == 0)
    {
        // Made at the screen's size and place, without a border: with no window manager to carry
        // out the fullscreen request the window would keep its windowed size while the game drew
        // for the whole screen, and only a corner of the picture would show.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        x = screen.x, y = screen.y, width = screen.w, height = screen.h;
    }
    else if (config.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow("Kelmirad", x, y, width, height, flags);
    if (!w->window_)
    {
        engine::Debug::LogError(std::string("window: cannot open: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SetIcon(w->window_);
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_)
    {
        engine::Debug::LogError(std::string("window: no OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    // GLEW reports a missing GLX display on Wayland even though every entry point loaded.
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY)
    {
        engine::Debug::LogError(std::string("window: cannot load OpenGL: ") +
                                reinterpret_cast<const char*>(glewGetErrorString(glew)));
        SDL_GL_DeleteContext(w->context_);
        SDL_DestroyWindow(w->window_);
        w->context_ = nullptr;
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    while (glGetError() != GL_NO_ERROR)
    {
    }
    SDL_GL_SetSwapInterval(1);
    {
        const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string renderer = name ? name : "";
        for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
            if (renderer.find(cpu) != std::string::npos) w->softwareRasterizer_ = true;
    }
    ++g_contextGeneration;
    g_current = w.get();
    w->refreshSize();
    w->renderer_ = std::make_unique<Renderer>();
    engine::Debug::Log(std::string("window: ") + std::to_string(w->width_) + "x" +
                       std::to_string(w->height_) + " (" + std::to_string(w->drawableWidth_) + "x" +
                       std::to_string(w->drawableHeight_) + " pixels), " +
                       reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    engine::Application::AddService(w);
    return w;
}

Window::~Window()
{
    shutdown();
}

void Window::shutdown()
{
    if (!window_) return;
    renderer_.reset(); // its GL objects go while the context stands
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    ++g_contextGeneration;
    if (g_current == this) g_current = nullptr;
    listeners_.clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::addEventListener(EventListener listener)
{
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Window::removeEventListener(int id)
{
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

float Window::pixelDensity() const
{
    return width_ > 0 ? static_cast<float>(drawableWidth_) / width_ : 1.0f;
}

void Window::setVsync(bool on)
{
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on)
        engine::Debug::LogWarning(std::string("window: no vertical sync: ") + SDL_GetError());
}

void Window::setFullscreen(bool on)
{
    if (!window_ || on == fullscreen_) return;
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    SDL_Rect screen{};
    const bool haveScreen = SDL_GetDisplayBounds(display, &screen) == 0;
    if (on && haveScreen)
    {
        // Cover the screen first, so that the window has the screen's size even where no window
        // manager carries out the fullscreen request (the game draws for the size it is told).
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, screen.x, screen.y);
        SDL_SetWindowSize(window_, screen.w, screen.h);
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    {
        engine::Debug::LogWarning(std::string("window: fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    if (!on)
    {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        if (haveScreen)
            SDL_SetWindowPosition(window_, screen.x + (screen.w - windowedWidth_) / 2,
                                  screen.y + (screen.h - windowedHeight_) / 2);
    }
    fullscreen_ = on;
    refreshSize();
    engine::Debug::Log(std::string("window: ") + (on ? "fullscreen " : "windowed ") +
                       std::to_string(drawableWidth_) + "x" + std::to_string(drawableHeight_) + " pixels");
}

void Window::setTitle(const char* title)
{
    if (window_) SDL_SetWindowTitle(window_, title);
}

void Window::refreshSize()
{
    SDL_GetWindowSize(window_, &width_, &height_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
}

void Window::present()
{
    if (!framePending_) return;
    engine::ScopedPhase drawing(engine::FramePhase::Render); // a software rasteriser finishes here
    SDL_GL_SwapWindow(window_);
    framePending_ = false;
}

void Window::beginFrame()
{
    if (!window_) return;
    // The finished frame is shown here rather than at the end of render, so that a screenshot
    // taken between frames reads exactly the picture the player is about to see.
    present();
    SDL_Event e;
    while (SDL_PollEvent(&e))
    {
        if (e.type == SDL_QUIT) engine::Application::Quit();
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            refreshSize();
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat)
            setFullscreen(!fullscreen_);
        // Listeners may add or remove listeners; a copy keeps the loop safe.
        const auto listeners = listeners_;
        for (const auto& l : listeners)
            l.second(e);
    }
}

void Window::render(engine::Scene& scene)
{
    if (!window_) return;
    present(); // a frame drawn without a beginFrame in between (tests calling render twice)
    engine::ScopedPhase drawing(engine::FramePhase::Render);
    refreshSize();
    renderer_->render(scene, drawableWidth_, drawableHeight_);
    const FrameStats& drawn = Renderer::lastFrame();
    engine::FrameProfile::SetDrawn(drawn.drawCalls, drawn.shadowDrawCalls, drawn.triangles);
    framePending_ = true;
}

void Window::showNow(engine::Scene& picture)
{
    if (!window_) return;
    present();
    SDL_PumpEvents(); // the desktop sees a window that answers while a scene is built
    refreshSize();
    renderer_->render(picture, drawableWidth_, drawableHeight_);
    SDL_GL_SwapWindow(window_);
    framePending_ = false;
}

void Window::drawOnly(engine::Scene& picture)
{
    if (!window_) return;
    present();
    refreshSize();
    renderer_->render(picture, drawableWidth_, drawableHeight_);
    framePending_ = true;
}

bool Window::framePending() const
{
    return framePending_;
}

} // namespace render
