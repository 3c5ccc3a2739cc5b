/*
 * Joins the SDL window to the interface: it turns SDL events into injected touches, keys, text and
 * pad state, runs the event system on the active scene and draws the interface as a renderer
 * overlay through ImGui. beginFrame hooks into the window once there is one and unhooks when it
 * has gone; in between, the listener feeds events in and input() processes them. Impl keeps what
 * has to be undone later, namely the listener, the overlay, the open pads and the ImGui context.
 * Pad mapping files must be set before the window is joined for that step to load them.
 */
#include "platform/ui/UiService.h"

#include "platform/engine/Debug.h"
#include "platform/engine/FrameProfile.h"
#include "platform/ui/Draw.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

#include <SDL2/SDL.h>
#include <imgui.h>

#ifdef KEL_UI_HAS_RENDER
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include <backends/imgui_impl_opengl3.h>
#endif

#include <cstdio>
#include <map>

namespace ui
{

struct UiService::Impl
{
    // True while the overlay and the drawable source are registered. Teardown checks it so that
    // nothing is removed twice.
    bool joined = false;
    int listener = 0;
    int overlay = 0;
    // What SDL was last told about text input, compared with what Input wants so that SDL is
    // called only on a change.
    bool textInput = false;
    bool mouseDown = false;
    // SDL names a pad by instance id in its events, while Input knows it by slot. This map and the
    // next one gain and lose entries together.
    std::map<SDL_JoystickID, int> pads; // instance id -> pad slot
    std::map<int, SDL_GameController*> open;
    ImGuiContext* imgui = nullptr;
    // The GL context generation the ImGui backend was made for; a mismatch makes the overlay build
    // a new one.
    int glGeneration = -1;
    bool statsShown = false; // F3: the frame figures over the picture
};

std::vector<std::string> StatsPanelLines(const engine::FrameFigures& f)
{
    // Phase times are stored by enum value, so the phase itself serves as the index.
    auto ms = [&](engine::FramePhase p) { return f.phaseMs[static_cast<size_t>(p)]; };
    char a[160], b[160], c[200];
    std::snprintf(a, sizeof a, "%.1f fps   frame %.1f ms, worst %.1f ms", f.fps, f.meanFrameMs,
                  f.worstFrameMs);
    std::snprintf(b, sizeof b, "%d draw calls (%d shadow)   %d triangles", f.drawCalls, f.shadowDrawCalls,
                  f.triangles);
    std::snprintf(c, sizeof c, "physics %.2f   crowd %.2f   game %.2f   ui %.2f   render %.2f ms",
                  ms(engine::FramePhase::Physics), ms(engine::FramePhase::Crowd),
                  ms(engine::FramePhase::Game), ms(engine::FramePhase::Ui), ms(engine::FramePhase::Render));
    return {a, b, c};
}

UiService::UiService() : impl_(std::make_unique<Impl>())
{
    // Input's state is shared rather than held by the service, so a new service clears whatever an
    // earlier one left behind.
    Input::ResetAll();
}

UiService::~UiService()
{
#ifdef KEL_UI_HAS_RENDER
    // dropped without a shutdown (services removed): the window must not call back into it
    if (impl_->joined)
    {
        if (render::Window* w = render::Window::current()) w->removeEventListener(impl_->listener);
        render::Renderer::removeOverlay(impl_->overlay);
    }
#endif
}

namespace
{
std::vector<std::string>& PadMappingFiles()
{
    // Held in a function so that the list exists on first use, whatever order static objects are
    // set up in.
    static std::vector<std::string> files;
    return files;
}
} // namespace

void UiService::SetPadMappingFiles(std::vector<std::string> files)
{
    PadMappingFiles() = std::move(files);
}

int UiService::LoadPadMappings()
{
    int total = 0;
    for (const std::string& path : PadMappingFiles())
    {
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        if (!file) continue; // no such file: the player has mapped no pads of their own
        // The 1 hands the file to SDL, which closes it whether or not reading succeeds, so there
        // is no close here.
        const int n = SDL_GameControllerAddMappingsFromRW(file, 1);
        if (n < 0)
            engine::Debug::LogWarning("ui: pad mappings in " + path + " cannot be read: " + SDL_GetError());
        else
        {
            engine::Debug::Log("ui: " + std::to_string(n) + " pad mappings from " + path);
            // One unreadable file is only logged, and the total still counts the mappings from the
            // others.
            total += n;
        }
    }
    return total;
}

std::shared_ptr<UiService> StartService()
{
    auto s = std::make_shared<UiService>();
    engine::Application::AddService(s);
    return s;
}

namespace
{
engine::Vector2 WindowPointToScreen(Uint32 windowId, float x, float y)
{
    // Starts at 1 by 1 so that an unknown window id cannot lead to a division by zero.
    int w = 1, h = 1;
    if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &w, &h);
    const engine::Vector2 s = Screen::size();
    // Window units become a fraction, then screen pixels with y turned up. In an 800 by 600 window
    // with a 1600 by 1200 screen, (200, 150) becomes (400, 900).
    return {x / static_cast<float>(std::max(w, 1)) * s.x,
            (1.0f - y / static_cast<float>(std::max(h, 1))) * s.y};
}
} // namespace

#ifdef KEL_UI_HAS_RENDER
static void DropImGui(UiService::Impl& m, bool glAlive)
{
    if (!m.imgui) return;
    // The backend shutdown and GetIO both act on the current ImGui context, so this one has to be
    // selected first.
    ImGui::SetCurrentContext(m.imgui);
    if (glAlive)
        ImGui_ImplOpenGL3_Shutdown();
    else
        ImGui::GetIO().BackendRendererUserData = nullptr; // its GL names died with their context
    ImGui::DestroyContext(m.imgui);
    m.imgui = nullptr;
}
#endif

void UiService::beginFrame()
{
#ifdef KEL_UI_HAS_RENDER
    Impl& m = *impl_;
    render::Window* w = render::Window::current();
    // The window may appear after the service has started, so each frame looks for one until it
    // has joined.
    if (!m.joined && w)
    {
        m.joined = true;
        m.listener = w->addEventListener([this](const SDL_Event& e) { handleEvent(e); });
        // The callback looks the window up each time instead of keeping a pointer that could
        // outlive it. With no window it returns zero, which makes Screen use its own default.
        Screen::SetDrawableSource(
            []
            {
                render::Window* cw = render::Window::current();
                return cw ? engine::Vector2(cw->drawableWidth(), cw->drawableHeight())
                          : engine::Vector2(0.0f);
            });
        // SDL_InitSubSystem returns 0 on success. Mappings are loaded when controller support is
        // running, whether it was started here or earlier.
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            engine::Debug::LogWarning(std::string("ui: no game controllers: ") + SDL_GetError());
        else
            LoadPadMappings();
        SDL_StopTextInput(); // desktop SDL starts with text input on; phones would show the keyboard
        m.textInput = false;
        m.overlay = render::Renderer::addOverlay(
            [this](int width, int height)
            {
                // Counts the time spent drawing here towards the interface's share of the frame.
                engine::ScopedPhase drawing(engine::FramePhase::Ui);
                Impl& m = *impl_;
                // Prefers the scene being rendered, which need not be the active one, and falls
                // back to the active scene.
                engine::Scene* scene = render::Renderer::drawingScene();
                if (!scene) scene = engine::Application::activeScene();
                if (!scene || width <= 0 || height <= 0) return;
                // The first draw and a replaced GL context share this path: with no ImGui context
                // yet, DropImGui returns at once.
                if (m.glGeneration != render::Window::contextGeneration())
                {
                    // A new GL context: a fresh ImGui context and backend for it.
                    DropImGui(m, false);
                    m.glGeneration = render::Window::contextGeneration();
                    // ImGui does not own an atlas passed in this way, so the fonts survive the
                    // destruction of this context and serve the next one.
                    m.imgui = ImGui::CreateContext(&fonts::Atlas());
                    ImGui::SetCurrentContext(m.imgui);
                    // Without a file name ImGui neither reads nor writes its settings file.
                    ImGui::GetIO().IniFilename = nullptr;
                    ImGui_ImplOpenGL3_Init("#version 330 core");
                }
                ImGui::SetCurrentContext(m.imgui);
                ImGui_ImplOpenGL3_NewFrame();
                std::vector<std::string> panel;
                if (m.statsShown) panel = StatsPanelLines(engine::FrameProfile::Latest());
                BuildDrawData(*scene, {static_cast<float>(width), static_cast<float>(height)}, &panel);
                // Has to follow BuildDrawData, which fills what is fetched here.
                ImDrawData* d = LastDrawData();
                ImGui_ImplOpenGL3_RenderDrawData(d);
                // Adds the interface to the renderer's draw figures. ElemCount counts indices,
                // three to a triangle, so 300 of them are reported as 100 triangles.
                for (int i = 0; i < d->CmdListsCount; ++i)
                    for (const ImDrawCmd& c : d->CmdLists[i]->CmdBuffer)
                        render::Renderer::countDrawCall(static_cast<int>(c.ElemCount / 3));
            });
    }
    if (m.joined && !w)
    {
        // With the window gone there is nothing to take the listener off, so only the overlay and
        // the drawable source are undone. The ImGui context stays until the next draw with a new
        // GL context or until shutdown.
        m.joined = false; // the window closed
        render::Renderer::removeOverlay(m.overlay);
        Screen::SetDrawableSource({});
    }
#endif
}

// Starts or stops SDL's text input to match the focused field, telling the device where the
// field lies so that the on-screen keyboard or an input method keeps clear of it.
static void syncTextInput(UiService::Impl& m)
{
    // Returns unless the wish has changed, so this can run several times a frame. It also keeps
    // SDL's text calls from being made before a window is joined.
    if (!m.joined || Input::textInputActive() == m.textInput) return;
    m.textInput = Input::textInputActive();
    if (!m.textInput)
    {
        SDL_StopTextInput();
        return;
    }
#ifdef KEL_UI_HAS_RENDER
    const InputField* f = InputField::Focused();
    const render::Window* w = render::Window::current();
    if (f && w && f->rectTransform())
    {
        const RectTransform& rt = *f->rectTransform();
        const engine::Vector2 s = Screen::size();
        // Scale or rotation can swap the corners, so the smaller and larger coordinates are picked
        // again below.
        const engine::Vector2 a = rt.toScreen().apply(rt.rect().min), b = rt.toScreen().apply(rt.rect().max);
        // The reverse of the mouse mapping: screen pixels with y up become window units with y
        // down. With a 1200 high screen and a 600 high window, y = 900 becomes 150.
        auto wx = [&](float x) { return static_cast<int>(x / s.x * w->width()); };
        auto wy = [&](float y) { return static_cast<int>((1.0f - y / s.y) * w->height()); };
        // The top edge comes from the larger y because the axis is flipped, which also keeps the
        // height below from turning negative.
        SDL_Rect r{wx(std::min(a.x, b.x)), wy(std::max(a.y, b.y)), 0, 0};
        r.w = wx(std::max(a.x, b.x)) - r.x;
        r.h = wy(std::min(a.y, b.y)) - r.y;
        SDL_SetTextInputRect(&r);
    }
#endif
    SDL_StartTextInput();
}

void UiService::input()
{
    engine::ScopedPhase events(engine::FramePhase::Ui);
    // Input starts its new frame before anything here asks for keys or handles touches.
    Input::BeginFrame();
    Impl& m = *impl_;
    if (Input::getKeyDown(Key::F3)) m.statsShown = !m.statsShown;
    // Picks up focus changes made since the last frame, before the events are processed.
    syncTextInput(m);
    if (engine::Scene* s = engine::Application::activeScene()) EventSystem::Process(*s);
    // a field focused during this frame's touches asks for the keyboard without waiting a frame
    syncTextInput(m);
}

void UiService::sceneLoaded(engine::Scene&)
{
    // The event system starts afresh, so a press begun in the old scene does not carry on into the
    // new one.
    EventSystem::Reset();
    // A field that already has the focus keeps text input on; otherwise a keyboard left open by
    // the old scene is asked to close.
    if (!InputField::Focused()) Input::SetTextInput(false);
}

void UiService::shutdown()
{
#ifdef KEL_UI_HAS_RENDER
    Impl& m = *impl_;
    if (m.joined)
    {
        // The listener and the overlay go before the ImGui context does, so neither can be called
        // on while it is being taken down.
        if (render::Window* w = render::Window::current()) w->removeEventListener(m.listener);
        render::Renderer::removeOverlay(m.overlay);
        Screen::SetDrawableSource({});
        // Tells the destructor that its own clean-up is already done.
        m.joined = false;
    }
    // The backend may delete its GL objects only if the context they were made in still exists,
    // which takes both an unchanged generation and an open window.
    DropImGui(m, m.glGeneration == render::Window::contextGeneration() && render::Window::current());
#endif
    // Pads are closed through SDL, so shutdown has to run while SDL is still up.
    for (auto& [slot, pad] : impl_->open)
        SDL_GameControllerClose(pad);
    impl_->open.clear();
    impl_->pads.clear();
    EventSystem::Reset();
    Input::ResetAll();
}

void UiService::handleEvent(const SDL_Event& e)
{
    Impl& m = *impl_;
    switch (e.type)
    {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
            break; // touches SDL made up from the mouse: the mouse is handled as itself
        const engine::Vector2 s = Screen::size();
        // SDL gives finger positions as fractions of the window with y down: (0.25, 0.25) on a
        // 1920 by 1080 screen becomes (480, 810).
        const engine::Vector2 p{e.tfinger.x * s.x, (1.0f - e.tfinger.y) * s.y};
        const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                 : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                          : TouchPhase::Moved;
        // raw ids stay clear of the mouse's
        Input::injectTouch(static_cast<long long>(e.tfinger.fingerId & 0x3FFFFFFFFFFFFFFFLL), phase, p);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
            break; // SDL's copy of a touch, or not the finger button
        // Remembered because motion events count as a drag only while the button is down.
        m.mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
        Input::injectTouch(Input::kMouseFinger, m.mouseDown ? TouchPhase::Began : TouchPhase::Ended,
                           WindowPointToScreen(e.button.windowID, static_cast<float>(e.button.x),
                                               static_cast<float>(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        // Moving the mouse without the button held is no touch, as a finger cannot hover.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !m.mouseDown) break;
        Input::injectTouch(Input::kMouseFinger, TouchPhase::Moved,
                           WindowPointToScreen(e.motion.windowID, static_cast<float>(e.motion.x),
                                               static_cast<float>(e.motion.y)));
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::injectFocusLost();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m.mouseDown)
        {
            // the button may come up in another window: let go now rather than hold a pedal forever
            m.mouseDown = false;
            Input::injectTouch(Input::kMouseFinger, TouchPhase::Canceled, {0.0f, 0.0f});
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // The scancode stands for the key's place on the keyboard, not its letter, and the
        // assertions at the end of the file keep the cast valid. The repeat flag lets Input tell a
        // held key from a new press.
        Input::injectKey(static_cast<Key>(e.key.keysym.scancode), e.type == SDL_KEYDOWN, e.key.repeat != 0);
        break;
    case SDL_TEXTINPUT:
        Input::injectText(e.text.text);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    {
        // In this event which is a device index, while the removal, axis and button events carry
        // the instance id. The id is therefore read from the opened pad.
        SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
        if (!pad) break;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        // SDL counts how often a pad is opened, so for one already known the close only undoes the
        // open above and the first handle stays valid.
        if (m.pads.count(id))
        {
            SDL_GameControllerClose(pad);
            break;
        }
        int slot = 0;
        // Takes the lowest free slot: with 0 and 2 in use the new pad gets 1, so a pad plugged
        // back in can regain its old place.
        while (m.open.count(slot))
            ++slot;
        m.pads[id] = slot;
        m.open[slot] = pad;
        Input::setGamepadConnected(slot, true);
        engine::Debug::Log(std::string("gamepad connected: ") + SDL_GameControllerName(pad));
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
    {
        auto it = m.pads.find(e.cdevice.which);
        if (it == m.pads.end()) break;
        // The slot is read through the iterator, so the entry in pads is erased last.
        Input::setGamepadConnected(it->second, false);
        SDL_GameControllerClose(m.open[it->second]);
        m.open.erase(it->second);
        m.pads.erase(it);
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
    {
        // Events from a pad that was never opened here, or has been removed, find no slot and are
        // dropped.
        auto it = m.pads.find(e.caxis.which);
        if (it != m.pads.end())
            Input::injectGamepadAxis(it->second, static_cast<PadAxis>(e.caxis.axis),
                                     static_cast<float>(e.caxis.value) / 32767.0f);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    {
        auto it = m.pads.find(e.cbutton.which);
        if (it != m.pads.end())
            Input::injectGamepadButton(it->second, static_cast<PadButton>(e.cbutton.button),
                                       e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    }
    default:
        break;
    }
}

} // namespace ui

// Keys and pad numbering are SDL's own, so events pass through unchanged.
static_assert(static_cast<int>(ui::Key::A) == SDL_SCANCODE_A &&
              static_cast<int>(ui::Key::Z) == SDL_SCANCODE_Z);
// Only chosen keys of each group are compared, so a key added or moved between them has to be
// checked against SDL's order by hand.
static_assert(static_cast<int>(ui::Key::Num0) == SDL_SCANCODE_0 &&
              static_cast<int>(ui::Key::F12) == SDL_SCANCODE_F12);
static_assert(static_cast<int>(ui::Key::Up) == SDL_SCANCODE_UP &&
              static_cast<int>(ui::Key::RightAlt) == SDL_SCANCODE_RALT);
static_assert(static_cast<int>(ui::Key::Space) == SDL_SCANCODE_SPACE &&
              static_cast<int>(ui::Key::Delete) == SDL_SCANCODE_DELETE);
static_assert(static_cast<int>(ui::Key::Back) == SDL_SCANCODE_AC_BACK);
static_assert(static_cast<int>(ui::PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
// Keeps each button SDL can report below Count after the cast in handleEvent.
static_assert(static_cast<int>(ui::PadButton::Count) >= SDL_CONTROLLER_BUTTON_MAX);
static_assert(static_cast<int>(ui::PadAxis::RightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
