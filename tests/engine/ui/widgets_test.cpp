// Buttons, sliders and fields driven by touches and by name, headless.
#include "UiFixture.h"

#include "platform/engine/Debug.h"

#include "platform/ui/Automation.h"
#include "platform/ui/EventSystem.h"

using engine::Vector2;

namespace
{
// The callbacks that BuildGarage installs write into this through a reference, so it has to
// outlive the scene's widgets. As a member of the UiWidgets fixture it starts from zero for each
// test, since gtest builds a new fixture every time.
struct Counts
{
    int clicks = 0, presses = 0, releases = 0;
    std::vector<float> values;
};

// The names given here form the paths the tests look up: Close, Volume and Title hang under
// ui_garage/ui_settingpanel, while Gas sits directly on the canvas and so stays visible when the
// panel is hidden. Renaming or moving an object breaks the exact reason texts expected below.
void BuildGarage(engine::Scene& s, Counts& n)
{
    engine::GameObject* canvas = ui::CreateCanvas(s, "ui_garage");
    ui::Image* panel = ui::CreatePanel(*canvas, "ui_settingpanel", {0.5f, 0.5f}, {0, 0}, {900, 600});
    ui::Button* b =
        ui::CreateButton(panel->gameObject(), "Close", "Закрыть", {0.5f, 0.0f}, {0, 40}, {360, 110});
    b->onClick.push_back([&n] { ++n.clicks; });
    ui::Button* gas = ui::CreateIconButton(*canvas, "Gas", ui::Icon::Pedal, {1.0f, 0.0f}, {-150, 150}, 200);
    gas->onPress.push_back([&n] { ++n.presses; });
    gas->onRelease.push_back([&n] { ++n.releases; });
    ui::Slider* vol = ui::CreateSlider(panel->gameObject(), "Volume", {0.5f, 0.5f}, {0, 60}, {600, 80}, 0.7f);
    vol->onValueChanged.push_back([&n](float v) { n.values.push_back(v); });
    ui::CreateText(panel->gameObject(), "Title", "Настройки", {0.5f, 1.0f}, {0, -30}, {800, 90});
}
} // namespace

struct UiWidgets : UiTest
{
    Counts n;
    void SetUp() override
    {
        start([this](engine::Scene& s) { BuildGarage(s, n); });
        frame();
    }
};

TEST_F(UiWidgets, HeadlessPressByName)
{
    // A lookup result carries either the widget or the reason it was not found. The ASSERT has to
    // come first, because the next lines dereference the widget.
    auto close = ui::FindButton("ui_garage/ui_settingpanel/Close");
    ASSERT_TRUE(close) << close.reason;
    EXPECT_TRUE(ui::Click(*close.widget));
    EXPECT_EQ(n.clicks, 1);
    EXPECT_TRUE(ui::FindButton("Close")) << "a plain name finds it too";

    // The two misses fail differently: the first path names no object at all, while the second
    // finds one that has no Button, so its reason lists the components it does have.
    const struct
    {
        const char* path;
        const char* reason;
    } misses[] = {
        {"ui_garage/Nothing", "no object 'ui_garage/Nothing'"},
        {"ui_garage/ui_settingpanel/Title",
         "'ui_garage/ui_settingpanel/Title' is not a button (it has RectTransform, Text)"},
    };
    for (const auto& m : misses)
    {
        auto f = ui::FindButton(m.path);
        EXPECT_FALSE(f);
        EXPECT_EQ(f.reason, m.reason);
    }
    // The panel is deactivated, not the button, so the reason has to name the inactive ancestor as
    // well as the button asked for.
    engine::Find("ui_settingpanel")->setActive(false);
    auto hidden = ui::FindButton("ui_garage/ui_settingpanel/Close");
    EXPECT_EQ(hidden.reason,
              "'ui_garage/ui_settingpanel/Close' is hidden ('ui_garage/ui_settingpanel' is inactive)");
    // The pointer was found before the panel was hidden; clicking through it is refused too, and
    // the count stays at the 1 from the first click.
    EXPECT_FALSE(ui::Click(*close.widget));
    EXPECT_EQ(n.clicks, 1);
}

TEST_F(UiWidgets, ScriptedClicksRefuseWhatAFingerCouldNotDo)
{
    ui::Button& close = *ui::FindButton("Close").widget;
    close.interactable = false;
    ui::Outcome o = ui::Click(close);
    EXPECT_FALSE(o);
    EXPECT_EQ(o.reason, "'ui_garage/ui_settingpanel/Close' is not interactable");
    close.interactable = true;

    // No frame runs between creating this overlay and clicking, so the refusal must already take
    // the new panel into account. Close is interactable again by now, which leaves the cover as
    // the only reason to refuse.
    engine::GameObject* top = ui::CreateCanvas(app->scene(), "Fade", 10);
    ui::CreatePanel(*top, "Black", {0.5f, 0.5f}, {0, 0}, {1920, 1080}, {0, 0, 0, 1});
    o = ui::Click(close);
    EXPECT_EQ(o.reason, "'ui_garage/ui_settingpanel/Close' is covered by 'Fade/Black'");
    EXPECT_EQ(n.clicks, 0);
}

TEST_F(UiWidgets, FingersClickOnlyWhenLiftedOverTheButton)
{
    ui::Button& close = *ui::FindButton("Close").widget;
    const Vector2 c = close.rectTransform()->screenCenter();
    tap(c);
    EXPECT_EQ(n.clicks, 1) << "a tap between two frames still clicks";

    ui::Input::injectTouch(3, ui::TouchPhase::Began, c);
    frame();
    EXPECT_TRUE(close.isPressed());
    EXPECT_TRUE(ui::Input::touchOverUI(0)) << "the touch is the interface's, not the world's";
    // The slide of 400 upwards is far more than the button's height of 110, so the lift that
    // follows happens off the button. Each phase gets its own frame, unlike the tap above.
    ui::Input::injectTouch(3, ui::TouchPhase::Moved, c + Vector2(0, 400));
    frame();
    ui::Input::injectTouch(3, ui::TouchPhase::Ended, c + Vector2(0, 400));
    frame();
    EXPECT_EQ(n.clicks, 1) << "slid off before lifting: no click";
    EXPECT_FALSE(close.isPressed());

    // The settings panel is centred and the pedal sits at the bottom right, so a point near the
    // left edge meets neither of them.
    ui::Input::injectTouch(4, ui::TouchPhase::Began, {50, 1000});
    frame();
    EXPECT_FALSE(ui::Input::touchOverUI(ui::Input::touch(0).fingerId)) << "empty screen belongs to the world";
}

TEST_F(UiWidgets, PedalHeldByAFingerAndByAScript)
{
    ui::Button& gas = *ui::FindButton("Gas").widget;
    const Vector2 c = gas.rectTransform()->screenCenter();
    ui::Input::injectTouch(1, ui::TouchPhase::Began, c);
    frame();
    // The pedal is 200 wide, so 500 to the left is clearly off it. The same slide ends a press on
    // Close, but here the release comes only with the lift, giving one press and one release.
    ui::Input::injectTouch(1, ui::TouchPhase::Moved, c + Vector2(-500, 0));
    frame(3);
    EXPECT_TRUE(gas.isPressed()) << "a pedal stays down while the finger does, even off it";
    ui::Input::injectTouch(1, ui::TouchPhase::Ended, c + Vector2(-500, 0));
    frame();
    EXPECT_FALSE(gas.isPressed());
    EXPECT_EQ(n.presses, 1);
    EXPECT_EQ(n.releases, 1);

    // A scripted press holds over frames without any finger. The refused second Press and second
    // Release return false and must not reach the callbacks, or the totals of 3 at the end would
    // be higher.
    EXPECT_TRUE(ui::Press(gas));
    frame(5);
    EXPECT_TRUE(gas.isPressed());
    EXPECT_FALSE(ui::Press(gas)) << "already held";
    EXPECT_TRUE(ui::Release(gas));
    EXPECT_FALSE(gas.isPressed());
    EXPECT_FALSE(ui::Release(gas));

    // hidden while held (the player leaves the car): it lets go rather than stick
    EXPECT_TRUE(ui::Press(gas));
    // No frame runs before the checks, so the release must have fired by the time they read the
    // state. The totals are one press by the finger and two by script, each with its release.
    gas.gameObject().setActive(false);
    EXPECT_FALSE(gas.isPressed());
    EXPECT_EQ(n.presses, 3);
    EXPECT_EQ(n.releases, 3);
}

TEST_F(UiWidgets, SliderFollowsTheFingerAndTheScript)
{
    ui::Slider& vol = *ui::FindSlider("Volume").widget;
    EXPECT_FLOAT_EQ(vol.value(), 0.7f);
    const Vector2 left = vol.screenPointForValue(0.0f), right = vol.screenPointForValue(1.0f);
    // The value is linear along the track, so a quarter of the way from left to right gives 0.25.
    // The check allows 0.001 because the value has gone through screen coordinates.
    ui::Input::injectTouch(2, ui::TouchPhase::Began, left + (right - left) * 0.25f);
    frame();
    EXPECT_NEAR(vol.value(), 0.25f, 1e-3f);
    ui::Input::injectTouch(2, ui::TouchPhase::Moved, right + Vector2(300, 0));
    frame();
    EXPECT_FLOAT_EQ(vol.value(), 1.0f) << "dragging past the end stops at the end";
    ui::Input::injectTouch(2, ui::TouchPhase::Ended, right);
    frame();

    EXPECT_TRUE(ui::SetSlider(vol, 0.2f));
    EXPECT_FLOAT_EQ(vol.value(), 0.2f);
    EXPECT_FLOAT_EQ(n.values.back(), 0.2f);
    vol.setValue(7.0f);
    EXPECT_FLOAT_EQ(vol.value(), 1.0f);
    // Counted after 7.0 was clamped to 1.0, so setting 1.0 again changes nothing and must add no
    // entry.
    const size_t calls = n.values.size();
    vol.setValue(1.0f);
    EXPECT_EQ(n.values.size(), calls) << "no change, no event";
}

namespace
{
// A target for bindings made by name. Its quality starts at 1, so a call that passes 2 shows up
// and a call that never arrives leaves 1 behind.
struct Garage : engine::Component
{
    int quality = 1;
    int volumeCalls = 0;
    void Awake() override
    {
        Expose("button_quality", &Garage::button_quality);
        Expose("ChangeVol", [this] { ++volumeCalls; });
    }
    void button_quality(int q) { quality = q; }
};
} // namespace

TEST_F(UiWidgets, ButtonsCallNamedOperationsWhileTheirOwnerLives)
{
    auto* g = app->scene().createObject("Garage_controller")->addComponent<Garage>();
    ui::Button& close = *ui::FindButton("Close").widget;
    // The argument is bound as text and reaches button_quality as the int 2. ChangeVol below is
    // exposed without parameters and is bound without an argument.
    close.callOnClick(*g, "button_quality", "2");
    ui::Slider& vol = *ui::FindSlider("Volume").widget;
    vol.callOnChange(*g, "ChangeVol");
    EXPECT_TRUE(ui::Click(close));
    EXPECT_EQ(g->quality, 2);
    EXPECT_TRUE(ui::SetSlider(vol, 0.3f));
    EXPECT_EQ(g->volumeCalls, 1);

    // From here on g must not be read. The bindings still sit on both widgets, so the click and
    // the slider change have to notice that their owner is gone.
    engine::Destroy(&g->gameObject());
    frame();
    EXPECT_TRUE(ui::Click(close)) << "the button still clicks; the gone controller is not called";
    EXPECT_TRUE(ui::SetSlider(vol, 0.5f));
}

// A misspelt operation name would otherwise make a button that does nothing and says nothing:
// each bound caller names it once, with the object's path, however often it is pressed.
TEST_F(UiWidgets, AButtonBoundToAMissingOperationSaysSoOnce)
{
    auto* g = app->scene().createObject("Garage_controller")->addComponent<Garage>();
    ui::Button& close = *ui::FindButton("Close").widget;
    close.callOnClick(*g, "button_qualty", "2");
    // Cleared after the binding, so only lines logged by the two clicks are counted.
    engine::Debug::Clear();
    EXPECT_TRUE(ui::Click(close));
    EXPECT_TRUE(ui::Click(close));
    int lines = 0;
    for (const std::string& line : engine::Debug::Lines())
        if (line.find("button_qualty") != std::string::npos)
        {
            ++lines;
            EXPECT_NE(line.find("'Garage_controller'"), std::string::npos) << line;
            EXPECT_NE(line.find("a button"), std::string::npos) << line;
        }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(g->quality, 1);
    engine::Destroy(&g->gameObject());
    frame();
}
