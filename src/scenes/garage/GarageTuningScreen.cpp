// The tuning screen: five tabs with icons down the left, and along the bottom the page of the
// chosen tab with one card per item: its picture, the select button with its caption or price,
// the check mark of the fitted item and the lock of an item whose part is still to be found.
#include "scenes/garage/GarageSceneParts.h"

#include "garage/Garage_controller.h"
#include "garage/Upgrade_tuning.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace garage_scene
{
namespace
{
using engine::GameObject;
using GameObjectRef = engine::Ref<engine::GameObject>;
using TextRef = engine::Ref<ui::Text>;

constexpr Vector2 kCardSize{214, 300};
// The step is the card's width plus a gap of 16. With six cards, the last spans 24 + 5 * 230 =
// 1174 to 1388, still within the strip's 1420.
constexpr float kCardStep = 230.0f;

// Tells Card which fields to fill and, by null pointers, which parts to leave out. Card writes
// through button and ok without a test, so those two must always point somewhere. The price may
// come without a price panel, but a price panel without a price is not built.
struct CardParts
{
    GameObjectRef* button = nullptr; // the field holding the select button's holder
    GameObjectRef* ok = nullptr;     // check mark
    GameObjectRef* lock = nullptr;   // lock mark (may be null)
    GameObjectRef* pricePanel = nullptr;
    TextRef* price = nullptr;
    TextRef* caption = nullptr;
};

// Object names matching CardParts. A name is left empty where its part is null, since Card reads
// the optional names just when it builds the part.
struct CardNames
{
    std::string button, ok, lock, pricePanel, price, caption;
};

// One item card. The button's holder carries the field's name; inside it the pressable button is
// named after the operation it calls.
GameObject* Card(Wiring& w, GameObject& page, int index, const std::string& operation,
                 const std::string& argument, const CardNames& n, const CardParts& p)
{
    Upgrade_tuning& t = w.tuning;
    // index counts from 0 at the left: card 2 starts at 24 + 2 * 230 = 484.
    ui::Image* card = ui::CreatePanel(page, "card_" + n.button, {0, 0.5f}, {24 + index * kCardStep, 0},
                                      kCardSize, ui::theme::kPanelLight, 22);
    GameObject& c = card->gameObject();
    GameObject* holder = ui::CreateRect(c, n.button, {0.5f, 0}, {0, 12}, {kCardSize.x - 24, 86});
    *p.button = holder;
    ui::Button* b = OperationButton(*holder, t, operation, argument, "", "", {0.5f, 0.5f}, {0, 0},
                                    {kCardSize.x - 24, 86}, ui::theme::kAccent);
    // The button's own "Text" child is removed, since the card puts its caption or price there
    // instead.
    if (engine::Transform* label = b->transform().find("Text")) w.scene.destroy(&label->gameObject());
    // Caption and price both sit in the middle of the button. Where a card has both, Card leaves
    // both visible, and the filled fields are the handles for showing one or the other.
    if (p.caption)
        *p.caption = Label(b->gameObject(), n.caption, "", {0.5f, 0.5f}, {0, 0}, {kCardSize.x - 50, 70}, 36,
                           ui::Align::MiddleCenter, ui::theme::kText, true);
    if (p.price)
    {
        // With a price panel, coin and number share an object that can be hidden apart from the
        // button. Without one they lie directly on the button, with a margin of 18 instead of 6 to
        // make up for the missing panel's inset.
        GameObject* panel = p.pricePanel ? ui::CreateRect(b->gameObject(), n.pricePanel, {0.5f, 0.5f}, {0, 0},
                                                          {kCardSize.x - 40, 70})
                                         : &b->gameObject();
        if (p.pricePanel) *p.pricePanel = panel;
        ui::CreateIcon(*panel, "coin", ui::Icon::Coin, {0, 0.5f}, {p.pricePanel ? 6.0f : 18.0f, 0}, {50, 50},
                       ui::theme::kGold);
        *p.price = Label(*panel, n.price, "0", {1, 0.5f}, {p.pricePanel ? -6.0f : -18.0f, 0}, {120, 64}, 40,
                         ui::Align::MiddleRight, ui::theme::kText, true);
    }
    // The check mark has the holder's exact place and size, so it covers the button when shown. It
    // is the holder's sibling, not its child, so hiding the button does not hide the mark.
    ui::Image* ok =
        ui::CreatePanel(c, n.ok, {0.5f, 0}, {0, 12}, {kCardSize.x - 24, 86}, ui::theme::kGood, 30);
    ok->shadow = false;
    ui::CreateIcon(ok->gameObject(), "check", ui::Icon::Check, {0.5f, 0.5f}, {0, 0}, {64, 64},
                   ui::theme::kText);
    *p.ok = &ok->gameObject();
    if (p.lock)
    {
        // The lock is a dark sheet over the whole card; at 0.78 opacity the picture still shows
        // faintly. It is built before the caller adds that picture, so callers must raise it to
        // the last sibling afterwards.
        ui::Image* lock =
            ui::CreatePanel(c, n.lock, {0.5f, 0.5f}, {0, 0}, kCardSize, {0.02f, 0.03f, 0.05f, 0.78f}, 22);
        lock->shadow = false;
        PictureImage(lock->gameObject(), n.lock + "_icon", LockPicture(), {0.5f, 0.5f}, {0, 10}, {96, 96},
                     {0.95f, 0.8f, 0.3f, 1});
        *p.lock = &lock->gameObject();
    }
    // The card is returned so that the caller can add the picture or swatch, which Card doesn't
    // know about.
    return &c;
}

// Hangs the picture 14 below the card's top edge. The button begins 300 - 12 - 86 = 202 from the
// top, so a picture taller than 188 would run into it; the default 170 ends at 184.
void CardPicture(GameObject& card, const std::string& name, const garage_scene::Picture& pic,
                 Vector2 size = {190, 170})
{
    PictureImage(card, name, pic, {0.5f, 1}, {0, -14}, size);
}

// Draws the paint sample as a disc. It ends 24 + 150 = 174 from the card's top, clear of the
// button, and the pale outline sets it off when the paint is close to the card's own colour.
void Swatch(GameObject& card, const std::string& name, Color color)
{
    ui::Image* s = ui::CreatePanel(card, name, {0.5f, 1}, {0, -24}, {150, 150}, color, 75);
    s->shape = ui::Image::Shape::Circle;
    s->outlineColor = {1, 1, 1, 0.8f};
    s->outlineWidth = 5;
}

// Pages get the same place on the strip, so two active at once would lie over each other.
GameObject* Page(GameObject& strip, const std::string& name)
{
    return ui::CreateRect(strip, name, {0, 0.5f}, {0, 0}, {1460, 330});
}
} // namespace

// Builds the tabs, the back button and the five item pages, storing the created objects in the
// tuning's and the garage's fields. Buttons are bound by operation name: the tabs and cards call
// the tuning, the back button calls the garage. The four fixed paint colours are read while
// building, so they must be set beforehand.
void BuildTuningScreen(Wiring& w, GameObject& panel)
{
    Upgrade_tuning& t = w.tuning;
    Garage_controller& g = w.garage;

    // tabs
    struct Tab
    {
        const char* op;
        TabIcon icon;
        const char* iconName;
        // Pointers to members let one loop fill fields that have different names; they are joined
        // to the tuning or garage object when a tab is built.
        engine::Ref<ui::Image> Upgrade_tuning::*iconField;
        const char* labelName;
        TextRef Garage_controller::*garageLabel;
        TextRef Upgrade_tuning::*tuningLabel;
    };
    // The order here is the order of the tabs from top to bottom.
    const Tab tabs[5] = {
        {"button_select_menu_changewheels", TabIcon::Wheels, "icon_wheel_select",
         &Upgrade_tuning::icon_wheel_select, "text_changewheels", &Garage_controller::text_changewheels,
         &Upgrade_tuning::text_change_wheels},
        {"button_select_menu_changecolors", TabIcon::Colour, "icon_color_select",
         &Upgrade_tuning::icon_color_select, "text_changecolors", &Garage_controller::text_changecolors,
         &Upgrade_tuning::text_change_color},
        {"button_select_menu_changetinted", TabIcon::Tint, "icon_tinted_select",
         &Upgrade_tuning::icon_tinted_select, "text_changetinted", &Garage_controller::text_changetinted,
         &Upgrade_tuning::text_change_tinted},
        {"button_select_menu_changesuspens", TabIcon::Suspension, "icon_suspens_select",
         &Upgrade_tuning::icon_suspens_select, "text_changesuspension",
         &Garage_controller::text_changesuspension, &Upgrade_tuning::text_change_suspens},
        {"button_select_menu_changespoiler", TabIcon::Spoiler, "icon_spoiler_select",
         &Upgrade_tuning::icon_spoiler_select, "text_changespoiler", &Garage_controller::text_changespoiler,
         &Upgrade_tuning::text_change_spoiler},
    };
    // the five tabs stand in one column, which a long screen shrinks towards its top-left corner
    GameObject* column = ui::CreateRect(panel, "tuning_tabs", {0, 1}, {30, -140}, {420, 4 * 126.0f + 112});
    // Tabs are 112 high with a gap of 14, hence the step of 126. The fifth starts at 504 and ends
    // at 616, which is the column's height; a sixth tab would need a taller column.
    for (int i = 0; i < 5; ++i)
    {
        const Tab& tab = tabs[i];
        ui::Button* b = OperationButton(*column, t, tab.op, "", "", "", {0, 1}, {0, -i * 126.0f}, {420, 112},
                                        ui::theme::kPanel);
        // The default label gives way to one that starts at 116, just right of the icon, which
        // takes up 20 to 100.
        if (engine::Transform* label = b->transform().find("Text")) w.scene.destroy(&label->gameObject());
        t.*tab.iconField =
            PictureImage(b->gameObject(), tab.iconName, TabPicture(tab.icon), {0, 0.5f}, {20, 0}, {80, 80});
        ui::Text* label = Label(b->gameObject(), tab.labelName, "", {0, 0.5f}, {116, 0}, {290, 90}, 34,
                                ui::Align::MiddleLeft, ui::theme::kText, true);
        // Both classes refer to the same text object, so whatever either writes replaces what the
        // other wrote.
        g.*tab.garageLabel = label;
        t.*tab.tuningLabel = label;
    }
    ui::Button* back = OperationButton(panel, g, "button_tuning_exit_to_upgrademenu", "", "",
                                       "text_button_back_to_menuupgrades", {0, 0}, {30, 40}, {420, 110},
                                       ui::theme::kPanelLight, ui::Icon::ArrowLeft);
    // Unlike the tabs, this button keeps the label it was made with. The search must use the name
    // passed above, because the result is used at once.
    g.text_button_back_to_menuupgrades =
        back->gameObject().findDescendant("text_button_back_to_menuupgrades")->getComponent<ui::Text>();

    // the pages lie on one strip along the bottom, right of the tabs
    ui::Image* strip =
        ui::CreatePanel(panel, "tuning_items", {0, 0}, {470, 30}, {1420, 340}, ui::theme::kPanel, 30);
    // The tabs end at 30 + 420 = 450 and the strip starts at 470, leaving 20 between them.
    GameObject& s = strip->gameObject();

    GameObject* wheels = Page(s, "Panel_wheelpanels");
    t.Panel_wheelpanels = wheels;
    // Sets count from 1 in names, operations and pictures, but from 0 in the field arrays and card
    // positions.
    for (int set = 1; set <= 6; ++set)
    {
        const std::string n = std::to_string(set);
        CardNames names{"Button_select_wheel" + n,      "Image_ok_corner_wheel" + n,
                        "Image_block_corner_wheel" + n, "panel_cost_in_wheel" + n,
                        "text_cost_moneys_wheel" + n,   "text_wheel" + n + "_select"};
        // Set 1 has a caption but no price or lock, set 2 gains a price, and sets 3 to 6 have a
        // lock as well.
        CardParts parts{&t.Button_select_wheel[set - 1],
                        &t.Image_ok_corner_wheel[set - 1],
                        set >= 3 ? &t.Image_block_corner_wheel[set - 1] : nullptr,
                        set >= 2 ? &t.panel_cost_in_wheel[set - 1] : nullptr,
                        set >= 2 ? &t.text_cost_moneys_wheel[set - 1] : nullptr,
                        &t.text_wheel_select[set - 1]};
        // The set is part of the operation's name, so the argument stays empty: set 3 calls
        // "button_select_wheel_03".
        GameObject* card = Card(w, *wheels, set - 1, "button_select_wheel_0" + n, "", names, parts);
        CardPicture(*card, "picture_wheel" + n, WheelPicture(set), {170, 170});
        // The picture was added after the lock, so the lock is moved to the end to cover it again.
        // Sets 1 and 2 have no lock, and the search then finds nothing to move.
        if (engine::Transform* lock = card->transform().find(names.lock))
            lock->setSiblingIndex(card->transform().childCount() - 1);
    }

    GameObject* colours = Page(s, "Panel_colorpanels");
    t.Panel_colorpanels = colours;
    const Color fixed[4] = {t.car_color_1, t.car_color_2, t.car_color_3, t.car_color_4};
    // Cards 1 to 4 are the fixed paints and 5 is the random one. Its objects are named "random",
    // yet the operation still receives "5".
    for (int c = 1; c <= 5; ++c)
    {
        const std::string n = c <= 4 ? std::to_string(c) : "random";
        // Card needs somewhere to store the check mark, but the random colour has no field for it.
        // This local reference takes it until the mark is destroyed below.
        engine::Ref<engine::GameObject> unusedOk;
        CardNames names{"Button_select_color" + n,
                        c <= 4 ? "Image_ok_corner_color" + n : "ok_colorrandom",
                        "",
                        "",
                        "text_cost_moneys_color" + n,
                        ""};
        // A price without a price panel: coin and number go straight onto the button, and there is
        // no caption.
        CardParts parts{c <= 4 ? &t.Button_select_color[c - 1] : &t.Button_select_colorrandom,
                        c <= 4 ? &t.Image_ok_corner_color[c - 1] : &unusedOk,
                        nullptr,
                        nullptr,
                        c <= 4 ? &t.text_cost_moneys_color[c - 1] : &t.text_cost_moneys_colorrandom,
                        nullptr};
        GameObject* card = Card(w, *colours, c - 1, "button_select_color", std::to_string(c), names, parts);
        if (c <= 4)
            Swatch(*card, "swatch_color" + n, fixed[c - 1]);
        else
        {
            // the random colour: four dots of changing paint and a question mark
            const Color dots[4] = {
                {0.95f, 0.3f, 0.6f, 1}, {0.2f, 0.8f, 0.9f, 1}, {0.98f, 0.8f, 0.2f, 1}, {0.5f, 0.9f, 0.3f, 1}};
            for (int k = 0; k < 4; ++k)
            {
                // k % 2 picks the column and k / 2 the row, so dot 3 lands at (38, -106). With a
                // step of 76 and a size of 70, the dots stay 6 apart.
                ui::Image* d = ui::CreatePanel(*card, "swatch_random_" + std::to_string(k), {0.5f, 1},
                                               {(k % 2 ? 38.0f : -38.0f), -30.0f - (k / 2) * 76.0f}, {70, 70},
                                               dots[k], 35);
                d->shape = ui::Image::Shape::Circle;
            }
            // Added after the dots so that it lies over them. Its centre, 62 + 40 = 102 from the
            // top, is within a unit of the middle of the block, which spans 30 to 176.
            Label(*card, "swatch_random_mark", "?", {0.5f, 1}, {0, -62}, {80, 80}, 64,
                  ui::Align::MiddleCenter, ui::theme::kText, true)
                ->shadow = true;
            if (unusedOk) w.scene.destroy(unusedOk.get()); // the random colour shows no check mark
        }
    }

    GameObject* tints = Page(s, "Panel_tintedpanels");
    t.Panel_tintedpanels = tints;
    const char* tintNames[3] = {"tinted0", "tinted50", "tinted90"};
    // These arrays must keep the order of tintNames, since one index picks the name, the button,
    // the check mark and the price.
    GameObjectRef* tintButtons[3] = {&t.Button_select_tinted0, &t.Button_select_tinted50,
                                     &t.Button_select_tinted90};
    GameObjectRef* tintOk[3] = {&t.Image_ok_corner_tinted0, &t.Image_ok_corner_tinted50,
                                &t.Image_ok_corner_tinted90};
    TextRef* tintPrice[3] = {&t.text_cost_moneys_tinted0, &t.text_cost_moneys_tinted50,
                             &t.text_cost_moneys_tinted90};
    for (int i = 0; i < 3; ++i)
    {
        const std::string n = tintNames[i];
        CardNames names{"Button_select_" + n, "Image_ok_corner_" + n, "", "", "text_cost_moneys_" + n, ""};
        // The operation and the picture count from 1: "tinted50" at index 1 passes "2" and shows
        // TintPicture(2).
        GameObject* card = Card(w, *tints, i, "button_select_tinted", std::to_string(i + 1), names,
                                {tintButtons[i], tintOk[i], nullptr, nullptr, tintPrice[i], nullptr});
        CardPicture(*card, "picture_" + n, TintPicture(i + 1), {190, 142});
    }

    GameObject* rides = Page(s, "Panel_suspenspanels");
    t.Panel_suspenspanels = rides;
    // The order fixes the number sent to the operation: neutral is 1, down is 2 and up is 3. The
    // field arrays below and RidePicture rely on the same order.
    const char* rideNames[3] = {"neutral", "down", "up"};
    GameObjectRef* rideButtons[3] = {&t.Button_select_suspens_neutral, &t.Button_select_suspens_down,
                                     &t.Button_select_suspens_up};
    GameObjectRef* rideOk[3] = {&t.Image_ok_corner_suspens_neutral, &t.Image_ok_corner_suspens_down,
                                &t.Image_ok_corner_suspens_up};
    TextRef* ridePrice[3] = {&t.text_cost_moneys_suspens_neutral, &t.text_cost_moneys_suspens_down,
                             &t.text_cost_moneys_suspens_up};
    for (int i = 0; i < 3; ++i)
    {
        const std::string n = std::string("suspens_") + rideNames[i];
        CardNames names{"Button_select_" + n, "Image_ok_corner_" + n, "", "", "text_cost_moneys_" + n, ""};
        // As with the tints, the card has a price directly on its button and neither caption nor
        // lock.
        GameObject* card = Card(w, *rides, i, "button_select_suspension", std::to_string(i + 1), names,
                                {rideButtons[i], rideOk[i], nullptr, nullptr, ridePrice[i], nullptr});
        CardPicture(*card, "picture_" + n, RidePicture(i + 1), {200, 134});
    }

    GameObject* spoilers = Page(s, "Panel_spoilerpanels");
    t.Panel_spoilerpanels = spoilers;
    {
        CardNames names{"Button_select_nospoiler", "Image_ok_corner_nospoiler", "", "", "",
                        "text_nospoiler_select"};
        // Having no spoiler is an item of its own at position 0, with a caption and a check mark
        // but no price or lock.
        GameObject* card = Card(w, *spoilers, 0, "button_select_no_spoiler", "", names,
                                {&t.Button_select_nospoiler, &t.Image_ok_corner_nospoiler, nullptr, nullptr,
                                 nullptr, &t.text_nospoiler_select});
        CardPicture(*card, "picture_nospoiler", NoSpoilerPicture(), {200, 134});
    }
    for (int sp = 1; sp <= 3; ++sp)
    {
        const std::string n = std::to_string(sp);
        CardNames names{"Button_select_spoiler" + n,      "Image_ok_corner_spoiler" + n,
                        "Image_block_corner_spoiler" + n, "panel_cost_in_spoiler" + n,
                        "text_cost_moneys_spoiler" + n,   "text_spoiler" + n + "_select"};
        // The three spoilers each have a price panel, and the lock starts with the second.
        CardParts parts{&t.Button_select_spoiler[sp - 1],
                        &t.Image_ok_corner_spoiler[sp - 1],
                        sp >= 2 ? &t.Image_block_corner_spoiler[sp - 1] : nullptr,
                        &t.panel_cost_in_spoiler[sp - 1],
                        &t.text_cost_moneys_spoiler[sp - 1],
                        &t.text_spoiler_select[sp - 1]};
        // Position 0 is taken by the card without a spoiler, so sp serves as the position
        // unchanged, where the wheels use set - 1.
        GameObject* card = Card(w, *spoilers, sp, "button_select_spoiler_" + n, "", names, parts);
        CardPicture(*card, "picture_spoiler" + n, SpoilerPicture(sp), {200, 134});
        // Raises the lock above the picture, as on the wheel cards; spoiler 1 has none.
        if (engine::Transform* lock = card->transform().find(names.lock))
            lock->setSiblingIndex(card->transform().childCount() - 1);
    }
    // The wheels page is left out, so it is the one showing at first, in line with the first tab.
    // The others are hidden once their cards are complete, and the fields filled above still refer
    // to them.
    for (GameObject* page : {colours, tints, rides, spoilers})
        page->setActive(false);
}

} // namespace garage_scene
