// kelmirad: the game's entry point. Reads the flags, opens a window or runs headless, and
// plays from scene 0 until the player quits.
#include "Flags.h"
#include "ScriptRunner.h"

#include "platform/about/Versions.h"
#include "platform/adsdk/Connectivity.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Clips.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Device.h"
#include "platform/engine/FrameProfile.h"
#include "platform/engine/LargePages.h"
#include "platform/net/WebRequest.h"
#include "platform/render/Window.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/UiService.h"
#include "scenes/Scenes.h"
#include "scenes/town/TownData.h"
#include "scenes/town/TownMap.h"
#include "ui/Pause_menu.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv)
{
    const app::Flags flags = app::ParseFlags(std::vector<std::string>(argv + 1, argv + argc));
    if (!flags.error.empty())
    {
        std::fprintf(stderr, "kelmirad: %s\n%s", flags.error.c_str(), app::Usage());
        return 2;
    }
    if (flags.help)
    {
        std::fputs(app::Usage(), stdout);
        return 0;
    }
    if (flags.version)
    {
        // the game's own version on the first line, then what it runs on, for a bug report to quote whole
        std::printf("kelmirad %s\n", KEL_VERSION);
        for (const about::LibraryVersion& library : about::LibraryVersions())
            std::printf("  %s %s\n", library.name.c_str(), library.version.c_str());
        return 0;
    }
    if (!flags.drawMap.empty())
    {
        // the town's map from its content; no window, no game
        std::string error;
        try
        {
            if (town::WriteMap(town::Town(), flags.drawMap, error)) return 0;
        }
        catch (const std::exception& e)
        {
            error = e.what();
        }
        std::fprintf(stderr, "kelmirad: %s\n", error.c_str());
        return 1;
    }
    // the game's heap on large pages: on a Linux that gives them only on request this starts the
    // game again once, here, before any thread or window (KEL_LARGE_PAGES=0 keeps it from doing so)
    engine::UseLargePages(argv);
    engine::Application::Start(flags.config);
    engine::FrameProfile::SetPrinting(flags.printStats);
    // the interface's fonts bake beside the window's opening and the town's loading
    ui::fonts::BakeAhead();
    // a player's game knocks at a well-known address to learn whether it is online; headless and
    // scripted runs (tests, benchmarks, QA) never leave the machine unless told where to knock
    const bool played = !flags.config.headless && flags.config.script.empty();
    adsdk::Connectivity::SetProbeAddress(flags.netProbeGiven ? flags.netProbe
                                         : played            ? adsdk::Connectivity::kDefaultProbeAddress
                                                             : std::string());

    // Services of the platform rooms, in frame order (each room adds its line here).
    // -- services --
    net::StartService(); // web requests advance at the start of every frame
    if (!flags.config.dumpSoundsDir.empty())
    {
        // every synthesised clip as a WAV file for a person to listen to; the game does not start
        std::string report;
        const bool ok = audio::Clips::DumpAll(flags.config.dumpSoundsDir, report);
        std::fputs(report.c_str(), ok ? stdout : stderr);
        engine::Application::Shutdown();
        return ok ? 0 : 1;
    }
    if (!flags.config.headless && !render::Window::Open(flags.config)) return 1; // the log says why
    // a run without a window (the tests, the scenario runner, QA) never starts a browser: a link
    // the game opens is written to the log instead
    if (flags.config.headless)
        engine::Device::SetUrlOpener(
            [](const std::string& url)
            {
                engine::Debug::Log("headless: would open " + url);
                return true;
            });
    audio::Audio::StartService();
    ui::StartService(); // touches, keys and pads, the canvases' events, and the HUD over the scene
    // pads SDL does not know: the game's own mappings, then the player's, which win
    ui::UiService::SetPadMappingFiles({town::ContentDir() + "/controls/gamecontrollerdb.txt",
                                       engine::Application::dataDir() + "/gamecontrollerdb.txt"});
    // a player's game pauses when its window goes to the background; scripted runs share a display
    Pause_menu::pause_on_focus_loss = played;

    // --script: the scenario runner goes after the rooms and prints its results on stdout
    if (!flags.config.script.empty()) app::ScriptRunner::Install(flags.config.script, std::cout);

    scenes::RegisterAll();
    engine::Debug::Log("content: " + town::ContentDir()); // which copy of the town this run plays
    // a content file that cannot be used ends the run before the first frame, with one message
    if (std::string error; !scenes::CheckContent(error)) engine::Application::Fail(error);
    return engine::Application::Run();
}
