// A headless application for platform and game tests: a fresh data directory, one seed,
// quiet log, and a scene built by the test.
#pragma once

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace testing_support
{

inline std::string FreshDir(const std::string& label)
{
    static int counter = 0;
    auto dir =
        std::filesystem::temp_directory_path() /
        ("kelmirad-test-" + label + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Test runs are offline: no request leaves the machine. A test that answers the game from its own
// loopback servers (a connectivity probe's target, a web service) holds one of these while it
// starts its app, and that app may then use the network.
struct LoopbackNetwork
{
    LoopbackNetwork() { Allowed() = true; }
    ~LoopbackNetwork() { Allowed() = false; }
    LoopbackNetwork(const LoopbackNetwork&) = delete;
    LoopbackNetwork& operator=(const LoopbackNetwork&) = delete;
    static bool& Allowed()
    {
        static bool allowed = false;
        return allowed;
    }
};

struct TestApp
{
    std::string dataDir;

    explicit TestApp(std::function<void(engine::Scene&)> build = {}, const std::string& label = "app",
                     uint64_t seed = 1)
    {
        dataDir = FreshDir(label);
        engine::AppConfig config = engine::AppConfig::Headless(dataDir, seed);
        config.offline = !LoopbackNetwork::Allowed();
        engine::Application::Start(config);
        engine::Application::RegisterScene(
            0, build ? build : [](engine::Scene&) {});
        engine::Application::LoadSceneNow(0);
    }
    ~TestApp()
    {
        engine::Application::Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    engine::Scene& scene() { return *engine::Application::activeScene(); }
    void frames(int n, float dt = engine::Application::kHeadlessFrameTime)
    {
        for (int i = 0; i < n; ++i)
            engine::Application::Frame(dt);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

} // namespace testing_support
