// The pause menu over the wired town: what stops while paused and what goes on after, what makes
// the game pause, leaving through the quit handling, the player's own keys, and the interface
// size at its largest on a small window.
#include "support/WiredTown.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/joystick/Bindings.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Automation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"
#include "player/GameControl.h"
#include "state/SavedKeys.h"
#include "ui/Pause_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using engine::PlayerPrefs;
using testing_support::WiredTown;

// Counts the frames its routine and its repeating delayed call saw, and the quit handling.
class Ticker : public engine::Component
{
public:
    int routineTicks = 0, invokes = 0;
    // Static, so the count can still be read after the component and its scene are gone. It also
    // survives from test to test, which is why tests that use it set it to 0 first.
    static inline int quits = 0;
    void Awake() override
    {
        // The name has to be exposed before InvokeRepeating can call it by that name.
        Expose("Tick", [this] { ++invokes; });
        StartRoutine("count", Count());
        InvokeRepeating("Tick", 0.0f, 0.05f);
    }
    void OnApplicationQuit() override { ++quits; }

private:
    engine::Routine Count()
    {
        for (;;)
        {
            // Counting comes before the wait, so the first run counts too, and from then on the
            // number grows by one for each frame in which routines are resumed.
            ++routineTicks;
            co_await engine::NextFrame();
        }
    }
};

// Press and release each get a frame of their own, so the game sees the key go down and come up.
// One tap therefore costs two frames.
void Tap(ui::Key k, WiredTown& app)
{
    ui::Input::injectKey(k, true);
    app.frames(1);
    ui::Input::injectKey(k, false);
    app.frames(1);
}

Pause_menu& Menu(WiredTown& app)
{
    auto* m = app.scene().findObjectOfType<Pause_menu>();
    EXPECT_NE(m, nullptr);
    return *m;
}

// Holds one value for each thing a pause must stop: physics, routines, delayed calls, sound and
// game time.
struct Snapshot
{
    engine::Vector3 ball, car;
    int routineTicks, invokes;
    float soundTime;
    double time;
};

TEST(PauseMenu, EscapePausesEverythingAndASecondEscapeResumes)
{
    WiredTown app("pause-escape");
    ui::StartService();
    engine::Scene& s = app.scene();
    // a falling ball, a ticking routine and delayed call, a playing sound
    engine::GameObject* ball = s.createObject("Test_ball");
    // High enough for the ball to be still in the air after the pause; a ball at rest would prove
    // nothing, either frozen or resumed.
    ball->transform().setPosition({700, 60, 900});
    ball->addComponent<physics::Rigidbody>();
    auto* ticker = s.createObject("Test_ticker")->addComponent<Ticker>();
    auto* sound = ball->addComponent<audio::AudioSource>();
    sound->setClip(audio::Clips::get("car_engine"));
    sound->setLoop(true);
    sound->play();
    engine::GameObject* car = s.findAny("main_game_car");
    ASSERT_NE(car, nullptr);
    // The car is given a speed so that an unchanged position during the pause means something.
    car->getComponent<physics::Rigidbody>()->setVelocity({0, 0, 8});
    // Everything gets going before the pause, so the snapshots compare running things and not ones
    // yet to start.
    app.frames(10);

    auto snap = [&]
    {
        return Snapshot{ball->transform().position(),
                        car->transform().position(),
                        ticker->routineTicks,
                        ticker->invokes,
                        sound->time(),
                        engine::Time::timeAsDouble()};
    };
    Tap(ui::Key::Escape, app);
    ASSERT_TRUE(Menu(app).isPaused());
    ASSERT_TRUE(ui::FindButton("Resume")) << "the menu shows";
    // Taken after Tap has run both its frames, so the frame in which the pause takes hold lies
    // before the first snapshot.
    const Snapshot before = snap();
    app.frames(90);
    const Snapshot during = snap();
    // The comparisons are exact, without a tolerance: over 90 frames not even a small drift is
    // allowed.
    EXPECT_EQ(during.ball, before.ball);
    EXPECT_EQ(during.car, before.car);
    EXPECT_EQ(during.routineTicks, before.routineTicks);
    EXPECT_EQ(during.invokes, before.invokes);
    EXPECT_EQ(during.soundTime, before.soundTime);
    EXPECT_EQ(during.time, before.time);
    EXPECT_TRUE(sound->isPaused());

    Tap(ui::Key::Escape, app);
    EXPECT_FALSE(Menu(app).isPaused());
    EXPECT_FALSE(ui::FindButton("Resume"));
    app.frames(30);
    const Snapshot after = snap();
    EXPECT_LT(after.ball.y, during.ball.y) << "the ball falls again";
    EXPECT_GT(after.routineTicks, during.routineTicks);
    EXPECT_GT(after.invokes, during.invokes);
    EXPECT_GT(after.soundTime, during.soundTime);
    EXPECT_GT(after.time, during.time);
    EXPECT_FALSE(sound->isPaused());
}

TEST(PauseMenu, ThePauseButtonAndThePadsStartPauseAndResumeComesFromItsButton)
{
    WiredTown app("pause-button");
    ui::StartService();
    app.frames(3);
    ui::Found<ui::Button> pause = ui::FindButton("Button_pause");
    ASSERT_TRUE(pause) << pause.reason;
    ASSERT_TRUE(ui::Click(*pause.widget));
    app.frames(1);
    EXPECT_TRUE(Menu(app).isPaused());
    // The button still exists, but the click must report failure because the menu's shade lies
    // over it.
    EXPECT_FALSE(ui::Click(*pause.widget)) << "the shade covers the HUD";
    ui::Found<ui::Button> resume = ui::FindButton("Resume");
    ASSERT_TRUE(resume) << resume.reason;
    ASSERT_TRUE(ui::Click(*resume.widget));
    app.frames(1);
    EXPECT_FALSE(Menu(app).isPaused());

    // The pad is connected before its button is injected, and the press and release fall in
    // separate frames, as in Tap.
    ui::Input::setGamepadConnected(0, true);
    ui::Input::injectGamepadButton(0, ui::PadButton::Start, true);
    app.frames(1);
    ui::Input::injectGamepadButton(0, ui::PadButton::Start, false);
    app.frames(1);
    EXPECT_TRUE(Menu(app).isPaused());
}

TEST(PauseMenu, FocusLossPausesOnlyAPlayersGame)
{
    for (const bool player : {true, false})
    {
        WiredTown app(player ? "pause-focus-player" : "pause-focus-script");
        ui::StartService();
        // A static setting that outlives the town, so each round puts it back to false before the
        // next town or test begins.
        Pause_menu::pause_on_focus_loss = player;
        app.frames(3);
        ui::Input::injectFocusLost();
        app.frames(2);
        EXPECT_EQ(Menu(app).isPaused(), player) << (player ? "a player's game" : "a scripted run");
        Pause_menu::pause_on_focus_loss = false;
    }
}

TEST(PauseMenu, EscapeWhileTheMapIsOpenShutsOnlyTheMap)
{
    WiredTown app("pause-map");
    ui::StartService();
    app.frames(3);
    Tap(ui::Key::M, app);
    // With the map open, no Resume button may be found; otherwise the Escape below could be
    // closing the pause menu instead of the map.
    ASSERT_TRUE(ui::FindButton("Resume").widget == nullptr);
    Tap(ui::Key::Escape, app);
    EXPECT_FALSE(Menu(app).isPaused());
}

TEST(PauseMenu, QuitRunsTheQuitHandlingOnceAndSavesTheWallet)
{
    Ticker::quits = 0;
    {
        WiredTown app("pause-quit");
        ui::StartService();
        app.scene().createObject("Test_ticker")->addComponent<Ticker>();
        app.frames(3);
        Tap(ui::Key::Escape, app);
        ui::Found<ui::Button> quit = ui::FindButton("QuitGame");
        ASSERT_TRUE(quit) << quit.reason;
        // Both clicks land before another frame runs, and the quit handling must still be counted
        // once.
        ASSERT_TRUE(ui::Click(*quit.widget));
        ASSERT_TRUE(ui::Click(*quit.widget));
        app.frames(1);
        EXPECT_TRUE(engine::Application::quitting());
        // With the key removed here, its presence after Shutdown can only come from the quit
        // handling and not from an earlier save.
        PlayerPrefs::DeleteKey(keys::moneys_save);
        engine::Application::Shutdown();
        EXPECT_EQ(Ticker::quits, 1);
        EXPECT_TRUE(PlayerPrefs::HasKey(keys::moneys_save)) << "the game's own quit handling saved";
    }
    // The town has been destroyed at the end of the block above, after Shutdown was already called
    // by hand; its destructor must not run the quit handling a second time.
    EXPECT_EQ(Ticker::quits, 1);
}

TEST(PauseMenu, TheMainMenuButtonSavesAsOnQuittingAndLoadsTheStartMenu)
{
    Ticker::quits = 0;
    WiredTown app("pause-main-menu");
    ui::StartService();
    bool menuBuilt = false;
    // Scene 1 gets a builder that only notes it was run, which is enough to show that the start
    // menu was loaded.
    engine::Application::RegisterScene(1, [&](engine::Scene&) { menuBuilt = true; });
    app.scene().createObject("Test_ticker")->addComponent<Ticker>();
    app.frames(3);
    Tap(ui::Key::Escape, app);
    ui::Found<ui::Button> toMenu = ui::FindButton("ToMainMenu");
    ASSERT_TRUE(toMenu) << toMenu.reason;
    ASSERT_TRUE(ui::Click(*toMenu.widget));
    app.frames(1);
    EXPECT_TRUE(menuBuilt);
    // The same OnApplicationQuit handlers run as on a real quit, though the application goes on
    // into another scene.
    EXPECT_EQ(Ticker::quits, 1);
    EXPECT_FALSE(engine::Application::paused()) << "the start menu runs";
}

// Gets the man into the car and holds a key for a second; the car's speed after it.
float SpeedAfterHolding(WiredTown& app, ui::Key key)
{
    engine::GameObject* man = app.scene().findAny("main_character_man");
    man->transform().setPositionAndRotation({780.4f, 21.0f, 812.6f}, engine::Euler(0, 180, 0));
    app.frames(10);
    // The second call in the rebinding test finds the man already at the wheel and skips getting
    // in.
    if (!GameControl::driving)
    {
        ui::Found<ui::Button> in = ui::FindButton("getInVehicle");
        EXPECT_TRUE(in) << in.reason;
        // The failed EXPECT_TRUE has already marked the test by now. That matters, because -1 on
        // its own would pass the check for a speed below 2.
        if (!in) return -1;
        ui::Click(*in.widget);
        app.frames(30);
    }
    EXPECT_TRUE(GameControl::driving);
    ui::Input::injectKey(key, true);
    // The key is held for 1.5 seconds of game time, and one more frame passes after its release
    // before the speed is read.
    app.seconds(1.5f);
    ui::Input::injectKey(key, false);
    app.frames(1);
    auto* body = app.scene().findAny("main_game_car")->getComponent<physics::Rigidbody>();
    // Turns metres per second into kilometres per hour, so 10 becomes 36. The limits of 2 and 8 in
    // the test are in this unit; 8 is about 2.2 metres per second.
    return engine::Magnitude(body->velocity()) * 3.6f;
}

TEST(PauseMenu, ARebindingOfAccelerateDrivesTheCarAndOutlivesARestart)
{
    // Declared outside the block so that the saved text outlives the first town and can be handed
    // to the second.
    std::string saved;
    {
        WiredTown app("pause-rebind");
        ui::StartService();
        app.frames(3);
        Tap(ui::Key::Escape, app);
        ui::Click(*ui::FindButton("OpenControls").widget);
        app.frames(1);
        ui::Found<ui::Button> row = ui::FindButton("Rebind_accelerate");
        ASSERT_TRUE(row) << row.reason;
        ui::Click(*row.widget);
        app.frames(1);
        // A click on the row makes the menu wait, and the next key pressed becomes the binding; an
        // empty name means it waits for none.
        EXPECT_EQ(Menu(app).waitingForKey(), "accelerate");
        Tap(ui::Key::I, app);
        EXPECT_EQ(Menu(app).waitingForKey(), "");
        saved = PlayerPrefs::GetString(keys::controls_keys);
        // Only the changed action is stored, with its key as a number; 12 stands for I.
        EXPECT_EQ(saved, "accelerate=12");
    }
    // the next start reads the saved key
    WiredTown app("pause-rebind-again", [&] { PlayerPrefs::SetString(keys::controls_keys, saved); });
    ui::StartService();
    app.frames(3);
    const joystick::Binding* b = joystick::Bindings::find("accelerate");
    ASSERT_NE(b, nullptr);
    // The chosen key replaces both defaults, W and Up, and is not added to them.
    EXPECT_EQ(b->keys, std::vector<ui::Key>{ui::Key::I});
    EXPECT_LT(SpeedAfterHolding(app, ui::Key::W), 2.0f) << "W no longer accelerates";
    EXPECT_GT(SpeedAfterHolding(app, ui::Key::I), 8.0f) << "I does";

    // reset to defaults brings W back and forgets the saved key
    Tap(ui::Key::Escape, app);
    ui::Click(*ui::FindButton("OpenControls").widget);
    app.frames(1);
    ui::Click(*ui::FindButton("ResetControls").widget);
    app.frames(1);
    // A reset removes the saved entry altogether instead of writing the defaults into it.
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::controls_keys));
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(joystick::Bindings::find("accelerate")->keys, (std::vector<ui::Key>{ui::Key::W, ui::Key::Up}));
}

TEST(PauseMenu, SavedKeysThatCannotBeUsedAreSkipped)
{
    WiredTown app("pause-bad-keys", []
                  { PlayerPrefs::SetString(keys::controls_keys, "accelerate=12,x;fly=4;brake=270;jump=7"); });
    app.frames(1);
    // One unreadable part spoils the whole entry: 12 alone would mean I, but with the x beside it
    // the defaults stay.
    EXPECT_EQ(joystick::Bindings::find("accelerate")->keys, (std::vector<ui::Key>{ui::Key::W, ui::Key::Up}));
    // The unknown action "fly" is passed over, and 270 is not accepted as a key, so brake keeps S
    // and Down.
    EXPECT_EQ(joystick::Bindings::find("brake")->keys, (std::vector<ui::Key>{ui::Key::S, ui::Key::Down}));
    EXPECT_EQ(joystick::Bindings::find("jump")->keys, std::vector<ui::Key>{ui::Key::D});
}

TEST(PauseMenu, KeyHintsFollowTheLastDevice)
{
    WiredTown app("pause-hints");
    ui::StartService();
    app.frames(3);
    ui::Found<ui::Text> jump = ui::FindText("Jumping/Key_hint/Key_hint_text");
    EXPECT_FALSE(jump) << "no hints before any key";
    // Which key is tapped does not matter for the hint; a key press makes the keyboard the last
    // device used, and the label then names the jump key.
    Tap(ui::Key::Q, app);
    jump = ui::FindText("Jumping/Key_hint/Key_hint_text");
    ASSERT_TRUE(jump) << jump.reason;
    EXPECT_EQ(jump.widget->text, "Space");
    ui::Input::setGamepadConnected(0, true);
    ui::Input::injectGamepadButton(0, ui::PadButton::LeftShoulder, true);
    app.frames(2);
    // The widget found earlier is read again, so this also shows that the existing label changes
    // its text when the pad takes over.
    EXPECT_EQ(jump.widget->text, "A");
    // A touch is the third kind of device, and after it the hint can no longer be found.
    ui::Input::injectTouch(5, ui::TouchPhase::Began, {960, 900});
    app.frames(1);
    ui::Input::injectTouch(5, ui::TouchPhase::Ended, {960, 900});
    app.frames(2);
    EXPECT_FALSE(ui::FindText("Jumping/Key_hint/Key_hint_text"));
}

// Every visible control of the HUD lies wholly on a 1280x720 screen at the largest interface size.
TEST(PauseMenu, TheLargestInterfaceKeepsEveryHudControlOnA1280x720Screen)
{
    // The application is started by hand instead of through WiredTown, because the screen size has
    // to be in the configuration before the start.
    const std::string dir = testing_support::FreshDir("pause-scale");
    engine::AppConfig config = engine::AppConfig::Headless(dir);
    config.screenWidth = 1280;
    config.screenHeight = 720;
    engine::Application::Start(config);
    // Saved between the start and the scene load, so the town is built with the large interface
    // from its first frame.
    PlayerPrefs::SetFloat(keys::ui_scale, 1.5f);
    engine::Application::RegisterScene(
        0,
        [](engine::Scene& s) { testing_support::BuildWiredTown(s, testing_support::WithoutNavigation()); });
    engine::Application::LoadSceneNow(0);
    ui::StartService();
    for (int i = 0; i < 3; ++i)
        engine::Application::Frame(engine::Application::kHeadlessFrameTime);
    engine::Scene& scene = *engine::Application::activeScene();
    // Confirms that the saved size was taken up; at the normal size the checks below could pass
    // without testing anything.
    EXPECT_FLOAT_EQ(ui::CanvasScaler::playerScale(), 1.5f);
    auto checkAll = [&](const char* state, int atLeast)
    {
        ui::Canvas::LayoutAll(scene);
        int checked = 0;
        // Walks the HUD tree with a stack. A hidden object is dropped before its children are
        // added, so its whole branch is left out, while children of a visible object are visited
        // whether or not it is a button itself.
        std::vector<engine::GameObject*> todo{scene.findAny("HUD")};
        ASSERT_NE(todo.front(), nullptr);
        while (!todo.empty())
        {
            engine::GameObject* o = todo.back();
            todo.pop_back();
            if (!o->activeInHierarchy()) continue;
            for (engine::Transform* c : o->transform().children())
                todo.push_back(&c->gameObject());
            if (!o->getComponent<ui::Button>()) continue;
            const ui::RectTransform& rt = *o->getComponent<ui::RectTransform>();
            // Two opposite corners are enough for the bounds. Taking the smaller and larger of
            // each coordinate below keeps the check right even if the transform flips an axis.
            const ui::Vector2 a = rt.toScreen().apply(rt.rect().min), b = rt.toScreen().apply(rt.rect().max);
            ++checked;
            // Half a pixel is allowed at each edge for rounding, so a right edge at 1280.4 passes
            // and one at 1281 fails.
            EXPECT_GE(std::min(a.x, b.x), -0.5f) << state << ": " << o->path();
            EXPECT_GE(std::min(a.y, b.y), -0.5f) << state << ": " << o->path();
            EXPECT_LE(std::max(a.x, b.x), 1280.5f) << state << ": " << o->path();
            EXPECT_LE(std::max(a.y, b.y), 720.5f) << state << ": " << o->path();
        }
        // A lower limit on the buttons seen, so that an empty or hidden HUD cannot pass by
        // offering nothing to check.
        EXPECT_GE(checked, atLeast) << state;
    };
    checkAll("on foot", 4);
    engine::GameObject* man = scene.findAny("main_character_man");
    // The HUD shows other controls while driving, so the man is put by the car and gets in for a
    // second round of checks.
    man->transform().setPositionAndRotation({780.4f, 21.0f, 812.6f}, engine::Euler(0, 180, 0));
    for (int i = 0; i < 10; ++i)
        engine::Application::Frame(engine::Application::kHeadlessFrameTime);
    ui::Found<ui::Button> in = ui::FindButton("getInVehicle");
    ASSERT_TRUE(in) << in.reason;
    ui::Click(*in.widget);
    for (int i = 0; i < 30; ++i)
        engine::Application::Frame(engine::Application::kHeadlessFrameTime);
    ASSERT_TRUE(GameControl::driving);
    checkAll("in the car", 10);
    engine::Application::Shutdown();
    // The interface size is a static value and would stay at 1.5 for the tests that follow.
    ui::CanvasScaler::SetPlayerScale(1.0f);
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::filesystem::remove_all(dir, ec);
}

} // namespace
