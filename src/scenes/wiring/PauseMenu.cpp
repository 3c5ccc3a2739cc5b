/*
 * Builds the pause menu from UI objects and records its captions, choice buttons, sliders and key
 * rows in the lists of one Pause_menu, which the buttons call by operation name. BuildPauseMenu
 * adds that component first, because the page builders write into it, then hangs three hidden
 * pages under a hidden shade. WirePauseMenu does this for the town: it loads and applies the
 * settings, builds the menu, ties the HUD's pause button to it and adds key hints to the controls.
 */
#include "scenes/wiring/PauseMenu.h"

#include "scenes/town/TownWiring.h"
#include "state/Game_settings.h"
#include "ui/Key_hint.h"
#include "ui/Pause_menu.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/joystick/Bindings.h"
#include "platform/joystick/Controls.h"
#include "platform/ui/Factory.h"

#include <string>

namespace wiring
{
namespace
{
using engine::GameObject;
using ui::Vector2;

// Makes a caption in English and records it with both wordings in labels, so the menu can set it
// again in the other language. It takes no touches, and the caller gets the text back for further
// styling such as bold.
ui::Text* Said(Pause_menu& m, GameObject& parent, const std::string& name, const char* ru, const char* en,
               Vector2 anchor, Vector2 position, Vector2 size, float fontSize,
               ui::Align align = ui::Align::MiddleCenter, ui::Color color = ui::theme::kText)
{
    ui::Text* t = ui::CreateText(parent, name, en, anchor, position, size, fontSize, align, color);
    t->raycastTarget = false;
    m.labels.push_back({t, ru, en});
    return t;
}

// The click is bound by name, so operation must match one that Pause_menu answers to. The object
// is named after the operation unless name is given; a name is needed where one operation has
// several buttons, as Choose and CloseSubpanel do. The caption is the button's child called Text,
// and it joins labels only if that child is found.
ui::Button* MenuButton(Pause_menu& m, GameObject& parent, const std::string& operation, const char* ru,
                       const char* en, Vector2 anchor, Vector2 position, Vector2 size,
                       ui::Color color = ui::theme::kAccent, const std::string& argument = {},
                       const std::string& name = {})
{
    ui::Button* b =
        ui::CreateButton(parent, name.empty() ? operation : name, en, anchor, position, size, color);
    b->callOnClick(m, operation, argument);
    if (engine::Transform* text = b->transform().find("Text"))
        if (auto* label = text->gameObject().getComponent<ui::Text>()) m.labels.push_back({label, ru, en});
    return b;
}

// A page is centred in the shade and starts switched off, so building one shows nothing.
GameObject* Page(GameObject& parent, const std::string& name, Vector2 size)
{
    ui::Image* p = ui::CreatePanel(parent, name, {0.5f, 0.5f}, {0, 0}, size, ui::theme::kPanel, 36);
    p->gameObject().setActive(false);
    return &p->gameObject();
}

// A settings row: its heading on the left and a choice button per value.
void ChoiceRow(Pause_menu& m, GameObject& page, float y, const char* ru, const char* en, const char* setting,
               std::initializer_list<std::tuple<int, const char*, const char*>> values)
{
    Said(m, page, std::string("Title_") + setting, ru, en, {0, 1}, {50, y}, {420, 70}, 36,
         ui::Align::MiddleLeft, ui::theme::kTextDim);
    // Buttons start right of the heading, which ends at 470. Two values get columns of 300, more
    // than two get 200: the four frame limits run from 480 to 1280 and so fit the 1400-wide
    // settings page. Each button is 16 narrower than its column, which leaves the gap.
    float x = 480;
    const float width = values.size() > 2 ? 200.0f : 300.0f;
    for (const auto& [value, vru, ven] : values)
    {
        // Setting and value travel as one string, since a click carries a single argument: the
        // unlimited frame choice sends frames:-1. The same two parts make the button's name
        // unique.
        const std::string arg = std::string(setting) + ":" + std::to_string(value);
        ui::Button* b =
            MenuButton(m, page, "Choose", vru, ven, {0, 1}, {x, y}, {width - 16, 70}, ui::theme::kPanelLight,
                       arg, "Choose_" + std::string(setting) + "_" + std::to_string(value));
        m.choices.push_back({b->gameObject().getComponent<ui::Image>(), setting, value});
        x += width;
    }
}

// Like ChoiceRow, but for a continuous value between lo and hi, with a text on the right for the
// current figure. That text starts empty and is handed to the menu with the slider.
void SliderRow(Pause_menu& m, GameObject& page, float y, const char* ru, const char* en, const char* setting,
               float lo, float hi)
{
    Said(m, page, std::string("Title_") + setting, ru, en, {0, 1}, {50, y}, {420, 64}, 36,
         ui::Align::MiddleLeft, ui::theme::kTextDim);
    ui::Slider* s = ui::CreateSlider(page, std::string("Slider_") + setting, {0, 1}, {480, y}, {600, 56}, 0);
    // The range is set before the handler is attached, so setting it cannot reach SliderMoved.
    s->minValue = lo;
    s->maxValue = hi;
    Pause_menu* menu = &m;
    const std::string name = setting;
    engine::Ref<Pause_menu> ref(menu);
    // The handler keeps its own copy of the setting's name and a Ref instead of a bare pointer,
    // and does nothing once the Ref yields null. It passes on the name alone, not the new value;
    // the slider itself is in the menu's sliders list.
    s->onValueChanged.push_back(
        [ref, name](float)
        {
            if (Pause_menu* p = ref.get()) p->SliderMoved(name);
        });
    ui::Text* value = ui::CreateText(page, std::string("Value_") + setting, "", {0, 1}, {1110, y}, {200, 64},
                                     34, ui::Align::MiddleLeft);
    value->raycastTarget = false;
    m.sliders.push_back({s, value, setting});
}

// The buttons hang from the top edge, 104 high in steps of 124. The fifth starts at -666 and ends
// at -770, inside the 820-high page; a sixth would end at -894, so the page must grow with the
// list.
void BuildMain(Pause_menu& m, GameObject& shade)
{
    GameObject* page = Page(shade, "Pause_buttons", {720, 820});
    m.mainPanel = page;
    Said(m, *page, "Pause_title", "Пауза", "Paused", {0.5f, 1}, {0, -40}, {640, 100}, 64)->bold = true;
    const struct
    {
        const char* op;
        const char* ru;
        const char* en;
        ui::Color color;
    } rows[] = {{"Resume", "Продолжить", "Resume", ui::theme::kGood},
                {"OpenSettings", "Настройки", "Settings", ui::theme::kAccent},
                {"OpenControls", "Управление", "Controls", ui::theme::kAccent},
                {"ToMainMenu", "Главное меню", "Main menu", ui::theme::kPanelLight},
                {"QuitGame", "Выйти из игры", "Quit", ui::theme::kDanger}};
    float y = -170;
    for (const auto& r : rows)
    {
        MenuButton(m, *page, r.op, r.ru, r.en, {0.5f, 1}, {0, y}, {560, 104}, r.color);
        y -= 124;
    }
}

// The rows share one running y that each call lowers in its own argument, so moving a row also
// moves its step. A choice row drops by 80, a slider after a choice row by 84 and a slider after a
// slider by 76. The last slider starts at -826 and ends at -882, just above the Back button, whose
// top is at -886; a further row needs a taller page.
void BuildSettings(Pause_menu& m, GameObject& shade)
{
    GameObject* page = Page(shade, "Pause_settings", {1400, 1000});
    m.settingsPanel = page;
    Said(m, *page, "Settings_title", "Настройки", "Settings", {0.5f, 1}, {0, -24}, {900, 80}, 52)->bold =
        true;
    float y = -110;
    ChoiceRow(m, *page, y, "Графика", "Graphics", "quality", {{1, "Высокое", "High"}, {2, "Низкое", "Low"}});
    // Both wordings of a language are its own name, so players can find theirs whichever language
    // the menu is in.
    ChoiceRow(m, *page, y -= 80, "Язык", "Language", "language",
              {{1, "Русский", "Русский"}, {0, "English", "English"}});
    ChoiceRow(m, *page, y -= 80, "Экран", "Screen", "screen",
              {{0, "Окно", "Window"}, {1, "Весь экран", "Full screen"}});
    ChoiceRow(m, *page, y -= 80, "Кадры", "Frames", "frames",
              {{0, "V-sync", "V-sync"}, {30, "30", "30"}, {60, "60", "60"}, {-1, "Без предела", "No limit"}});
    SliderRow(m, *page, y -= 84, "Размер интерфейса", "Interface size", "ui_scale", 0.75f, 1.5f);
    SliderRow(m, *page, y -= 76, "Чувствительность обзора", "Look sensitivity", "look", 0.25f, 3.0f);
    ChoiceRow(m, *page, y -= 80, "Обзор по вертикали", "Vertical look", "invert",
              {{0, "Обычный", "Normal"}, {1, "Инверсия", "Inverted"}});
    SliderRow(m, *page, y -= 84, "Общая громкость", "Master volume", "master", 0, 1);
    SliderRow(m, *page, y -= 76, "Звуки", "Effects", "effects", 0, 1);
    SliderRow(m, *page, y -= 76, "Двигатель", "Engine", "engine", 0, 1);
    MenuButton(m, *page, "CloseSubpanel", "Назад", "Back", {0.5f, 0}, {0, 30}, {360, 84}, ui::theme::kAccent,
               {}, "CloseSubpanel_settings");
}

// Makes one row per binding, so the bindings must be loaded before this runs; with none loaded the
// page has no rows. Rows start at -126 and take 40 each, and the hint line's top is at -896:
// nineteen rows end at -886, while a twentieth would run into the hint.
void BuildControls(Pause_menu& m, GameObject& shade)
{
    GameObject* page = Page(shade, "Pause_controls", {1400, 1040});
    m.controlsPanel = page;
    Said(m, *page, "Controls_title", "Управление", "Controls", {0.5f, 1}, {0, -18}, {900, 70}, 48)->bold =
        true;
    Said(m, *page, "Controls_head_keys", "Клавиши", "Keys", {0, 1}, {560, -86}, {380, 36}, 28,
         ui::Align::MiddleCenter, ui::theme::kTextFaint);
    Said(m, *page, "Controls_head_pad", "Геймпад", "Gamepad", {0, 1}, {980, -86}, {360, 36}, 28,
         ui::Align::MiddleCenter, ui::theme::kTextFaint);
    m.keysHint = ui::CreateText(*page, "Controls_hint", "", {0.5f, 0}, {0, 104}, {1300, 40}, 28,
                                ui::Align::MiddleCenter, ui::theme::kTextDim);
    m.keysHint->raycastTarget = false;
    float y = -126;
    for (const joystick::Binding& b : joystick::Bindings::all())
    {
        Pause_menu::KeyRow row;
        row.action = b.action;
        // The title first shows the raw action name. It goes to the menu through keyRows, not
        // labels, as no pair of wordings is at hand here.
        row.title = ui::CreateText(*page, "Action_" + b.action, b.action, {0, 1}, {50, y}, {500, 40}, 28,
                                   ui::Align::MiddleLeft);
        row.title->raycastTarget = false;
        ui::Button* keys = ui::CreateButton(*page, "Rebind_" + b.action, "", {0, 1}, {560, y}, {380, 36},
                                            ui::theme::kPanelLight);
        // One operation serves all the rows; the action passed with it tells the menu which
        // binding to change.
        keys->callOnClick(m, "Rebind", b.action);
        if (engine::Transform* text = keys->transform().find("Text"))
            if (auto* label = text->gameObject().getComponent<ui::Text>())
            {
                // The button was made without a caption, so its text is kept in the row for the
                // menu to fill in; keys stays unset if the button has no Text child.
                label->fontSize = 28;
                row.keys = label;
            }
        row.pads = ui::CreateText(*page, "Pad_" + b.action, "", {0, 1}, {980, y}, {360, 40}, 28,
                                  ui::Align::MiddleCenter, ui::theme::kTextDim);
        row.pads->raycastTarget = false;
        m.keyRows.push_back(row);
        y -= 40;
    }
    MenuButton(m, *page, "ResetControls", "Вернуть как было", "Reset to defaults", {0.5f, 0}, {-220, 24},
               {400, 76}, ui::theme::kPanelLight);
    MenuButton(m, *page, "CloseSubpanel", "Назад", "Back", {0.5f, 0}, {220, 24}, {400, 76},
               ui::theme::kAccent, {}, "CloseSubpanel_controls");
}

// A small plate at a control's top-right corner with its key or pad button.
void AddHint(GameObject& control, const std::string& action)
{
    // Anchored to the corner with an offset of 6, so the plate sticks out a little past the
    // control's top and right edges.
    GameObject* plate = ui::CreateRect(control, "Key_hint", {1, 1}, {6, 6}, {96, 44});
    auto* back = plate->addComponent<ui::Image>();
    back->color = {0.02f, 0.03f, 0.05f, 0.78f};
    back->cornerRadius = 12;
    // Neither the plate nor its text takes touches, so a press on the hint still reaches the
    // control beneath.
    back->raycastTarget = false;
    ui::Text* text = ui::CreateText(*plate, "Key_hint_text", "", {0.5f, 0.5f}, {0, 0}, {96, 44}, 28);
    text->bold = true;
    text->bestFit = true;
    text->raycastTarget = false;
    // The component sits on the control, not on the plate, so hiding the plate does not switch off
    // the hint's own object.
    auto* hint = control.addComponent<Key_hint>();
    hint->action = action;
    hint->label = text;
    hint->plate = plate;
    plate->setActive(false);
}
} // namespace

Pause_menu* BuildPauseMenu(GameObject& canvas, bool inGame)
{
    // The controls page is built from the bindings, so they are loaded here if the caller has not
    // done it. Bindings already in memory are kept.
    if (joystick::Bindings::all().empty()) game_settings::LoadKeys();
    // the menu always fits the screen, so the interface size can be turned back from any setting
    if (auto* scaler = canvas.getComponent<ui::CanvasScaler>()) scaler->followsPlayerScale = false;
    auto* menu = canvas.addComponent<Pause_menu>();
    menu->inGame = inGame;
    // the shade takes every touch, so nothing under it is pressed while the menu shows
    ui::Image* shade = ui::CreatePanel(canvas, "Pause_shade", {0.5f, 0.5f}, {0, 0}, {4000, 3000},
                                       {0.0f, 0.0f, 0.0f, 0.55f}, 0);
    // The pages are children of the shade, so switching root hides or shows the whole menu at
    // once.
    menu->root = &shade->gameObject();
    BuildMain(*menu, shade->gameObject());
    BuildSettings(*menu, shade->gameObject());
    BuildControls(*menu, shade->gameObject());
    shade->gameObject().setActive(false);
    return menu;
}

// The keys are loaded before the menu is built, because the rows of the controls page are made
// once from them. Without the pause button or the canvas nothing is loaded or built.
bool WirePauseMenu(town::TownParts& t)
{
    if (!t.hud.pauseCanvas || !t.hud.pauseButton)
    {
        engine::Debug::LogError("pause menu: the HUD has no pause button or pause canvas");
        return false;
    }
    game_settings::LoadKeys();
    game_settings::Apply();

    Pause_menu* menu = BuildPauseMenu(*t.hud.pauseCanvas, true);
    menu->townMap = t.hud.townMap;
    if (auto* pause = t.hud.pauseButton->getComponent<ui::Button>()) pause->callOnClick(*menu, "Pause");

    // key hints on every control that a key presses
    for (joystick::KeyBinding* k : t.scene.findObjectsOfType<joystick::KeyBinding>(true))
        if (!k->action.empty() && !k->gameObject().getComponent<Key_hint>())
            AddHint(k->gameObject(), k->action);
    // The pause button is given its action by name here, so its hint does not depend on a
    // KeyBinding.
    AddHint(*t.hud.pauseButton, "pause");
    return true;
}

} // namespace wiring
