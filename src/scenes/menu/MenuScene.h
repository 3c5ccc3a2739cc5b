// Scene 1, the start menu: an evening street with the man and the woman on show, the menu camera
// and its points, the four panels, and the "Start_game" object with its click source, advice
// lists and name lists (from content/menu/).
#pragma once

#include <string>
#include <vector>

namespace engine
{
class Scene;
}
class Start_game;

namespace menu
{

void BuildMenuScene(engine::Scene& scene);

// The menu's lists as a designer edits them: advices.json {"ru": [...], "en": [...]} and
// names.json {"male": [...], "female": [...]}. False (and `error` says why) when unusable.
struct MenuLists
{
    std::vector<std::string> ru_advices, en_advices, male_names, female_names;
};
bool LoadMenuLists(const std::string& dir, MenuLists& out, std::string& error);

// Parts of the builder (MenuStreet.cpp, MenuPanels.cpp).
void BuildStreet(engine::Scene& scene, Start_game& menu);
void BuildPanels(engine::Scene& scene, Start_game& menu);

} // namespace menu
