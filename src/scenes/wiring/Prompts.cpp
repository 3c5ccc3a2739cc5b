/*
 * Builds the prompt window's contents and hooks the walk-in zones up to the town controller.
 * WirePrompts looks up the scene objects it needs, makes the display, has FillWindow put the bell
 * and two empty texts into the HUD's window, and has LoadPromptTexts fill the display's strings
 * from JSON through one table of keys and fields. Then each zone gets a trigger carrying its
 * prompt number. The display and triggers are made inside one scene batch, which has to be closed
 * again on the way out. Unusable texts leave the wiring standing but still make the step return
 * false.
 */
#include "scenes/wiring/Prompts.h"

#include "scenes/town/TownData.h"
#include "scenes/town/TownWiring.h"

#include "state/SavedKeys.h"
#include "ui/Prompts_trigger_controller.h"
#include "ui/UIGame_promt.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Factory.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace wiring
{
namespace
{
const char* kStep = "the prompts";

// Ties a JSON key to the display's string it fills, as a pointer to member, so one loop can check
// and store the texts without naming each field.
struct TextField
{
    const char* key;
    std::string UIGame_promt::*field;
};
// Named as the display's fields are, in their order.
#define KEL_PROMPT_TEXT(name)                                                                                \
    TextField                                                                                                \
    {                                                                                                        \
#name, &UIGame_promt::name                                                                           \
    }
// The macro spells each key from the field's own name, so the two cannot drift apart. Renaming a
// field therefore changes the key wanted from prompts.json, and the content has to be renamed with
// it.
const TextField kTexts[] = {
    KEL_PROMPT_TEXT(prompt_startgame_ru_name),
    KEL_PROMPT_TEXT(prompt_startgame_en_name),
    KEL_PROMPT_TEXT(prompt_startgame_ru_content),
    KEL_PROMPT_TEXT(prompt_startgame_en_content),
    KEL_PROMPT_TEXT(prompt_first_nearcar_ru_name),
    KEL_PROMPT_TEXT(prompt_first_nearcar_en_name),
    KEL_PROMPT_TEXT(prompt_first_nearcar_ru_content),
    KEL_PROMPT_TEXT(prompt_first_nearcar_en_content),
    KEL_PROMPT_TEXT(prompt_sentence_buy_house_ru_name),
    KEL_PROMPT_TEXT(prompt_sentence_buy_house_en_name),
    KEL_PROMPT_TEXT(prompt_sentence_buy_house_ru_content),
    KEL_PROMPT_TEXT(prompt_sentence_buy_house_en_content),
    KEL_PROMPT_TEXT(prompt_lostmycar_ru_name),
    KEL_PROMPT_TEXT(prompt_lostmycar_en_name),
    KEL_PROMPT_TEXT(prompt_lostmycar_ru_content),
    KEL_PROMPT_TEXT(prompt_lostmycar_en_content),
    KEL_PROMPT_TEXT(prompt_purchasedhouse_ru_name),
    KEL_PROMPT_TEXT(prompt_purchasedhouse_en_name),
    KEL_PROMPT_TEXT(prompt_purchasedhouse1_ru_content),
    KEL_PROMPT_TEXT(prompt_purchasedhouse1_en_content),
    KEL_PROMPT_TEXT(prompt_purchasedhouse2_ru_content),
    KEL_PROMPT_TEXT(prompt_purchasedhouse2_en_content),
    KEL_PROMPT_TEXT(prompt_purchasedhouse3_ru_content),
    KEL_PROMPT_TEXT(prompt_purchasedhouse3_en_content),
    KEL_PROMPT_TEXT(prompt_secretpack_ru_name),
    KEL_PROMPT_TEXT(prompt_secretpack_en_name),
    KEL_PROMPT_TEXT(prompt_secretpack_ru_content),
    KEL_PROMPT_TEXT(prompt_secretpack_en_content),
    KEL_PROMPT_TEXT(prompt_secretpack_half_ru_name),
    KEL_PROMPT_TEXT(prompt_secretpack_half_en_name),
    KEL_PROMPT_TEXT(prompt_secretpack_half_ru_content),
    KEL_PROMPT_TEXT(prompt_secretpack_half_en_content),
    KEL_PROMPT_TEXT(prompt_secretpack_complete_ru_name),
    KEL_PROMPT_TEXT(prompt_secretpack_complete_en_name),
    KEL_PROMPT_TEXT(prompt_secretpack_complete_ru_content),
    KEL_PROMPT_TEXT(prompt_secretpack_complete_en_content),
    KEL_PROMPT_TEXT(prompt_death_ru_name),
    KEL_PROMPT_TEXT(prompt_death_en_name),
    KEL_PROMPT_TEXT(prompt_death_ru_content),
    KEL_PROMPT_TEXT(prompt_death_en_content),
    KEL_PROMPT_TEXT(prompt_remission_ru_name),
    KEL_PROMPT_TEXT(prompt_remission_en_name),
    KEL_PROMPT_TEXT(prompt_remission_ru_content),
    KEL_PROMPT_TEXT(prompt_remission_en_content),
};
#undef KEL_PROMPT_TEXT
// Ten titles and twelve bodies in two languages give 20 + 24 = 44 rows; a row dropped or added by
// mistake stops the build here.
static_assert(std::size(kTexts) == 44,
              "twelve prompts: a title and a body each in two languages, 3 to 5 share a title");

// The window's inside: the bell and the title along the top, the body wrapping below them.
void FillWindow(engine::GameObject& window, UIGame_promt& display)
{
    ui::Image* bell =
        ui::CreateIcon(window, "Prompt_bell", ui::Icon::Bell, {0, 1}, {26, -22}, {64, 64}, ui::theme::kGold);
    bell->raycastTarget = false;
    ui::Text* title = ui::CreateText(window, "prompt_name_text", "", {0, 1}, {106, -18}, {650, 72}, 44,
                                     ui::Align::MiddleLeft, ui::theme::kGold);
    title->bold = true;
    title->bestFit = true; // a long title shrinks rather than runs out of the window
    title->minSize = 28.0f;
    ui::Text* body = ui::CreateText(window, "prompt_content_text", "", {0.5f, 0}, {0, 20}, {740, 150}, 32,
                                    ui::Align::UpperLeft, ui::theme::kText);
    body->wrap = true;
    body->bestFit = true; // and a long body wraps and shrinks to stay inside
    body->minSize = 20.0f;
    // The display gets the very texts made above, which start empty, so the window shows no words
    // of its own until something writes into them.
    display.prompt_name_text = title;
    display.prompt_content_text = body;
}
} // namespace

// Works in two passes: the texts are first gathered in a local list, and the display is touched
// once the whole table has been found. A failure at the last key thus changes nothing. Keys in the
// file that the table does not name are ignored.
bool LoadPromptTexts(const std::string& path, UIGame_promt& display, std::string& error)
{
    try
    {
        std::ifstream in(path);
        if (!in) throw std::runtime_error("cannot be read");
        const nlohmann::json j = nlohmann::json::parse(in);
        if (!j.is_object()) throw std::runtime_error("is not a JSON object of texts");
        std::vector<std::pair<std::string UIGame_promt::*, std::string>> texts;
        for (const TextField& f : kTexts)
        {
            const auto it = j.find(f.key);
            // The order of the tests matters: the end iterator must not be read, and get would
            // throw its own, less helpful error on a value that is no string. An empty text counts
            // as missing.
            if (it == j.end() || !it->is_string() || it->get<std::string>().empty())
                throw std::runtime_error(std::string("has no text \"") + f.key + "\"");
            texts.emplace_back(f.field, it->get<std::string>());
        }
        for (auto& [field, text] : texts)
            display.*field = std::move(text);
        return true;
    }
    catch (const std::exception& e)
    {
        // Parse errors from the JSON library arrive here too, since its exceptions derive from
        // std::exception; the reasons thrown above are worded to read on after the path.
        error = path + " " + e.what();
        return false;
    }
}

// Missing scene objects end the step before anything is created. Missing texts do not: the
// display, bell and triggers are still wired, and the result is false.
bool WirePrompts(town::TownParts& t)
{
    engine::Scene& scene = t.scene;
    engine::GameObject* townController = town::Required(scene, "Game_controller", kStep, t.controllers);
    engine::GameObject* group = town::Required(scene, "promt_triggers", kStep);
    if (!townController || !group || !t.hud.promptWindow || !t.garageController) return false;
    std::vector<std::pair<engine::GameObject*, int>> zones;
    // The zones are all found before the batch opens, so a missing one can return at once without
    // leaving a half-built display or an open batch.
    for (const town::Zone& z : t.data.promptZones)
    {
        engine::GameObject* zone = town::Required(scene, z.name.c_str(), kStep, group);
        if (!zone) return false;
        zones.emplace_back(zone, z.value);
    }

    scene.beginBatch(); // the display wakes with its window and texts in place
    engine::GameObject* holder = scene.createObject("UIGame_promt", &t.controllers->transform());
    auto* bell = holder->addComponent<audio::AudioSource>();
    bell->setPlayOnAwake(false);
    bell->setSpatialBlend(0.0f); // the bell rings in the player's ears, not somewhere in the town
    auto* display = holder->addComponent<UIGame_promt>();
    display->garage_controller = t.garageController;
    display->prompt_window = t.hud.promptWindow;
    display->promptNotification = audio::Clips::get("prompt_bell");
    FillWindow(*t.hud.promptWindow, *display);
    std::string error;
    // The outcome is kept rather than returned here, because the triggers still have to be added
    // and the batch closed.
    const bool texts = LoadPromptTexts(town::ContentDir() + "/prompts/prompts.json", *display, error);
    if (!texts)
        engine::Debug::LogError("prompts: the prompt texts cannot be used, the window stays empty: " + error);

    for (auto [zone, kind] : zones)
    {
        auto* trigger = zone->addComponent<Prompts_trigger_controller>();
        trigger->prompt_nomber = kind;
        trigger->GameController = townController;
    }
    // The mission controller shows the zones once the intro is over; until the town has one, the
    // saved end of the intro does.
    group->setActive(engine::PlayerPrefs::HasKey(keys::intro_mission));
    scene.endBatch();
    return texts;
}

} // namespace wiring
