// The prompts as the town wires them: the display on its holder with the window on the HUD, the
// two walk-in zones switched on once the intro is over, what each zone raises and for whom, and
// the window's place among the thumbs' controls and the minimap on common phone screens.
#include "PromptFixture.h"

#include "support/WiredTown.h"

#include "core/Game_controller.h"
#include "state/SavedKeys.h"
#include "ui/Prompts_trigger_controller.h"

#include "platform/engine/Prefs.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::PlayerPrefs;
using namespace prompts_test;

namespace
{

// Passed to WiredTown as its preparation step. TheZonesWaitForTheIntroToBeOver shows its effect:
// with these saved keys the zone group comes up active, without them inactive.
void AfterTheIntro()
{
    PlayerPrefs::SetInt(keys::intro_mission, 1);
    PlayerPrefs::SetInt(keys::missioncounter, 3);
}

// Puts an object in place at once instead of steering it there. If it has a Rigidbody, both
// velocities are zeroed too, so speed it already had cannot carry it back out of the zone before
// the trigger reacts. An object without a body is just moved.
void MoveTo(GameObject& o, const engine::Vector3& at)
{
    o.transform().setPosition(at);
    if (auto* body = o.getComponent<physics::Rigidbody>())
    {
        body->setVelocity(engine::Vector3(0.0f));
        body->setAngularVelocity(engine::Vector3(0.0f));
    }
}

// A missing zone gives the origin and no failure here, so a misspelt name shows up later, when the
// walker raises nothing.
engine::Vector3 ZoneCentre(engine::Scene& s, const char* name)
{
    GameObject* z = s.findAny(name);
    return z ? z->transform().position() : engine::Vector3(0.0f);
}

TEST(PromptWiring, TheDisplayHasItsWindowTextsAndBell)
{
    ClearRequests();
    testing_support::WiredTown app("prompt-wiring");
    app.frames(1);
    engine::Scene& s = app.scene();
    GameObject* holder = s.findAny("UIGame_promt");
    ASSERT_TRUE(holder);
    auto* display = holder->getComponent<UIGame_promt>();
    ASSERT_TRUE(display);
    EXPECT_EQ(display->prompt_window.get(), s.findAny("UI_game_prompt"));
    EXPECT_FALSE(display->prompt_window->activeSelf()) << "closed until a prompt opens";
    EXPECT_EQ(display->garage_controller.get(), s.findAny("Garage_controller"));
    ASSERT_TRUE(display->prompt_name_text && display->prompt_content_text);
    // The title has to hang under the window, so that opening or closing the window takes the text
    // with it.
    EXPECT_TRUE(display->prompt_name_text->transform().isChildOf(&display->prompt_window->transform()));
    ASSERT_TRUE(display->promptNotification);
    EXPECT_EQ(display->promptNotification->name(), "prompt_bell");
    EXPECT_TRUE(holder->getComponent<audio::AudioSource>()) << "the bell rings on the display's own source";
    EXPECT_EQ(display->prompt_death_en_name, "Back on your feet") << "the texts came from the content";
    EXPECT_FALSE(engine::Debug::Contains("town: prompts not wired"));
}

// Without a mission controller the saved end of the intro switches the zones on.
TEST(PromptWiring, TheZonesWaitForTheIntroToBeOver)
{
    for (const bool introDone : {false, true})
    {
        // The request lives in static members of UIGame_promt and outlives a town, so each round
        // starts by clearing what an earlier one may have left.
        ClearRequests();
        // The empty std::function gives both branches of the conditional a common type. With
        // introDone false the town gets no preparation.
        testing_support::WiredTown app("prompt-zones", introDone ? AfterTheIntro : std::function<void()>{});
        app.frames(1);
        engine::Scene& s = app.scene();
        GameObject* group = s.findAny("promt_triggers");
        ASSERT_TRUE(group);
        EXPECT_EQ(group->activeSelf(), introDone);
        // The triggers number their prompts from 1, while the request they raise counts from 0:
        // the start zone has 1 here and raises prompt 0, the near-car zone has 2 and raises prompt
        // 1, as the Walk rows expect.
        for (const auto& [name, kind] :
             {std::pair{"Prompt_zone_start", 1}, std::pair{"Prompt_zone_nearcar", 2}})
        {
            // findAny must also reach objects under an inactive group, since the zones are
            // expected here in both rounds, before and after the intro.
            GameObject* zone = s.findAny(name);
            ASSERT_TRUE(zone) << name;
            auto* trigger = zone->getComponent<Prompts_trigger_controller>();
            ASSERT_TRUE(trigger) << name;
            EXPECT_EQ(trigger->prompt_nomber, kind) << name;
            EXPECT_EQ(trigger->GameController.get(), s.findAny("Game_controller")) << name;
        }
    }
}

// Who walks into which zone, and what that raises.
struct Walk
{
    const char* name;
    const char* zone;
    bool byCar; // the car drives in instead of the player walking in
    bool raised;
    // Expected UIGame_promt::prompt_nomber, counted from 0. Like stopFlag it is compared only when
    // raised is true.
    int number;
    bool stopFlag;     // it replaces a prompt on screen
    // Must read 1 after a raised hint and must not exist at all when nothing was raised.
    const char* saved; // the key written
};
class PromptZoneWalk : public ::testing::TestWithParam<Walk>
{
};
TEST_P(PromptZoneWalk, RaisesItsHintOnceForThePlayerOnFoot)
{
    const Walk& w = GetParam();
    ClearRequests();
    testing_support::WiredTown app("prompt-walk", AfterTheIntro);
    app.frames(2);
    engine::Scene& s = app.scene();
    auto* town = s.findAny("Game_controller")->getComponent<Game_controller>();
    EXPECT_FALSE(town->IsRoutineRunning("Check_player_and_car_distance"))
        << "no lost-car watch before the hint";
    GameObject* who = w.byCar ? town->main_game_car.get() : town->main_game_player.get();
    ASSERT_TRUE(who);
    // The centre of the zone is used as it is, with only the height adjusted: 0.4 up for the car,
    // 0.2 down for the player.
    MoveTo(*who, ZoneCentre(s, w.zone) + engine::Vector3(0.0f, w.byCar ? 0.4f : -0.2f, 0.0f));
    // the display is switched off, so the request stays as the zone left it
    s.findAny("UIGame_promt")->getComponent<UIGame_promt>()->setEnabled(false);
    // Frames have already run since the first clearing, so the request is emptied again. What is
    // read below can then come only from the move into the zone.
    ClearRequests();
    // Stops at the first frame that shows a request. When none is expected all four frames run,
    // which gives a wrong one time to appear.
    for (int i = 0; i < 4 && !UIGame_promt::prompt_active; ++i)
        app.frames(1);
    EXPECT_EQ(UIGame_promt::prompt_active, w.raised);
    if (w.raised)
    {
        EXPECT_EQ(UIGame_promt::prompt_nomber, w.number);
        EXPECT_EQ(UIGame_promt::prompt_stopactive, w.stopFlag);
        EXPECT_EQ(PlayerPrefs::GetInt(w.saved), 1);
        // The zone is looked for only after two more frames, which leaves time for its removal to
        // take effect.
        app.frames(2);
        EXPECT_EQ(s.findAny(w.zone), nullptr) << "given once, the zone is gone";
        // The prompt number doubles as the expectation: prompt 1 must have started the routine,
        // prompt 0 must not.
        EXPECT_EQ(town->IsRoutineRunning("Check_player_and_car_distance"), w.number == 1)
            << "the near-car hint starts the lost-car watch";
    }
    else
    {
        // HasKey is stricter than reading the value, because a key written as 0 would also count
        // as a failure.
        EXPECT_FALSE(PlayerPrefs::HasKey(w.saved));
        EXPECT_NE(s.findAny(w.zone), nullptr) << "the zone waits for the player on foot";
    }
}
// In the car row the number and stop flag are fillers, as that row raises nothing and the test
// never compares them.
INSTANTIATE_TEST_SUITE_P(
    Prompts, PromptZoneWalk,
    ::testing::Values(
        Walk{"StartZoneOnFoot", "Prompt_zone_start", false, true, 0, false, keys::startPrompt_save},
        Walk{"NearCarZoneOnFoot", "Prompt_zone_nearcar", false, true, 1, true, keys::nearcarPrompt_save},
        Walk{"StartZoneByCar", "Prompt_zone_start", true, false, 0, false, keys::startPrompt_save}),
    [](const ::testing::TestParamInfo<Walk>& info) { return std::string(info.param.name); });

TEST(PromptWiring, ASavedGameThatHadTheHintsHasNoZones)
{
    ClearRequests();
    testing_support::WiredTown app("prompt-had",
                                   []
                                   {
                                       AfterTheIntro();
                                       PlayerPrefs::SetInt(keys::startPrompt_save, 1);
                                       PlayerPrefs::SetInt(keys::nearcarPrompt_save, 1);
                                   });
    // The intro is saved as over, so a zone missing here was not merely waiting. findAny finds
    // zones in a switched-off group as well, so null means they are really gone.
    app.frames(2);
    EXPECT_EQ(app.scene().findAny("Prompt_zone_start"), nullptr);
    EXPECT_EQ(app.scene().findAny("Prompt_zone_nearcar"), nullptr);
}

// Screen rectangle of a named UI object. A missing one is reported by name and gives a default
// rectangle, so the test carries on instead of dereferencing null.
ui::Rect Bounds(engine::Scene& s, const char* name)
{
    GameObject* o = s.findAny(name);
    EXPECT_TRUE(o) << name;
    return o ? o->getComponent<ui::RectTransform>()->screenBounds() : ui::Rect{};
}
// Strict comparisons let rectangles touch. With a spanning x 0 to 100 and b 100 to 200, 100 < 100
// is false, so they do not overlap.
bool Overlap(const ui::Rect& a, const ui::Rect& b)
{
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// On a 16:9, a 20:9 and a 4:3 screen the window keeps off the stick, the pedals and the minimap,
// and every prompt's body, in both languages, wraps inside it.
TEST(PromptWindow, KeepsOffTheThumbsAndTheMinimapAndHoldsEveryBody)
{
    ClearRequests();
    testing_support::WiredTown app("prompt-window");
    app.frames(1);
    engine::Scene& s = app.scene();
    auto* display = s.findAny("UIGame_promt")->getComponent<UIGame_promt>();
    GameObject* window = display->prompt_window.get();
    GameObject* carControls = s.findAny("Car_controls");
    ASSERT_TRUE(window && carControls);
    // The window starts closed and is opened by hand here, without a prompt. The car controls are
    // switched on too, so the crowded case is the one measured.
    window->setActive(true);
    carControls->setActive(true);
    const char* keepOff[] = {
        "Joystick_area",    "Minimap",          "VehicleSteer_-1", "VehicleSteer_1", "VehicleAccelForward",
        "VehicleAccelBack", "VehicleHandBrake", "VehicleShift",    "Jumping"};
    for (const engine::Vector2 screen :
         {engine::Vector2(1920, 1080), engine::Vector2(2400, 1080), engine::Vector2(1440, 1080)})
    {
        // The size is captured by value because the source stays installed after this loop
        // variable is gone.
        ui::Screen::SetDrawableSource([screen] { return screen; });
        // No frame runs between the size change and the measuring, so the layout is redone by
        // hand. Every rectangle below must be read after this call.
        ui::Canvas::LayoutAll(s);
        const ui::Rect w = Bounds(s, "UI_game_prompt");
        for (const char* other : keepOff)
            EXPECT_FALSE(Overlap(w, Bounds(s, other))) << other << " on " << screen.x << "x" << screen.y;
        const ui::Rect inside =
            display->prompt_content_text->gameObject().getComponent<ui::RectTransform>()->rect();
        for (int n = 0; n < UIGame_promt::kPromptCount; ++n)
            for (const float language : {0.0f, 1.0f})
            {
                // Language and number have to be set before ChoosePrompt, which fills the two
                // texts measured next. Calling it directly saves running a frame for each
                // combination.
                display->garage_controller->getComponent<Garage_controller>()->language_nomber = language;
                UIGame_promt::prompt_nomber = n;
                display->ChoosePrompt();
                const ui::TextLayout body = display->prompt_content_text->layoutIn(inside);
                // Half a unit of slack absorbs rounding in the layout.
                EXPECT_LE(body.extent.x, inside.size().x + 0.5f)
                    << "prompt " << n << " language " << language;
                EXPECT_LE(body.extent.y, inside.size().y + 0.5f)
                    << "prompt " << n << " language " << language;
                // A long text could be made to fit by shrinking it, so fitting alone is not enough
                // and the size has a lower bound.
                EXPECT_GE(body.size, 24.0f) << "prompt " << n << " stays readable, language " << language;
                const ui::TextLayout title = display->prompt_name_text->layoutIn(
                    display->prompt_name_text->gameObject().getComponent<ui::RectTransform>()->rect());
                EXPECT_EQ(title.lines.size(), 1u) << "prompt " << n << " title on one line";
            }
    }
    // The screen source is shared by the whole process and would leave later tests on the
    // 1440x1080 screen. The loop uses only EXPECT checks, so a failed one still gets here.
    ui::Screen::SetDrawableSource({});
    ClearRequests();
}

} // namespace
