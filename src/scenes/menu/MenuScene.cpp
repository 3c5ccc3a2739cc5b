#include "scenes/menu/MenuScene.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "scenes/town/TownData.h"
#include "ui/Start_game.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace menu
{
namespace
{
std::vector<std::string> Strings(const nlohmann::json& j, const char* key, const std::string& file)
{
    if (!j.contains(key) || !j[key].is_array()) throw std::runtime_error(file + ": no list \"" + key + "\"");
    std::vector<std::string> out;
    for (const auto& v : j[key])
        if (v.is_string() && !v.get<std::string>().empty()) out.push_back(v.get<std::string>());
    if (out.empty()) throw std::runtime_error(file + ": the list \"" + key + "\" is empty");
    return out;
}

nlohmann::json Read(const std::string& path)
{
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    return nlohmann::json::parse(in);
}
} // namespace

bool LoadMenuLists(const std::string& dir, MenuLists& out, std::string& error)
{
    try
    {
        const nlohmann::json advices = Read(dir + "/advices.json");
        const nlohmann::json names = Read(dir + "/names.json");
        MenuLists l;
        l.ru_advices = Strings(advices, "ru", "advices.json");
        l.en_advices = Strings(advices, "en", "advices.json");
        l.male_names = Strings(names, "male", "names.json");
        l.female_names = Strings(names, "female", "names.json");
        out = std::move(l);
        return true;
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return false;
    }
}

void BuildMenuScene(engine::Scene& s)
{
    s.beginBatch();
    engine::GameObject* controller = s.createObject("Start_game");
    auto* source = controller->addComponent<audio::AudioSource>();
    source->setPlayOnAwake(false);
    source->setSpatialBlend(0.0f);
    auto* menu = controller->addComponent<Start_game>();
    menu->click_sound = audio::Clips::get("button_click");

    MenuLists lists;
    std::string error;
    if (LoadMenuLists(town::ContentDir() + "/menu", lists, error))
    {
        menu->ru_advices = std::move(lists.ru_advices);
        menu->en_advices = std::move(lists.en_advices);
        menu->male_names = std::move(lists.male_names);
        menu->female_names = std::move(lists.female_names);
    }
    else
    {
        // the menu still works: no advice, and the player types a name
        engine::Debug::LogError("The start menu's lists cannot be used: " + error);
    }

    BuildStreet(s, *menu);
    BuildPanels(s, *menu);
    s.endBatch();
}

} // namespace menu
