#include "scenes/menu/MenuScene.h"

#include "ads/reclam_init_country_start.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "scenes/town/TownData.h"
#include "ui/Start_game.h"
#include "ui/UI_ratio_size.h"

#include "platform/engine/Json.h"

namespace menu
{
namespace
{
// A list of texts; entries that are not texts, or empty ones, are left out.
std::vector<std::string> Strings(const engine::JsonValue& j, const char* key)
{
    const engine::JsonValue list = j.at(key);
    std::vector<std::string> out;
    for (const engine::JsonValue& v : list.items())
        if (v.isString() && !v.string().empty()) out.push_back(v.string());
    if (out.empty()) list.fail("the list is empty");
    return out;
}
} // namespace

bool LoadMenuLists(const std::string& dir, MenuLists& out, std::string& error)
{
    try
    {
        const engine::JsonValue advices = engine::ReadJsonFile(dir + "/advices.json", "advices.json");
        const engine::JsonValue names = engine::ReadJsonFile(dir + "/names.json", "names.json");
        MenuLists l;
        l.ru_advices = Strings(advices, "ru");
        l.en_advices = Strings(advices, "en");
        l.male_names = Strings(names, "male");
        l.female_names = Strings(names, "female");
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
    // the country check runs beside the menu from its first frame; its addresses are its defaults
    controller->addComponent<reclam_init_country_start>();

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
    // the advice strip fits the screen's shape once, before the first frame
    auto* layout = controller->addComponent<UI_ratio_size_startmenu>();
    layout->right_panel_advice = menu->UI_main_start->findDescendant("ButtonNextAdvice");
    s.endBatch();
}

} // namespace menu
