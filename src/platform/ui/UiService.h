// The interface's application service: at each input phase it applies the window's events
// (or the injected ones, headless) and runs the canvases' event system; with a window it draws
// every canvas through Dear ImGui's OpenGL 3 backend after the 3D scene.
#pragma once

#include "platform/engine/Application.h"
#include "platform/engine/FrameProfile.h"

#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace ui
{

class UiService : public engine::AppService
{
public:
    UiService();
    ~UiService() override;

    void beginFrame() override; // joins the window once one is open
    void input() override;
    void sceneLoaded(engine::Scene& scene) override;
    void shutdown() override;

    void handleEvent(const SDL_Event& e); // an SDL event, turned into touches, keys and pads

    // Files of game-controller mappings in SDL's format, read in order when pads are first
    // looked for (a later file's line for a pad replaces an earlier one); missing files are skipped.
    static void SetPadMappingFiles(std::vector<std::string> files);
    static int LoadPadMappings(); // reads them now; returns the number of mappings taken

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

std::shared_ptr<UiService> StartService(); // adds the service to the application

// The F3 panel's three lines: frame rate and times, what was drawn, the phases' shares.
std::vector<std::string> StatsPanelLines(const engine::FrameFigures& figures);

} // namespace ui
