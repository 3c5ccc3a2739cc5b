// The menu's four panels over the street: the main menu (title, Continue, New game, Other games
// and the advice strip), the new-game warning, the character choice and the name entry. Every
// object a field of Start_game holds is named after that field; buttons after their operation.
#include "scenes/menu/MenuScene.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Factory.h"
#include "scenes/wiring/PauseMenu.h"
#include "state/Game_settings.h"
#include "ui/Pause_menu.h"
#include "ui/Start_game.h"

namespace menu
{
namespace
{
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using Ref = engine::Ref<ui::Text>;

constexpr Color kManColour{0.2f, 0.42f, 0.78f, 1};   // his denim jacket
constexpr Color kWomanColour{0.93f, 0.4f, 0.36f, 1}; // her coral top
// The muted fill of Other games, the two corner back buttons and the random-name button.
constexpr Color kSoft{0.16f, 0.19f, 0.27f, 0.9f};

// A button bound to a Start_game operation, its label renamed after the field that holds it.
ui::Button* MenuButton(GameObject& parent, Start_game& menu, const std::string& operation, int argument,
                       Ref& label, Vector2 anchor, Vector2 at, Vector2 size, Color colour,
                       ui::Icon icon = ui::Icon::None, const std::string& labelName = {})
{
    // An argument of 0 stands for none: the object takes the bare operation name and the call gets
    // an empty string. "ButtonChoose" with 1 becomes the object "ButtonChoose_1" and passes "1".
    // An operation that needs a real 0 therefore can't be bound through this helper.
    const std::string name = argument ? operation + "_" + std::to_string(argument) : operation;
    ui::Button* b = ui::CreateButton(parent, name, "", anchor, at, size, colour, icon);
    b->callOnClick(menu, operation, argument ? std::to_string(argument) : std::string());
    // The label is the button's child named "Text", so it has to be found before it is renamed.
    // `label` is a reference to a field of Start_game and is filled in here; if there is no such
    // child, the field keeps its old value.
    if (engine::Transform* t = b->gameObject().transform().find("Text"))
    {
        // The default for labelName is empty and would leave the label without a name, so callers
        // pass the name of the field they fill.
        t->gameObject().setName(labelName);
        label = t->gameObject().getComponent<ui::Text>();
        label->shadow = true;
    }
    return b;
}

// The root of one panel. Everything belonging to the panel hangs under it, so BuildPanels can hide
// the whole panel by switching off this one object.
GameObject* FullScreen(GameObject& parent, const std::string& name)
{
    GameObject* o = ui::CreateRect(parent, name, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    o->getComponent<ui::RectTransform>()->stretch();
    return o;
}

// A bold one-line heading, created without text. With wrapping off and best fit on, a long
// translation shrinks to the given size instead of breaking onto a second line.
ui::Text* Title(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 at, Vector2 size,
                float fontSize, ui::Align align = ui::Align::MiddleCenter)
{
    ui::Text* t = ui::CreateText(parent, name, "", anchor, at, size, fontSize, align);
    t->bold = true;
    t->shadow = true;
    t->bestFit = true;
    t->wrap = false;
    return t;
}

// Fills the Start_game fields of the main panel. Its left column is anchored to the top left
// corner, with y counted downwards as negative; each button starts 162 below the one before, which
// is a height of 132 and a gap of 30 (-300, -462, -624).
void BuildMain(GameObject& canvas, Start_game& m)
{
    GameObject* panel = FullScreen(canvas, "UI_main_start");
    m.UI_main_start = panel;
    m.text_game_name =
        Title(*panel, "text_game_name", {0, 1}, {90, -60}, {900, 170}, 124, ui::Align::MiddleLeft);
    m.text_game_name->color = {1.0f, 0.93f, 0.78f, 1};
    ui::CreatePanel(*panel, "title_rule", {0, 1}, {96, -236}, {300, 10}, ui::theme::kGold, 5)->shadow = false;

    MenuButton(*panel, m, "ButtonContinueGame", 0, m.text_button_continue, {0, 1}, {90, -300}, {640, 132},
               ui::theme::kGood, ui::Icon::Play, "text_button_continue");
    MenuButton(*panel, m, "ButtonNewGameWarning", 0, m.text_button_newgame, {0, 1}, {90, -462}, {640, 132},
               ui::theme::kAccent, ui::Icon::Plus, "text_button_newgame");
    MenuButton(*panel, m, "ButtonOtherGames", 0, m.text_button_othergames, {0, 1}, {90, -624}, {640, 112},
               kSoft, ui::Icon::Star, "text_button_othergames");
    // said for a moment under the button when the device could not open its link
    m.text_link_failed = ui::CreateText(*panel, "text_link_failed", "", {0, 1}, {90, -752}, {1100, 60}, 38,
                                        ui::Align::MiddleLeft, {1.0f, 0.82f, 0.45f, 1});
    m.text_link_failed->shadow = true;

    // the advice strip: a tap shows another advice
    ui::Button* advice = ui::CreateButton(*panel, "ButtonNextAdvice", "", {0.5f, 0}, {0, 48}, {1560, 150},
                                          {0.06f, 0.08f, 0.13f, 0.82f});
    // BuildMenuScene later looks this button up under UI_main_start by its object name to fit the
    // strip to the screen, so a new name has to be changed there as well. The operation has the
    // same name but is a separate string.
    advice->callOnClick(m, "ButtonNextAdvice");
    ui::CreateIcon(advice->gameObject(), "advice_icon", ui::Icon::Star, {0, 0.5f}, {44, 0}, {72, 72},
                   ui::theme::kGold);
    if (engine::Transform* t = advice->gameObject().transform().find("Text"))
        t->gameObject().setName("text_advice");
    // Looks for the new name, so it must come after the rename. The result is used straight away:
    // the button has to have come with a "Text" child.
    ui::Text* text =
        advice->gameObject().transform().find("text_advice")->gameObject().getComponent<ui::Text>();
    // Starting at 150 clears the 72-wide star at 44, and 150 + 1300 = 1450 leaves the last 110 of
    // the strip's 1560 for the arrow.
    text->rectTransform()->place({0, 0.5f}, {150, 0}, {1300, 130});
    text->alignment = ui::Align::MiddleLeft;
    text->bold = false;
    text->wrap = true;
    text->fontSize = 36;
    text->minSize = 22;
    text->color = ui::theme::kTextDim;
    m.text_advice = text;
    ui::CreateIcon(advice->gameObject(), "advice_next", ui::Icon::ArrowRight, {1, 0.5f}, {-30, 0}, {48, 48},
                   ui::theme::kTextDim);
}

// The step between asking for a new game and starting one. The main panel's button calls
// ButtonNewGameWarning; among these panels, ButtonNewGame itself is bound only to the red button
// here, with the way back beside it.
void BuildWarning(GameObject& canvas, Start_game& m)
{
    GameObject* panel = FullScreen(canvas, "UI_warning_save_start");
    m.UI_warning_save_start = panel;
    ui::Image* dim = panel->addComponent<ui::Image>();
    dim->color = {0, 0, 0, 0.55f}; // takes the touches meant for the street behind
    // A child of the panel that carries the dimming image, so the box and its dimming are shown
    // and hidden together.
    ui::Image* box = ui::CreatePanel(*panel, "warning_box", {0.5f, 0.5f}, {0, 20}, {1060, 600});
    ui::CreateIcon(box->gameObject(), "warning_icon", ui::Icon::Close, {0.5f, 1}, {0, -40}, {90, 90},
                   ui::theme::kDanger);
    m.text_new_game_warning =
        Title(box->gameObject(), "text_new_game_warning", {0.5f, 1}, {0, -150}, {900, 90}, 64);
    m.text_warning_save = ui::CreateText(box->gameObject(), "text_warning_save", "", {0.5f, 1}, {0, -250},
                                         {900, 150}, 42, ui::Align::UpperCenter, ui::theme::kTextDim);
    // The two buttons sit 460 apart and are 420 wide, which leaves 40 between them.
    MenuButton(box->gameObject(), m, "ButtonNewGame", 0, m.text_button_newgame2, {0.5f, 0}, {-230, 50},
               {420, 120}, ui::theme::kDanger, ui::Icon::Check, "text_button_newgame2");
    MenuButton(box->gameObject(), m, "ButtonBack03warning", 0, m.text_button_back3, {0.5f, 0}, {230, 50},
               {420, 120}, ui::theme::kPanelLight, ui::Icon::ArrowLeft, "text_button_back3");
}

// The header, the way back and the two choices. The panel has no dimming image of its own, unlike
// the warning, so the street with the characters stays in view behind it.
void BuildChoice(GameObject& canvas, Start_game& m)
{
    GameObject* panel = FullScreen(canvas, "UI_choose_character");
    m.UI_choose_character = panel;
    ui::Image* plate = ui::CreatePanel(*panel, "choose_header", {0.5f, 1}, {0, -50}, {980, 130});
    plate->color = {0.06f, 0.08f, 0.13f, 0.78f};
    m.text_choose_character =
        Title(plate->gameObject(), "text_choose_character", {0.5f, 0.5f}, {0, 0}, {900, 110}, 64);
    MenuButton(*panel, m, "ButtonBack01", 0, m.text_button_back1, {0, 1}, {50, -50}, {300, 110}, kSoft,
               ui::Icon::ArrowLeft, "text_button_back1");
    // one button under each character
    MenuButton(*panel, m, "ButtonChoose", 1, m.text_button_male, {0.5f, 0}, {-300, 70}, {460, 140},
               kManColour, ui::Icon::Check, "text_button_male");
    // Both choices call the same operation and differ only in the argument, 1 for the man and 2
    // for the woman. The number also goes into the object names, ButtonChoose_1 and
    // ButtonChoose_2, which keeps them distinct.
    MenuButton(*panel, m, "ButtonChoose", 2, m.text_button_female, {0.5f, 0}, {300, 70}, {460, 140},
               kWomanColour, ui::Icon::Check, "text_button_female");
}

// Puts the name box at the right edge and the way back at the top left. Inside the box the
// heading, field and error line are placed from the top, the two buttons from the bottom, so a
// change to the box's height of 760 widens or narrows the space between the two groups.
void BuildNameEntry(GameObject& canvas, Start_game& m)
{
    GameObject* panel = FullScreen(canvas, "UI_choose_character_name");
    m.UI_choose_character_name = panel;
    MenuButton(*panel, m, "ButtonBack02", 0, m.text_button_back2, {0, 1}, {50, -50}, {300, 110}, kSoft,
               ui::Icon::ArrowLeft, "text_button_back2");
    ui::Image* box = ui::CreatePanel(*panel, "name_box", {1, 0.5f}, {-90, 0}, {780, 760});
    GameObject& b = box->gameObject();
    m.text_header_choose_name = Title(b, "text_header_choose_name", {0.5f, 1}, {0, -50}, {680, 100}, 62);
    // The length limit comes from Start_game, so the field and the menu's own code share one
    // number.
    ui::InputField* field = ui::CreateInputField(b, "name_field", "", {0.5f, 1}, {0, -190}, {660, 124},
                                                 Start_game::kNameCharacterLimit);
    field->fontSize = 50;
    m.name_field = field;
    ui::Text* error = ui::CreateText(b, "input_error_text", "", {0.5f, 1}, {0, -326}, {660, 60}, 38,
                                     ui::Align::MiddleCenter, {1.0f, 0.43f, 0.43f, 1});
    error->bold = true;
    // Start_game holds this text twice: here as the object, and below as the Text component. Both
    // must point at the same thing, or a message could be written to one text while another is
    // shown.
    m.input_error_text = &error->gameObject();
    m.text_error_name = error;
    MenuButton(b, m, "ButtonRandomName", 0, m.text_random_name, {0.5f, 0}, {0, 200}, {660, 116}, kSoft,
               ui::Icon::Plus, "text_random_name");
    MenuButton(b, m, "ButtonStartGame", 0, m.text_button_name_select, {0.5f, 0}, {0, 50}, {660, 130},
               ui::theme::kGood, ui::Icon::Play, "text_button_name_select");
}
} // namespace

// Builds the four panels on one canvas, then the settings on another. Each builder stores its
// panel's root in Start_game, and the setActive calls below go through those fields, so they have
// to come after all four builders. BuildMenuScene also relies on UI_main_start being set once this
// returns.
void BuildPanels(engine::Scene& s, Start_game& m)
{
    GameObject* canvas = ui::CreateCanvas(s, "Menu_canvas");
    ui::KeepWholeLayout(*canvas); // all of it on any window
    BuildMain(*canvas, m);
    BuildWarning(*canvas, m);
    BuildChoice(*canvas, m);
    BuildNameEntry(*canvas, m);
    // the menu shows its main panel from the first frame; the others wait for their state
    m.UI_warning_save_start->setActive(false);
    // Switched off only after its contents are built and bound, so the fields of a hidden panel
    // are already filled when the menu first shows it.
    m.UI_choose_character->setActive(false);
    m.UI_choose_character_name->setActive(false);

    // the gear beside the panels opens the game's settings over the menu
    GameObject* settingsCanvas = ui::CreateCanvas(s, "Settings_UI", 50);
    // The settings get a canvas of their own with order 50, apart from the panels, so hiding or
    // showing a menu panel doesn't touch them.
    Pause_menu* settings = wiring::BuildPauseMenu(*settingsCanvas, false);
    game_settings::Apply();
    ui::Button* gear =
        ui::CreateIconButton(*canvas, "OpenSettingsAlone", ui::Icon::Gear, {1, 1}, {-40, -40}, 110);
    // The gear lies on the menu's canvas but calls the settings' Pause_menu, not Start_game. It
    // hangs directly under the canvas, so it stays while the panels change.
    gear->callOnClick(*settings, "OpenSettingsAlone");
}

} // namespace menu
