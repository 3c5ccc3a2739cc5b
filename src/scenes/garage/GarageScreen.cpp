// The garage screen: the top bar with the wallet, the three bars, the main screen, the upgrade
// cards with their lamps and prices, the settings panel, the task board and the black overlay.
#include "scenes/garage/GarageSceneParts.h"

#include "garage/Garage_controller.h"
#include "garage/Upgrade_tuning.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Texture.h"

namespace garage_scene
{

// The button's name doubles as its address: "button_quality" with argument "2" becomes
// "button_quality_2", while the click still calls the plain operation and passes the argument
// separately.
ui::Button* OperationButton(engine::GameObject& parent, engine::Component& target,
                            const std::string& operation, const std::string& argument,
                            const std::string& label, const std::string& labelName, Vector2 anchor,
                            Vector2 position, Vector2 size, Color color, ui::Icon icon)
{
    const std::string name = argument.empty() ? operation : operation + "_" + argument;
    ui::Button* b = ui::CreateButton(parent, name, label, anchor, position, size, color, icon);
    b->callOnClick(target, operation, argument);
    // Gives the factory's "Text" child the caller's name, so that later lookups can find it. With
    // an empty `labelName` the child keeps the name "Text", which `UpgradeCard` relies on to
    // remove it.
    if (!labelName.empty())
        if (engine::Transform* t = b->transform().find("Text")) t->gameObject().setName(labelName);
    return b;
}

// Shows a painted picture in a plain rectangle. It ignores touches, so a picture laid on a button
// does not block the button.
ui::Image* PictureImage(engine::GameObject& parent, const std::string& name, const Picture& picture,
                        Vector2 anchor, Vector2 position, Vector2 size, Color tint)
{
    ui::Image* img = ui::CreateRect(parent, name, anchor, position, size)->addComponent<ui::Image>();
    img->shape = ui::Image::Shape::Texture;
    img->color = tint;
    img->raycastTarget = false;
    // The lambda holds its own shared pointer, so the texture lives at least as long as this
    // source does. That also keeps the entry in the picture cache usable. A null picture gives 0,
    // which is no texture in OpenGL.
    img->textureSource = [picture] { return picture ? picture->glId() : 0u; };
    return img;
}

// The common text builder, also used by the HUD part. It returns the text so that the caller can
// store it in a component's field.
ui::Text* Label(engine::GameObject& parent, const std::string& name, const std::string& text, Vector2 anchor,
                Vector2 position, Vector2 size, float fontSize, ui::Align align, Color color, bool bold)
{
    ui::Text* t = ui::CreateText(parent, name, text, anchor, position, size, fontSize, align, color);
    t->bold = bold;
    // Fits the text to its box with 16 as the smallest size. Many labels are created empty and
    // filled later in one of two languages, so their length is not known here.
    t->bestFit = true;
    t->minSize = 16.0f;
    return t;
}

namespace
{
using engine::GameObject;

// Builds a pill-shaped plate with an icon on the left and a number on the right, and returns the
// number's text. The corner radius 43 is half the height of 86, which makes the ends round.
ui::Text* Counter(GameObject& parent, const std::string& name, ui::Icon icon, Color iconColor, Vector2 anchor,
                  Vector2 position, float width)
{
    ui::Image* bg =
        ui::CreatePanel(parent, name + "_panel", anchor, position, {width, 86}, ui::theme::kPanel, 43);
    ui::CreateIcon(bg->gameObject(), name + "_icon", icon, {0, 0.5f}, {14, 0}, {60, 60}, iconColor);
    // The text's width leaves exactly the icon's space free. On a plate 250 wide the text is 150
    // wide and spans 74 to 224, and the icon ends at 74.
    return Label(bg->gameObject(), name, "0", {1, 0.5f}, {-26, 0}, {width - 100, 70}, 46,
                 ui::Align::MiddleRight, ui::theme::kText, true);
}

// One of the three bars: its label, a track with the fill that the refresh scales, the value.
void Bar(Wiring& w, GameObject& parent, float y, const std::string& stem, Color fill,
         engine::Ref<ui::Text> Garage_controller::*label,
         engine::Ref<engine::GameObject> Garage_controller::*line,
         engine::Ref<ui::Text> Garage_controller::*value)
{
    // The three member pointers tell which fields receive this bar's label, fill and value, so one
    // builder serves power, speed and control.
    Garage_controller& g = w.garage;
    g.*label = Label(parent, "text_feature_" + stem, "", {0, 1}, {36, y}, {300, 54}, 36,
                     ui::Align::MiddleLeft, ui::theme::kText, true);
    g.*value = Label(parent, "text_feature_" + stem + "_float", "0.0", {1, 1}, {-36, y}, {140, 54}, 36,
                     ui::Align::MiddleRight, ui::theme::kGold, true);
    // Starts 36 from the left and is 468 long, which leaves the same 36 on the right of the 540
    // wide panel.
    ui::Image* track = ui::CreatePanel(parent, "feature_" + stem + "_track", {0, 1}, {36, y - 62}, {468, 26},
                                       ui::theme::kPanelSolid, 13);
    track->shadow = false;
    ui::Image* bar = ui::CreatePanel(track->gameObject(), "feature_" + stem + "_line", {0, 0.5f}, {0, 0},
                                     {468, 26}, fill, 13);
    // The fill is a child of the track, anchored at its left middle and exactly as large, so an
    // unscaled fill means a full bar.
    bar->shadow = false;
    g.*line = &bar->gameObject();
}

// An upgrade card: name, six lamps, and the buy button with its prices, "Max lvl" and marks.
void UpgradeCard(Wiring& w, GameObject& parent, Vector2 at, bool power)
{
    // `power` picks one of two parallel sets of names and fields; the layout is the same for both.
    // A field added for one card needs its twin in each of the choices below.
    Garage_controller& g = w.garage;
    // Two stems are needed because the names differ: the button is "button_upgrade_powerengine",
    // while its price text is "text_button_upgrade_power_money_cost".
    const std::string stem = power ? "powerengine" : "maxspeed";
    const std::string shortStem = power ? "power" : "speed";
    ui::Image* card =
        ui::CreatePanel(parent, "card_upgrade_" + stem, {1, 0.5f}, at, {600, 330}, ui::theme::kPanel, 34);
    GameObject& c = card->gameObject();
    ui::CreateIcon(c, "icon_upgrade_" + stem, power ? ui::Icon::Gear : ui::Icon::ArrowRight, {0, 1},
                   {30, -26}, {64, 64}, ui::theme::kAccent);
    (power ? g.text_upgrade_powerengine_name : g.text_upgrade_maxspeed_name) =
        Label(c, power ? "text_upgrade_powerengine_name" : "text_upgrade_maxspeed_name", "", {0, 1},
              {110, -26}, {460, 64}, 46, ui::Align::MiddleLeft, ui::theme::kText, true);
    for (int i = 0; i < 6; ++i)
    {
        // Object names count the lamps from 1, the field array from 0.
        const std::string n = std::to_string(i + 1);
        // With a step of 91 the six slots begin at 30 and the last ends at 565, inside the card's
        // 600.
        ui::Image* slot = ui::CreatePanel(c, "lamp_" + stem + "_" + n, {0, 1}, {30 + i * 91.0f, -116},
                                          {80, 30}, ui::theme::kPanelSolid, 15);
        slot->shadow = false;
        // The lit lamp is a child of its dark slot, so hiding the lamp leaves the empty slot in
        // view.
        ui::Image* lamp = ui::CreatePanel(slot->gameObject(), "green_" + stem + "_lvl_" + n, {0.5f, 0.5f},
                                          {0, 0}, {72, 22}, ui::theme::kGood, 11);
        lamp->shadow = false;
        (power ? g.green_powerengine_lvl : g.green_maxspeed_lvl)[i] = &lamp->gameObject();
    }
    // The operation's name is built from the stem, so "powerengine" and "maxspeed" must go on
    // matching operations the garage knows.
    ui::Button* buy = OperationButton(c, g, "button_upgrade_" + stem, "", "", "", {0.5f, 0}, {0, 30},
                                      {548, 130}, ui::theme::kGood);
    // The button's standard label would lie under the prices, so it is removed. This works because
    // the empty label name above left it called "Text".
    if (engine::Transform* t = buy->transform().find("Text")) w.scene.destroy(&t->gameObject());
    GameObject& b = buy->gameObject();

    // The plus and the cross are two discs in the same spot on the button. Both are created
    // active, so one has to be hidden for the other to read properly.
    ui::Image* on = ui::CreatePanel(
        b, power ? "upgrade_engine_button_image_plus_on" : "upgrade_speed_button_image_plus_on", {0, 0.5f},
        {22, 0}, {86, 86}, {1, 1, 1, 0.95f}, 43);
    on->shape = ui::Image::Shape::Circle;
    ui::CreateIcon(on->gameObject(), "plus", ui::Icon::Plus, {0.5f, 0.5f}, {0, 0}, {56, 56},
                   ui::theme::kGood);
    ui::Image* off = ui::CreatePanel(
        b, power ? "upgrade_engine_button_image_plus_off" : "upgrade_speed_button_image_plus_off", {0, 0.5f},
        {22, 0}, {86, 86}, {0.2f, 0.2f, 0.22f, 0.9f}, 43);
    off->shape = ui::Image::Shape::Circle;
    ui::CreateIcon(off->gameObject(), "cross", ui::Icon::Close, {0.5f, 0.5f}, {0, 0}, {46, 46},
                   ui::theme::kDanger);
    (power ? g.upgrade_engine_button_image_plus_on : g.upgrade_speed_button_image_plus_on) =
        &on->gameObject();
    (power ? g.upgrade_engine_button_image_plus_off : g.upgrade_speed_button_image_plus_off) =
        &off->gameObject();

    GameObject* prices =
        ui::CreateRect(b, power ? "buttonpanel_cost_powerupgrade" : "buttonpanel_cost_speedupgrade",
                       {1, 0.5f}, {-20, 0}, {410, 110});
    // Inside the 410 wide box the coin comes first, the money text starts at 72, the gold part's
    // icon at 240 and its number at 306, which ends at the box's right edge.
    ui::CreateIcon(*prices, "coin", ui::Icon::Coin, {0, 0.5f}, {0, 0}, {64, 64}, ui::theme::kGold);
    ui::Text* money = Label(*prices, "text_button_upgrade_" + shortStem + "_money_cost", "0", {0, 0.5f},
                            {72, 0}, {180, 80}, 50, ui::Align::MiddleLeft, ui::theme::kText, true);
    ui::CreateIcon(*prices, "gold_part", ui::Icon::Gear, {0, 0.5f}, {240, 0}, {60, 60}, ui::theme::kGold);
    ui::Text* parts = Label(*prices, "text_button_upgrade_" + shortStem + "_goldpart_cost", "0", {0, 0.5f},
                            {306, 0}, {104, 80}, 50, ui::Align::MiddleLeft, ui::theme::kText, true);
    // Takes the same place and size as the price box, so the two are alternatives: a card shows
    // either its next price or its top-level text.
    GameObject* maxObj =
        ui::CreateRect(b, "textobj_button_upgrade_" + shortStem + "_maxlvl", {1, 0.5f}, {-20, 0}, {410, 110});
    ui::Text* maxText = Label(*maxObj, "text_button_upgrade_" + shortStem + "_maxlvl", "", {0.5f, 0.5f},
                              {0, 0}, {400, 100}, 52, ui::Align::MiddleCenter, ui::theme::kText, true);
    // The objects were built under local names; here they go into the fields of the chosen card.
    if (power)
    {
        g.buttonpanel_cost_powerupgrade = prices;
        g.textobj_button_upgrade_power_maxlvl = maxObj;
        g.text_button_upgrade_power_money_cost = money;
        g.text_button_upgrade_power_goldpart_cost = parts;
        g.text_button_upgrade_power_maxlvl = maxText;
    }
    else
    {
        g.buttonpanel_cost_speedupgrade = prices;
        g.textobj_button_upgrade_speed_maxlvl = maxObj;
        g.text_button_upgrade_speed_money_cost = money;
        g.text_button_upgrade_speed_goldpart_cost = parts;
        g.text_button_upgrade_speed_maxlvl = maxText;
    }
}

// A settings row: its title and two choice buttons whose labels the refresh tints.
void ChoiceRow(Wiring& w, GameObject& panel, float y, const std::string& titleName,
               engine::Ref<ui::Text> Garage_controller::*title, const std::string& op, const char* leftArg,
               const char* leftLabel, engine::Ref<ui::Text> Garage_controller::*left, const char* rightArg,
               const char* rightLabel, engine::Ref<ui::Text> Garage_controller::*right)
{
    // One builder serves both the quality and the language row. `op` is shared by the two buttons,
    // and their arguments tell the choices apart.
    Garage_controller& g = w.garage;
    g.*title = Label(panel, titleName, "", {0.5f, 1}, {0, y}, {900, 56}, 38, ui::Align::MiddleCenter,
                     ui::theme::kTextFaint, true);
    // The buttons are 400 wide with centres 215 to each side of the middle, which leaves a gap of
    // 30 between them.
    ui::Button* a = OperationButton(panel, g, op, leftArg, "", leftLabel, {0.5f, 1}, {-215, y - 70},
                                    {400, 100}, ui::theme::kText);
    ui::Button* b = OperationButton(panel, g, op, rightArg, "", rightLabel, {0.5f, 1}, {215, y - 70},
                                    {400, 100}, ui::theme::kText);
    // Finds the labels under the names that `OperationButton` has just given them. Both names must
    // be non-empty, since an empty one leaves the child called "Text" and the result is
    // dereferenced at once.
    g.*left = a->transform().find(leftLabel)->gameObject().getComponent<ui::Text>();
    g.*right = b->transform().find(rightLabel)->gameObject().getComponent<ui::Text>();
    // the mark of the chosen option; the garage's refresh shows it on one of the two
    for (ui::Button* choice : {a, b})
        ui::CreateIcon(choice->gameObject(), "chosen_mark", ui::Icon::Check, {0, 0.5f}, {22, 0}, {56, 56},
                       ui::theme::kGood)
            ->gameObject()
            .setActive(false);
}

GameObject* Backdrop(GameObject& parent, const std::string& name)
{
    // Far larger than the 1920 by 1080 layout, so no edge shows on wide or tall windows. It has to
    // be the first child of its panel, or it would dim and block the window it belongs to.
    ui::Image* dim = ui::CreatePanel(parent, name, {0.5f, 0.5f}, {0, 0}, {4000, 3000}, {0, 0, 0, 0.55f}, 0);
    dim->shadow = false;
    return &dim->gameObject(); // it takes the touches meant for what lies under the overlay
}
} // namespace

// Builds every garage panel under one canvas and stores each in its garage field. Later children
// lie over earlier ones, so the order matters: the screens first, then settings and the task
// board, and the black overlay last. Panels are left active; `Build` closes them afterwards.
engine::GameObject* BuildGarageScreen(Wiring& w)
{
    Garage_controller& g = w.garage;
    GameObject* root = ui::CreateCanvas(w.scene, "ui_garage", 20, 0.5f);
    ui::KeepWholeLayout(*root); // all of it on any window
    g.ui_garage = root;

    // top bar: the player's name on the left, the wallet and the settings on the right
    ui::Image* name =
        ui::CreatePanel(*root, "player_name_panel", {0, 1}, {30, -28}, {520, 86}, ui::theme::kPanel, 43);
    ui::CreateIcon(name->gameObject(), "player_icon", ui::Icon::Star, {0, 0.5f}, {18, 0}, {56, 56},
                   ui::theme::kGold);
    g.text_player_name = Label(name->gameObject(), "text_player_name", "", {0, 0.5f}, {90, 0}, {410, 70}, 42,
                               ui::Align::MiddleLeft, ui::theme::kText, true);
    // The top bar is laid out from the right edge inward: the settings button takes up 30 to 140,
    // the money 170 to 500, and the gold parts begin at 520. Widening one means moving those to
    // its left.
    g.text_money = Counter(*root, "text_money", ui::Icon::Coin, ui::theme::kGold, {1, 1}, {-170, -28}, 330);
    g.text_gold_parts =
        Counter(*root, "text_gold_parts", ui::Icon::Gear, ui::theme::kGold, {1, 1}, {-520, -28}, 250);
    ui::Button* gear = ui::CreateIconButton(*root, "button_setting_enter", ui::Icon::Gear, {1, 1}, {-30, -22},
                                            110, ui::theme::kPanel);
    gear->callOnClick(g, "button_setting_enter");

    // the three bars, left
    ui::Image* left = ui::CreatePanel(*root, "ui_leftfeaturepanel", {0, 0.5f}, {30, -10}, {540, 420},
                                      ui::theme::kPanel, 34);
    // Must be set before the three `Bar` calls, which reach their parent through this field.
    g.ui_leftfeaturepanel = &left->gameObject();
    Bar(w, *g.ui_leftfeaturepanel, -30, "power", {0.98f, 0.45f, 0.2f, 1},
        &Garage_controller::text_feature_power, &Garage_controller::feature_power_line,
        &Garage_controller::text_feature_power_float);
    // The bars are 130 apart. The last one starts at -290 and its track ends at -378, inside the
    // panel's height of 420.
    Bar(w, *g.ui_leftfeaturepanel, -160, "speed", ui::theme::kAccent, &Garage_controller::text_feature_speed,
        &Garage_controller::feature_speed_line, &Garage_controller::text_feature_speed_float);
    Bar(w, *g.ui_leftfeaturepanel, -290, "control", ui::theme::kGood,
        &Garage_controller::text_feature_control, &Garage_controller::feature_control_line,
        &Garage_controller::text_feature_control_float);

    // main screen: the way to the upgrades and back to town, the secret packs, the task board
    GameObject* main = ui::CreateRect(*root, "ui_mainpanel", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    main->getComponent<ui::RectTransform>()->stretch(); // its buttons keep to the screen's edges
    g.ui_mainpanel = main;
    OperationButton(*main, g, "button_upgrade_enter", "", "", "text_button_menuupgrades", {1, 0}, {-40, 190},
                    {520, 130}, ui::theme::kAccent, ui::Icon::ArrowUp);
    OperationButton(*main, g, "button_garage_exit", "", "", "text_button_back_to_game", {1, 0}, {-40, 40},
                    {520, 120}, ui::theme::kGood, ui::Icon::Play);
    ui::Image* packs =
        ui::CreatePanel(*main, "secretpack_panel", {0, 0}, {30, 40}, {400, 110}, ui::theme::kPanel, 34);
    ui::CreateIcon(packs->gameObject(), "pack_icon", ui::Icon::Star, {0, 0.5f}, {20, 0}, {70, 70},
                   ui::theme::kGold);
    g.text_count_secretpack = Label(packs->gameObject(), "text_count_secretpack", "0/20", {0, 0.5f}, {110, 0},
                                    {270, 80}, 52, ui::Align::MiddleLeft, ui::theme::kText, true);
    g.secretpack_panel = &packs->gameObject();
    // Shares its corner with the pack counter above, so the two are alternatives: the running
    // count, or the notice once the packs are complete.
    ui::Image* done = ui::CreatePanel(*main, "secretpack_panel_comlete", {0, 0}, {30, 40}, {540, 140},
                                      ui::theme::kPanel, 34);
    ui::CreateIcon(done->gameObject(), "nitro_icon", ui::Icon::Star, {0, 0.5f}, {20, 0}, {90, 90},
                   ui::theme::kGood);
    g.text_nitro_complete = Label(done->gameObject(), "text_nitro_complete", "", {0, 1}, {130, -14},
                                  {390, 56}, 40, ui::Align::MiddleLeft, ui::theme::kGood, true);
    g.text_nitro_unlocked = Label(done->gameObject(), "text_nitro_unlocked", "", {0, 0}, {130, 14}, {390, 56},
                                  36, ui::Align::MiddleLeft, ui::theme::kText);
    g.secretpack_panel_comlete = &done->gameObject();
    // A child of the canvas and not of the main panel, so hiding the main panel does not hide it.
    // The garage switches it through its own field.
    GameObject* toShop = ui::CreateRect(*root, "ui_button_to_shop", {0, 1}, {30, -140}, {540, 110});
    g.ui_button_to_shop = toShop;
    OperationButton(*toShop, g, "button_shop_enter", "", "", "name_shopbutton_text", {0.5f, 0.5f}, {0, 0},
                    {540, 110}, ui::theme::kGold, ui::Icon::Menu);

    // upgrades: two cards on the right, the way to tuning and back
    GameObject* upgrades = ui::CreateRect(*root, "ui_upgradepanel", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    upgrades->getComponent<ui::RectTransform>()->stretch(); // its buttons keep to the screen's edges
    g.ui_upgradepanel = upgrades;
    // The cards are 330 high and centred at 170 and -185, which leaves 25 between them.
    UpgradeCard(w, *upgrades, {-40, 170}, true);
    UpgradeCard(w, *upgrades, {-40, -185}, false);
    OperationButton(*upgrades, g, "button_tuning_enter", "", "", "text_button_menutuning", {1, 0}, {-40, 40},
                    {460, 120}, ui::theme::kAccent, ui::Icon::Car);
    OperationButton(*upgrades, g, "button_upgrade_exit_to_maingarage", "", "",
                    "text_button_back_to_maingarage", {0, 0}, {30, 40}, {360, 120}, ui::theme::kPanelLight,
                    ui::Icon::ArrowLeft);

    // tuning
    GameObject* tuning = ui::CreateRect(*root, "ui_tuningpanel", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    tuning->getComponent<ui::RectTransform>()->stretch(); // its buttons keep to the screen's edges
    g.ui_tuningpanel = tuning;
    // Runs after the panel's field is set and before the canvas is searched for label names below.
    BuildTuningScreen(w, *tuning);

    // settings, over any screen
    GameObject* settings = ui::CreateRect(*root, "ui_settingpanel", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    settings->getComponent<ui::RectTransform>()->stretch();
    g.ui_settingpanel = settings;
    // Comes before the window, so the window lies above it and its buttons still receive touches.
    Backdrop(*settings, "settings_backdrop");
    ui::Image* sp = ui::CreatePanel(*settings, "settings_window", {0.5f, 0.5f}, {0, 0}, {1040, 900},
                                    {0.09f, 0.11f, 0.16f, 0.98f}, 40);
    GameObject& s = sp->gameObject();
    g.text_menugarage_name_setting = Label(s, "text_menugarage_name_setting", "", {0.5f, 1}, {0, -30},
                                           {700, 80}, 58, ui::Align::MiddleCenter, ui::theme::kText, true);
    ui::Button* close = ui::CreateIconButton(s, "button_setting_exit", ui::Icon::Close, {1, 1}, {-24, -24},
                                             96, ui::theme::kDanger);
    close->callOnClick(g, "button_setting_exit");
    // The left choice, low quality, passes "2" and the right one, high, passes "1": the arguments
    // do not follow the order on the screen.
    ChoiceRow(w, s, -140, "text_quality_graphic", &Garage_controller::text_quality_graphic, "button_quality",
              "2", "text_button_quality_low", &Garage_controller::text_button_quality_low, "1",
              "text_button_quality_high", &Garage_controller::text_button_quality_high);
    // Here the arguments do run from left to right: "0" is English and "1" is Russian.
    ChoiceRow(w, s, -330, "text_language_game", &Garage_controller::text_language_game, "button_language",
              "0", "text_button_language_en", &Garage_controller::text_button_language_en, "1",
              "text_button_language_ru", &Garage_controller::text_button_language_ru);
    g.text_sound_volume = Label(s, "text_sound_volume", "", {0.5f, 1}, {0, -520}, {900, 56}, 38,
                                ui::Align::MiddleCenter, ui::theme::kTextFaint, true);
    ui::CreateIcon(s, "volume_icon", ui::Icon::Sound, {0.5f, 1}, {-420, -600}, {64, 64}, ui::theme::kText);
    ui::Slider* slider =
        ui::CreateSlider(s, "ui_settings_sound_slider", {0.5f, 1}, {40, -596}, {760, 72}, 0.7f);
    // The slider already has its starting value of 0.7 when the handler is attached, so creating
    // it does not call `ChangeVol`.
    slider->callOnChange(g, "ChangeVol");
    g.ui_settings_sound_slider = &slider->gameObject();
    OperationButton(s, g, "button_privacy_policy", "", "", "text_privacypolicy", {0.5f, 0}, {0, 40},
                    {720, 100}, ui::theme::kPanelLight);

    // the task board: its rewarded-ad offer, a video that pays 400 money
    GameObject* shop = ui::CreateRect(*root, "ui_shoppanel", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    shop->getComponent<ui::RectTransform>()->stretch();
    g.ui_shoppanel = shop;
    Backdrop(*shop, "shop_backdrop");
    ui::Image* board = ui::CreatePanel(*shop, "shop_window", {0.5f, 0.5f}, {0, 0}, {980, 640},
                                       {0.18f, 0.13f, 0.08f, 0.98f}, 36);
    GameObject& b = board->gameObject();
    // Sits 30 below the board's middle, which leaves a strip of 130 at the top for the title and
    // the close button.
    ui::Image* cork =
        ui::CreatePanel(b, "shop_cork", {0.5f, 0.5f}, {0, -30}, {900, 440}, {0.62f, 0.45f, 0.28f, 1}, 20);
    cork->shadow = false;
    g.name_shop_text = Label(b, "name_shop_text", "", {0.5f, 1}, {0, -24}, {760, 80}, 56,
                             ui::Align::MiddleCenter, ui::theme::kGold, true);
    ui::Button* shopClose = ui::CreateIconButton(b, "button_shop_exit", ui::Icon::Close, {1, 1}, {-20, -20},
                                                 96, ui::theme::kDanger);
    shopClose->callOnClick(g, "button_shop_exit");
    ui::Image* note = ui::CreatePanel(cork->gameObject(), "shop_note", {0.5f, 0.5f}, {0, 0}, {600, 340},
                                      {0.98f, 0.95f, 0.82f, 1}, 10);
    // Tilts the note by two degrees. The pin, the coin, the reward and the button are its children
    // and tilt with it.
    note->gameObject().transform().setLocalEulerAngles({0, 0, 2.0f});
    ui::CreateIcon(note->gameObject(), "shop_note_pin", ui::Icon::Pin, {0.5f, 1}, {0, 10}, {60, 60},
                   ui::theme::kDanger);
    ui::CreateIcon(note->gameObject(), "shop_note_coin", ui::Icon::Coin, {0.5f, 1}, {-80, -60}, {90, 90},
                   ui::theme::kGold);
    // A fixed text that is not tied to the amount paid out, so a change of the reward has to be
    // made here as well.
    Label(note->gameObject(), "shop_note_reward", "+400", {0.5f, 1}, {60, -60}, {200, 90}, 64,
          ui::Align::MiddleLeft, {0.25f, 0.18f, 0.1f, 1}, true);
    OperationButton(note->gameObject(), g, "button_shop_clicksound", "", "", "name_part_free_text", {0.5f, 0},
                    {0, 36}, {500, 110}, ui::theme::kGood, ui::Icon::Play);
    // the video's state over its button: "СМОТРЕТЬ", "Недоступно" or the wait after a reward
    Label(note->gameObject(), "text_whatchvideo", "", {0.5f, 0}, {0, 150}, {500, 56}, 40, ui::Align::MiddleCenter,
          {0.25f, 0.18f, 0.1f, 1}, true);

    // the black overlay lies over everything of the garage
    ui::Image* black =
        ui::CreatePanel(*root, "blackout_garage", {0.5f, 0.5f}, {0, 0}, {4000, 3000}, {0, 0, 0, 1}, 0);
    // Built opaque and left active, so it covers the garage as soon as the canvas is shown, until
    // something fades or hides it.
    black->shadow = false;
    black->raycastTarget = false; // the fade never swallows a touch
    g.blackout_garage = &black->gameObject();

    // labels found by name: every button label named after its field
    auto text = [&](const char* n) -> engine::Ref<ui::Text>
    {
        // Searches the finished canvas, so it must run after every `OperationButton` call has
        // renamed its label. A name that is not found gives an empty reference and no error, so a
        // misspelt name shows up as a label that stays blank.
        GameObject* o = root->findDescendant(n);
        return o ? o->getComponent<ui::Text>() : nullptr;
    };
    // These labels were created inside `OperationButton`, which returns the button and not its
    // text; that is why they are collected by name. A new button label with a field of its own
    // needs a line here.
    g.text_button_menuupgrades = text("text_button_menuupgrades");
    g.text_button_back_to_game = text("text_button_back_to_game");
    g.text_button_menutuning = text("text_button_menutuning");
    g.text_button_back_to_maingarage = text("text_button_back_to_maingarage");
    g.text_privacypolicy = text("text_privacypolicy");
    g.name_shopbutton_text = text("name_shopbutton_text");
    g.name_part_free_text = text("name_part_free_text");
    return root;
}

} // namespace garage_scene
