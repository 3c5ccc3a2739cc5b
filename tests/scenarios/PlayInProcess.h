// The scenario runner inside one process: a headless run with the interface service, a scene
// built by the test as scene 0, and the results read back.
#pragma once

#include "app/ScriptRunner.h"
#include "support/TestApp.h"

#include "platform/engine/Prefs.h"
#include "platform/ui/UiService.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace scenarios
{

struct Played
{
    int status = -1;
    std::string out;
    std::vector<nlohmann::json> lines;
    int savedCoins = -1; // the saved key "saved_coins" after the run, -1 when absent
};

inline Played Play(const std::string& script, engine::SceneBuilder scene0)
{
    const std::string dir = testing_support::FreshDir("runner");
    engine::Application::Start(engine::AppConfig::Headless(dir, 3));
    ui::StartService();
    engine::Application::RegisterScene(0, std::move(scene0));
    std::ostringstream out;
    engine::Application::AddService(std::make_shared<app::ScriptRunner>(script, out));
    Played p;
    p.status = engine::Application::Run();
    p.out = out.str();
    std::istringstream in(p.out);
    for (std::string line; std::getline(in, line);)
        p.lines.push_back(nlohmann::json::parse(line));
    p.savedCoins = engine::PlayerPrefs::GetInt("saved_coins", -1);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return p;
}

} // namespace scenarios
