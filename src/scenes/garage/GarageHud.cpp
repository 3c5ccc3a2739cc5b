// The garage's share of the in-game HUD: the money and gold-part counters, the garage button, the
// part-found panel, the death banner's words and the black overlay over the HUD.
#include "scenes/garage/GarageSceneParts.h"

#include "garage/Garage_controller.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "scenes/town/TownHud.h"

namespace garage_scene
{

void BuildHudPart(Wiring& w, engine::GameObject& hud, const town::HudSlots* slots)
{
    Garage_controller& g = w.garage;
    g.ui_game = &hud;

    // counters: into the town HUD's counter plates, else our own in the top-right
    auto counter = [&](engine::GameObject* plate, const char* panelName, const char* textName, ui::Icon icon,
                       float y, float height)
    {
        engine::GameObject* panel = plate;
        if (!panel)
            panel = &ui::CreatePanel(hud, panelName, {1, 1}, {-220, y}, {300, height}, ui::theme::kPanel,
                                     height / 2)
                         ->gameObject();
        ui::CreateIcon(*panel, std::string(textName) + "_icon", icon, {0, 0.5f}, {10, 0},
                       {height * 0.78f, height * 0.78f}, ui::theme::kGold);
        return Label(*panel, textName, "0", {1, 0.5f}, {-22, 0}, {300 - height - 30, height * 0.86f},
                     height * 0.66f, ui::Align::MiddleRight, ui::theme::kText, true);
    };
    g.text_money_ingame = counter(slots ? slots->counterMoney : nullptr, "Counter_money", "text_money_ingame",
                                  ui::Icon::Coin, -36, 64);
    g.text_gold_parts_ingame = counter(slots ? slots->counterGold : nullptr, "Counter_gold",
                                       "text_gold_parts_ingame", ui::Icon::Gear, -110, 56);
    // the secret packs found, "7/20", with the star the garage shows them with
    if (slots && slots->counterPacks)
        g.text_secretpack_ingame =
            counter(slots->counterPacks, "Counter_packs", "text_secretpack_ingame", ui::Icon::Star, -176, 56);
    engine::GameObject& buttons = slots ? *slots->townButtons : hud;
    engine::GameObject& overlays = slots ? *slots->overlays : hud;

    // the garage button, top-right above the counters
    ui::Button* garage = ui::CreateIconButton(buttons, "button_garage_enter", ui::Icon::Garage, {1, 1},
                                              {-36, -36}, 150, ui::theme::kAccent);
    garage->callOnClick(g, "button_garage_enter");
    ui::Text* label = Label(garage->gameObject(), "text_garage_button", "", {0.5f, 0}, {0, -46}, {200, 44},
                            32, ui::Align::MiddleCenter, ui::theme::kText, true);
    label->shadow = true;
    g.text_garage_button = label;

    // the death banner's words, when the HUD has its panel
    if (slots) g.text_death = slots->deathText;

    // the part-found panel, over the town for 5 s
    ui::Image* found = ui::CreatePanel(overlays, "ui_panel_find_drop", {0.5f, 0.5f}, {0, 150}, {560, 420},
                                       {0.07f, 0.09f, 0.13f, 0.92f}, 40);
    found->outlineColor = ui::theme::kGold;
    found->outlineWidth = 5;
    found->raycastTarget = false;
    ui::Image* glow = ui::CreatePanel(found->gameObject(), "drop_glow", {0.5f, 1}, {0, -26}, {260, 260},
                                      {1.0f, 0.8f, 0.3f, 0.22f}, 130);
    glow->shape = ui::Image::Shape::Circle;
    glow->shadow = false;
    ui::Image* picture =
        ui::CreateRect(found->gameObject(), "image_drop_panel", {0.5f, 1}, {0, -36}, {240, 240})
            ->addComponent<ui::Image>();
    picture->shape = ui::Image::Shape::Texture;
    picture->raycastTarget = false;
    g.image_drop_panel = picture;
    g.text_drop_unlock = Label(found->gameObject(), "text_drop_unlock", "", {0.5f, 0}, {0, 30}, {500, 100},
                               60, ui::Align::MiddleCenter, ui::theme::kGold, true);
    g.ui_panel_find_drop = &found->gameObject();
    found->gameObject().setActive(false);

    ui::Image* black =
        ui::CreatePanel(overlays, "blackout_game", {0.5f, 0.5f}, {0, 0}, {4000, 3000}, {0, 0, 0, 1}, 0);
    black->shadow = false;
    black->raycastTarget = false;
    g.blackout_game = &black->gameObject();
}

} // namespace garage_scene
