// The minimap's icon turns and edge arrows, and the town map. The third turn takes its second
// formula from a parent yaw of 180 exactly; an edge arrow shows from 94 m off the minimap camera,
// its height counted, and faces its target across the ground. In the wired town the map opens
// and closes by key, stops the game while open, sets and clears one waypoint with taps, saves it
// under its own key, and brings a saved one back with its minimap marks.
#include "support/TestApp.h"
#include "support/WiredTown.h"

#include "state/SavedKeys.h"
#include "ui/MarkerHolder.h"
#include "ui/Town_map.h"
#include "ui/minimap_sprite_rotation.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/Automation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;

// Measures the turn between two rotations instead of comparing their numbers, so -90 and 270 about
// one axis count as equal.
float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b)
{
    return engine::Angle(a, b);
}

TEST(MinimapIcons, TheThirdTurnSwitchesFormulaAtAParentYawOf180)
{
    struct Case
    {
        Vector3 parent;
        Vector3 icon;
    };
    // Below a parent yaw of 180 the icon's yaw is 90 plus the parent's pitch; from 180 on it is
    // -90 minus that pitch. With a pitch of 20, a yaw of 179.9 gives 110 and a yaw of 180 gives
    // -110. The yaw only chooses the formula and does not enter the result.
    const Case cases[] = {
        {{0, 0, 0}, {0, 90, 0}},      {{20, 90, 0}, {0, 110, 0}},   {{20, 179.9f, 0}, {0, 110, 0}},
        {{20, 180, 0}, {0, -110, 0}}, {{20, 270, 0}, {0, -110, 0}}, {{0, 359, 0}, {0, -90, 0}},
    };
    for (const Case& c : cases)
    {
        // TurnFor is called without a scene or an object, so the switch can be tested at exact
        // angles that might shift slightly after a round trip through a rotation.
        const Vector3 got = minimap_sprite_rotation3::TurnFor(c.parent);
        EXPECT_EQ(got, c.icon) << "parent " << c.parent.x << ", " << c.parent.y;
    }
}

TEST(MinimapIcons, TheTurnsFollowTheCameraAndTheParentEachFrame)
{
    GameObject *cam = nullptr, *one = nullptr, *two = nullptr, *parent = nullptr, *three = nullptr;
    testing_support::TestApp app(
        [&](engine::Scene& s)
        {
            cam = s.createObject("Main Camera");
            one = s.createObject("arrow");
            one->addComponent<minimap_sprite_rotation>();
            two = s.createObject("flat");
            two->addComponent<minimap_sprite_rotation2>();
            parent = s.createObject("car_icon");
            three = s.createObject("car_sprite", &parent->transform());
            three->addComponent<minimap_sprite_rotation3>();
        },
        "minimap-turns");
    // The camera's pitch of 12 must not show up in any icon; only its yaw of 70 does. The parent's
    // yaw of 250 selects the second formula, which gives -90 at zero pitch.
    cam->transform().setLocalEulerAngles({12, 70, 0});
    parent->transform().setLocalEulerAngles({0, 250, 0});
    app.frames(2);
    EXPECT_LT(AngleBetween(one->transform().localRotation(), engine::Euler(0, 0, 70)), 0.01f);
    // The flat icon lies down by 90 about x and takes the camera's yaw with the opposite sign,
    // while the first one takes it unchanged about z.
    EXPECT_LT(AngleBetween(two->transform().localRotation(), engine::Euler(90, 0, -70)), 0.01f);
    EXPECT_LT(AngleBetween(three->transform().localRotation(), engine::Euler(0, -90, 0)), 0.01f);
    auto* second = two->getComponent<minimap_sprite_rotation2>();
    EXPECT_NEAR(second->Camera_Y, 70.0f, 1e-3f);
    cam->transform().setLocalEulerAngles({12, 200, 0});
    // Moves the parent from above 180 to below it, so the third icon must change from -90 to 90.
    // This shows that the formula is chosen anew and not just once at the start.
    parent->transform().setLocalEulerAngles({0, 40, 0});
    app.frames(1);
    EXPECT_LT(AngleBetween(one->transform().localRotation(), engine::Euler(0, 0, 200)), 0.01f);
    EXPECT_LT(AngleBetween(three->transform().localRotation(), engine::Euler(0, 90, 0)), 0.01f);
}

TEST(EdgeMarkers, ShowFrom94MetresOffTheMinimapCameraHeightIncludedAndFaceTheTarget)
{
    GameObject *cam = nullptr, *target = nullptr, *holder = nullptr, *arrow = nullptr;
    testing_support::TestApp app(
        [&](engine::Scene& s)
        {
            cam = s.createObject("MinimapView (Camera)");
            // At a height of 60, a target on the ground is already 60 away when it is straight
            // below. The distances in the cases follow from this point.
            cam->transform().setPosition({100, 60, 200});
            target = s.createObject("Checkpoint");
            holder = s.createObject("Marker_checkpoint");
            arrow = s.createObject("Marker_icon", &holder->transform());
            auto* m = holder->addComponent<MarkerHolder>();
            m->target = target;
            m->icon = arrow;
        },
        "edge-markers");
    struct Case
    {
        Vector3 at;
        bool shown;
        const char* why;
    };
    // The limit itself counts as far: 60 down to -34 is exactly 94 and shows the arrow. For the
    // target 72 across the ground, the root of 60² + 72² is about 93.7, so it stays hidden; at 80
    // across it is 100, so it shows.
    const Case cases[] = {
        {{100, -34, 200}, true, "94 m straight below"},
        {{100, -33.9f, 200}, false, "93.9 m"},
        {{100, 0, 272}, false, "72 m across the ground, 93.7 m from the camera"},
        {{180, 0, 200}, true, "80 m across the ground is 100 m from the camera"},
        {{100, 0, 120}, true, "south"},
    };
    // The order matters at the end: the facing check after the loop uses the last case, the target
    // in the south, and so does the check with the target switched off.
    for (const Case& c : cases)
    {
        target->transform().setPosition(c.at);
        app.frames(1);
        EXPECT_EQ(arrow->activeSelf(), c.shown) << c.why;
        EXPECT_EQ(holder->transform().position(), cam->transform().position())
            << "the holder rides the camera";
    }
    // The straight line to the target is (0, -60, -80), which would point down with y = -0.6.
    // Leaving the height out gives (0, 0, -1), so the arrow stays level although the distance does
    // count height.
    const Vector3 f = holder->transform().forward();
    EXPECT_NEAR(f.z, -1.0f, 1e-4f) << "turned to face the target in the south";
    EXPECT_NEAR(f.y, 0.0f, 1e-4f) << "across the ground";

    // The target is still 100 away, where the arrow was showing, so only its being inactive can
    // hide the arrow now.
    target->setActive(false);
    app.frames(1);
    EXPECT_FALSE(arrow->activeSelf()) << "a hidden target has no arrow";
}

// A wired town with its map layer and car looked up. Either pointer stays null when its object is
// not there, so each test asserts those it needs before using them.
struct MapTown
{
    testing_support::WiredTown app;
    Town_map* map = nullptr;
    GameObject* car = nullptr;
    explicit MapTown(std::function<void()> before = {})
        : app("town-map",
              [before]
              {
                  // These values are stored by the callback given to the town, and the test's own
                  // saved values follow. They go in here so that the town starts with them;
                  // setting them after construction would be too late for what is read at the
                  // start.
                  PlayerPrefs::SetInt(keys::intro_mission, 1);
                  PlayerPrefs::SetInt(keys::missioncounter, 3);
                  if (before) before();
              })
    {
        ui::StartService();
        app.frames(2);
        GameObject* layer = app.scene().findAny("Town_map");
        map = layer ? layer->getComponent<Town_map>() : nullptr;
        car = app.scene().findAny("main_game_car");
    }
    // Takes two frames, one with the key down and one with it up. The release lets a second call
    // with the same key count as a new press, which the test of M as a toggle needs.
    void key(ui::Key k)
    {
        ui::Input::injectKey(k, true);
        app.frames(1);
        ui::Input::injectKey(k, false);
        app.frames(1);
    }
    // Also finds inactive objects, which the tests depend on when they check that a mark is
    // hidden.
    GameObject* find(const char* name) { return app.scene().findAny(name); }
};

TEST(TownMap, OpensAndClosesByKeyAndStopsTheGameWhileOpen)
{
    MapTown t;
    ASSERT_TRUE(t.map && t.car);
    GameObject* panel = t.map->map_panel.get();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->activeSelf());
    t.key(ui::Key::M);
    ASSERT_TRUE(t.map->isOpen());
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // the car, given a push, stays where it is while the map is open
    const Vector3 at = t.car->transform().position();
    // Taken while the map is open. With the time scale at 0 the game's clock must not advance at
    // all, hence the exact comparison below.
    const float time = engine::Time::time();
    // Lifted 3 units into the air, where a running game would let it fall. It is left there on
    // purpose: its fall at the end of the test shows that the game has resumed.
    t.car->transform().setPosition(at + Vector3(0, 3, 0));
    t.app.seconds(1.0f);
    EXPECT_EQ(t.car->transform().position(), at + Vector3(0, 3, 0)) << "it does not fall";
    EXPECT_EQ(engine::Time::time(), time);
    EXPECT_TRUE(t.find("Map_player")->activeInHierarchy());
    EXPECT_TRUE(t.find("Map_car")->activeInHierarchy());
    // The home is marked without any purchase, unlike house0.
    EXPECT_TRUE(t.find("Map_house_home")->activeInHierarchy());
    EXPECT_FALSE(t.find("Map_house_house0")->activeInHierarchy()) << "not bought";
    EXPECT_FALSE(t.find("Map_pack_1")->activeInHierarchy()) << "not found";

    t.key(ui::Key::Escape);
    EXPECT_FALSE(t.map->isOpen());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    t.key(ui::Key::M);
    EXPECT_TRUE(t.map->isOpen());
    t.key(ui::Key::M);
    EXPECT_FALSE(t.map->isOpen());
    EXPECT_FALSE(panel->activeSelf());

    // a tap on the minimap opens it, the close button shuts it, and so does the pad's Back button
    const auto minimap = ui::FindButton("OpenMap");
    ASSERT_TRUE(minimap) << minimap.reason;
    EXPECT_TRUE(ui::Click(*minimap.widget));
    t.app.frames(1);
    EXPECT_TRUE(t.map->isOpen());
    const auto close = ui::FindButton("CloseMap");
    ASSERT_TRUE(close) << close.reason;
    EXPECT_TRUE(ui::Click(*close.widget));
    t.app.frames(1);
    EXPECT_FALSE(t.map->isOpen());
    ui::Input::setGamepadConnected(0, true);
    // The same button does both: the first press opens the map and the second closes it. The pad
    // has to be connected beforehand for its presses to be read.
    for (const bool open : {true, false})
    {
        ui::Input::injectGamepadButton(0, ui::PadButton::Back, true);
        t.app.frames(1);
        ui::Input::injectGamepadButton(0, ui::PadButton::Back, false);
        t.app.frames(1);
        EXPECT_EQ(t.map->isOpen(), open) << "the pad's Back button";
    }
    // The input state is static and outlives this town, so the pad is disconnected again for the
    // tests that follow.
    ui::Input::setGamepadConnected(0, false);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    t.app.seconds(0.5f);
    EXPECT_LT(t.car->transform().position().y, at.y + 3.0f) << "the game runs again";
}

TEST(TownMap, ATapSetsTheWaypointASecondTapOnItClearsItAndItIsSaved)
{
    // Stores the first house as bought before the town starts, the opposite of the opening test,
    // where its mark is hidden.
    MapTown t([] { PlayerPrefs::SetInt(keys::house_purchased[0], 1); });
    ASSERT_TRUE(t.map);
    t.map->OpenMap();
    t.app.frames(2);
    EXPECT_TRUE(t.find("Map_house_house0")->activeInHierarchy()) << "a bought house is on the map";
    auto* picture = t.map->map_picture->gameObject().getComponent<ui::RectTransform>();
    const engine::Vector2 middle = picture->screenCenter();
    t.map->TapAt(middle + engine::Vector2(40, 0));
    ASSERT_TRUE(t.map->hasWaypoint());
    const Town_map::Bounds& b = t.map->bounds;
    // The town's width divided by the picture's width on the screen. If 2000 m were drawn 1000
    // pixels wide, each pixel would be 2 m and the tap 40 pixels right of the middle would land 80
    // m east of the centre.
    const float metresPerPixel = (b.x1 - b.x0) / picture->screenBounds().size().x;
    EXPECT_NEAR(t.map->waypointAt().x, (b.x0 + b.x1) * 0.5f + 40 * metresPerPixel, 1.0f);
    // The waypoint is a pair on the ground, so its y holds the world's z. The tap was level with
    // the middle, so this is the centre of the z range.
    EXPECT_NEAR(t.map->waypointAt().y, (b.z0 + b.z1) * 0.5f, 1.0f);
    const std::string saved = PlayerPrefs::GetString(keys::map_waypoint_save);
    EXPECT_FALSE(saved.empty());
    EXPECT_TRUE(t.find("Map_waypoint")->activeSelf());
    EXPECT_TRUE(t.find("Minimap_waypoint_icon")->activeSelf());

    t.map->TapAt(middle + engine::Vector2(340, -120)); // elsewhere: the waypoint moves there
    ASSERT_TRUE(t.map->hasWaypoint());
    EXPECT_NE(PlayerPrefs::GetString(keys::map_waypoint_save), saved);
    // This is 5 and 4 pixels from the last tap, about 6.4 in all, and counts as a tap on the
    // waypoint. The earlier tap, hundreds of pixels away, moved it instead.
    t.map->TapAt(middle + engine::Vector2(345, -116)); // on it: gone
    EXPECT_FALSE(t.map->hasWaypoint());
    // Clearing removes the key itself and does not store an empty text.
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::map_waypoint_save));
    EXPECT_FALSE(t.find("Map_waypoint")->activeSelf());
    EXPECT_FALSE(t.find("Minimap_waypoint_icon")->activeSelf());
    // Made with no waypoint set, so a tap wrongly accepted outside the picture would show up as a
    // new one.
    t.map->TapAt(picture->screenBounds().max + engine::Vector2(30, 30)); // off the picture: nothing
    EXPECT_FALSE(t.map->hasWaypoint());
}

TEST(TownMap, ASavedWaypointComesBackWithItsMarksAndABadOneIsNamedAndLeftAlone)
{
    {
        // far from the car, which starts by the garage at 782.6, 809.5
        MapTown t([] { PlayerPrefs::SetString(keys::map_waypoint_save, "1100.0 1000.0"); });
        ASSERT_TRUE(t.map);
        t.app.frames(2);
        // The saved text is x and then z, separated by a space; the map restores it without being
        // opened.
        ASSERT_TRUE(t.map->hasWaypoint());
        GameObject* waypoint = t.find("Map_waypoint");
        ASSERT_TRUE(waypoint && waypoint->activeSelf());
        EXPECT_NEAR(waypoint->transform().position().x, 1100.0f, 1e-3f);
        EXPECT_NEAR(waypoint->transform().position().z, 1000.0f, 1e-3f);
        const Vector3 icon = t.find("Minimap_waypoint_icon")->transform().position();
        EXPECT_NEAR(icon.x, 1100.0f, 1e-3f);
        GameObject* holder = t.find("Marker_waypoint");
        ASSERT_TRUE(holder);
        // From the garage at 782.6, 809.5 the waypoint is about 317 east and 190 north, some 370 m
        // away and well beyond the 94 m limit.
        EXPECT_TRUE(holder->findDescendant("Marker_icon")->activeSelf())
            << "far: the edge arrow points at it";
        // with the minimap camera over it (as when the player walks there) the arrow goes
        t.find("MinimapView (Camera)")->transform().setPosition({1100.0f, 80.0f, 1000.0f});
        // Updates the holder directly and runs no frame, so nothing else can move the camera
        // between placing it and the check.
        holder->getComponent<MarkerHolder>()->Update();
        EXPECT_FALSE(holder->findDescendant("Marker_icon")->activeSelf()) << "under the camera: no arrow";
    }
    {
        // The braces end the first town before this one is built, so the two never exist side by
        // side. Text that is not a pair of numbers must give no waypoint and be quoted in the log.
        MapTown t([] { PlayerPrefs::SetString(keys::map_waypoint_save, "nowhere"); });
        ASSERT_TRUE(t.map);
        EXPECT_FALSE(t.map->hasWaypoint());
        EXPECT_TRUE(engine::Debug::Contains("the saved waypoint 'nowhere'"));
        // The unreadable text must stay stored; starting the town may neither delete nor overwrite
        // it.
        EXPECT_EQ(PlayerPrefs::GetString(keys::map_waypoint_save), "nowhere")
            << "left for the player to replace";
    }
}

} // namespace
