// The headless run a benchmark times its work in: one seed, a quiet log, and its own data
// directory (the navigation cache lives there). Header-only: every bench/*.cpp is its own program.
#pragma once

#include "platform/engine/Application.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace bench_support
{

// The application started in a fresh <temp>/<label>-<pid> directory, removed again at the end.
struct HeadlessApp
{
    std::string dir;
    explicit HeadlessApp(const char* label)
    {
        dir =
            (std::filesystem::temp_directory_path() / (std::string(label) + "-" + std::to_string(::getpid())))
                .string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::Start(engine::AppConfig::Headless(dir));
    }
    ~HeadlessApp()
    {
        engine::Application::Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine::Application::Frame(engine::Application::kHeadlessFrameTime);
    }
    engine::Scene& scene() { return *engine::Application::activeScene(); }
};

} // namespace bench_support
