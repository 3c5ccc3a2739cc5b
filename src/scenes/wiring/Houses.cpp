/*
 * Wires the houses in one pass over the content's list, where entry 0 is the home and the rest are
 * for sale. WireHouses checks the shared scene objects and the house count, puts one
 * HousesController on the holder, has BuildPanels make its two HUD panels, then loops over the
 * houses to add doors, room triggers and buy markers. The pieces are found by scene names that
 * carry the house's number, so those objects must exist before this runs.
 */
#include "scenes/wiring/Houses.h"

#include "scenes/town/TownData.h"
#include "scenes/town/TownWiring.h"
#include "world/Buy_marker.h"
#include "world/HousesController.h"
#include "world/Int_teleport_point.h"
#include "world/OutHomeControll.h"
#include "world/Triggers_lights.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Factory.h"

#include <string>

namespace wiring
{
namespace
{
constexpr const char* kStep = "the houses";

// Carries the two panel objects back to WireHouses; BuildPanels writes the text fields straight
// into the controller instead.
struct HousePanels
{
    engine::GameObject* offer = nullptr;
    engine::GameObject* shortfall = nullptr;
};

// Best fit lets longer wording shrink from 46 down to 24 to stay inside its box. Both callers
// shift the text 50 to the right, which leaves the panel's left side to the icon.
ui::Text* PanelText(engine::GameObject& panel, const char* name, ui::Vector2 position, ui::Vector2 size)
{
    ui::Text* t = ui::CreateText(panel, name, "", {0.5f, 1}, position, size, 46, ui::Align::MiddleCenter);
    t->bold = true;
    t->bestFit = true;
    t->minSize = 24.0f;
    return t;
}

// Low in the middle of the screen, between the stick and the driving buttons, under the player
// standing in the marker; the bought-house notice comes up above it.
HousePanels BuildPanels(engine::GameObject& layer, HousesController& houses)
{
    HousePanels p;
    ui::Image* offer = ui::CreatePanel(layer, "PanelBuyHouse", {0.5f, 0.5f}, {0, -310}, {820, 260});
    offer->outlineColor = ui::theme::kGood;
    offer->outlineWidth = 4;
    offer->shadow = true;
    ui::CreateIcon(offer->gameObject(), "House_icon", ui::Icon::Home, {0, 1}, {34, -28}, {86, 86},
                   ui::theme::kGold);
    houses.TextBuyHouse = PanelText(offer->gameObject(), "TextBuyHouse", {50, -26}, {640, 96});
    ui::Button* buy = ui::CreateButton(offer->gameObject(), "Button_buy_house", "", {0.5f, 0}, {0, 26},
                                       {420, 104}, ui::theme::kGood, ui::Icon::Check);
    buy->callOnClick(houses, "Button_buy_house");
    if (engine::Transform* label = buy->transform().find("Text"))
    {
        label->gameObject().setName("TextButtonBuy"); // named after the field that words it
        houses.TextButtonBuy = label->gameObject().getComponent<ui::Text>();
    }
    p.offer = &offer->gameObject();

    ui::Image* shortfall = ui::CreatePanel(layer, "PanelNoMoney", {0.5f, 0.5f}, {0, -310}, {820, 150});
    shortfall->outlineColor = ui::theme::kDanger;
    shortfall->outlineWidth = 4;
    shortfall->shadow = true;
    shortfall->raycastTarget = false; // nothing to press: the thumbs keep the stick under it
    ui::CreateIcon(shortfall->gameObject(), "Coin_icon", ui::Icon::Coin, {0, 0.5f}, {34, 0}, {80, 80},
                   ui::theme::kGold);
    houses.TextNoMoney = PanelText(shortfall->gameObject(), "TextNoMoney", {50, -27}, {640, 96});
    p.shortfall = &shortfall->gameObject();
    offer->gameObject().setActive(false);
    shortfall->gameObject().setActive(false);
    return p;
}

// The root argument narrows the search to one object's children. The buy markers need it, because
// the names Marker_buy_yes and Marker_buy_nomoney repeat under each of them.
engine::GameObject* Named(town::TownParts& t, const std::string& name, engine::GameObject* root = nullptr)
{
    return town::Required(t.scene, name.c_str(), kStep, root);
}

// One side of a door: walking into `door` comes out at `point`.
bool Door(town::TownParts& t, const std::string& door, const std::string& point, engine::GameObject* game)
{
    // Both ends are looked up before the component is added, so a missing one leaves no teleport
    // without a destination.
    engine::GameObject* from = Named(t, door);
    engine::GameObject* to = Named(t, point);
    if (!from || !to) return false;
    auto* side = from->addComponent<Int_teleport_point>();
    side->game_controller_object = game;
    side->garage_controller_object = t.garageController;
    side->teleport_point = to;
    return true;
}
} // namespace

bool WireHouses(town::TownParts& t)
{
    engine::Scene& scene = t.scene;
    engine::GameObject* holder = Named(t, "Houses_controller");
    engine::GameObject* game = Named(t, "Game_controller", t.controllers);
    engine::GameObject* mask = Named(t, "Minimap_mask", t.hud.canvas);
    engine::GameObject* frame = Named(t, "Minimap_template", t.hud.canvas);
    // The objects shared by the whole pass are checked before the batch opens and before any
    // component is added.
    if (!holder || !game || !mask || !frame || !t.hud.housePanels || !t.garageController) return false;
    // the home first, then one house for each slot the saved purchases have
    if (t.data.houses.size() != HousesController::kHousesForSale + 1)
    {
        engine::Debug::LogError(
            "town: the houses need the home and " + std::to_string(HousesController::kHousesForSale) +
            " houses for sale, the content has " + std::to_string(t.data.houses.size()) + " houses");
        return false;
    }

    // From beginBatch to endBatch there must be no return, or the batch would stay open. A missing
    // object clears this flag instead, and the loop goes on to wire the other houses.
    bool complete = true;
    scene.beginBatch(); // every field is in place before the components wake
    auto* houses = holder->addComponent<HousesController>();
    houses->GarageController = t.garageController;
    const HousePanels panels = BuildPanels(*t.hud.housePanels, *houses);
    houses->PanelBuyHouse = panels.offer;
    houses->PanelNoMoney = panels.shortfall;

    for (size_t k = 0; k < t.data.houses.size(); ++k)
    {
        const std::string n = std::to_string(k);
        // These two lists count the home, while houses_price and marker_buy_house start at the
        // first house for sale. Content house 3 is entry 3 here and entry 2 there.
        houses->marker_tp_icon_my_house.push_back(Named(t, "Marker_my_house_" + n));
        houses->marker_exit_house.push_back(Named(t, "Marker_exit_house_" + n));
        // The &= form has no short circuit, so the second side is still wired when the first one
        // fails.
        complete &= Door(t, "Door_house_" + n + "_out", "In_point_house_" + n, game);
        complete &= Door(t, "Door_house_" + n + "_in", "Out_point_house_" + n, game);

        // the room: one volume for the minimap and the light, the lamp's glow shining with the light
        engine::GameObject* volume = Named(t, "Interior_volume_" + n);
        engine::GameObject* light = Named(t, "Room_light_" + n);
        if (volume && light)
        {
            auto* minimap = volume->addComponent<OutHomeControll>();
            minimap->Minimap_mask = mask;
            minimap->Minimap_template = frame;
            auto* lights = volume->addComponent<Triggers_lights>();
            lights->lights = light;
            lights->additional_object = scene.findAny("Lamp_glow_" + n); // a room may have no lamp
        }
        else
            complete = false;
        if (k == 0) continue; // the home is not for sale

        // Houses for sale are numbered from 0 without the home: content entry 1 takes
        // Marker_buy_house_0 and entry 3 takes Marker_buy_house_2.
        const int house = static_cast<int>(k) - 1;
        houses->houses_price.push_back(t.data.houses[k].price);
        engine::GameObject* marker = Named(t, "Marker_buy_house_" + std::to_string(house));
        // Stored before the null check, so a missing marker still fills its slot and later markers
        // keep the same index as their prices.
        houses->marker_buy_house.push_back(marker);
        if (!marker)
        {
            complete = false;
            continue;
        }
        auto* buy = marker->addComponent<Buy_marker>();
        buy->house_nomber = house;
        buy->Houses_controller = holder;
        buy->Marker_buy_yes = Named(t, "Marker_buy_yes", marker);
        buy->Marker_buy_nomoney = Named(t, "Marker_buy_nomoney", marker);
    }
    scene.endBatch();
    engine::Debug::Log("houses: " + std::to_string(houses->houses_price.size()) + " for sale");
    return complete;
}

} // namespace wiring
