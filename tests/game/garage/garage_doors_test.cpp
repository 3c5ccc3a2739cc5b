// The garage hall's door as the town wires it: it rises 2.4 m in about 2.9 s of physics time with
// its button hidden all the while, then offers to close in the game's language; a closing door
// holds still over a car in the doorway and shuts once the car has gone. And the garage camera's
// rig: a drag across the free screen turns it against the drag, a degree a pixel, round and round,
// while a drag that began on a panel leaves it alone.
#include "support/TestApp.h"
#include "support/WiredTown.h"

#include "garage/GarageCameraRotate.h"
#include "garage/GarageDoors.h"
#include "state/SavedKeys.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Factory.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

namespace
{
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;

constexpr float kGround = 20.0f; // the street in front of the garage hall

void MoveTo(GameObject& o, const Vector3& at, float yaw = 0.0f)
{
    o.transform().setPositionAndRotation(at, engine::Euler(0.0f, yaw, 0.0f));
    if (auto* body = o.getComponent<physics::Rigidbody>())
    {
        body->setVelocity(Vector3(0.0f));
        body->setAngularVelocity(Vector3(0.0f));
    }
}

struct Hall
{
    testing_support::WiredTown app;
    GameObject* leaf = nullptr;
    GameObject* upperMesh = nullptr;
    GarageDoors* doors = nullptr;
    GameObject* man = nullptr;
    GameObject* car = nullptr;

    explicit Hall(float language)
        : app("garage-doors",
              [language]
              {
                  PlayerPrefs::SetInt(keys::intro_mission, 1);
                  PlayerPrefs::SetInt(keys::missioncounter, 3);
                  PlayerPrefs::SetFloat(keys::language, language);
              })
    {
        app.frames(2);
        engine::Scene& s = app.scene();
        leaf = s.findAny("Garage_door");
        upperMesh = s.findAny("Garage_door_second_mesh");
        GameObject* zone = s.findAny("Garage_door_zone");
        doors = zone ? zone->getComponent<GarageDoors>() : nullptr;
        man = s.findAny("main_character_man");
        car = s.findAny("main_game_car");
    }
    bool ready() const { return leaf && upperMesh && doors && man && car; }
    GameObject* button() const { return doors->button_door.get(); }
    std::string label() const { return doors->button_door_text ? doors->button_door_text->text : "?"; }

    // opens the door and answers the physics time it took, checking the button stays hidden
    float open()
    {
        doors->ButtonOpenGarage();
        const float from = engine::Time::time();
        for (int i = 0; i < 600 && !doors->door_opened; ++i)
        {
            app.frames(1);
            if (!doors->door_opened) // the frame it arrives, the button may come back
                EXPECT_FALSE(button()->activeSelf()) << "hidden while the door moves, frame " << i;
        }
        return engine::Time::time() - from;
    }
};

TEST(GarageDoors, OpeningTakesAboutThreeSecondsWithTheButtonHiddenThenOffersToCloseInTheLanguage)
{
    struct Case
    {
        float language;
        const char* openLabel;
        const char* closeLabel;
    };
    for (const Case& c :
         {Case{0.0f, "Open garage", "Close garage"}, Case{1.0f, "Открыть гараж", "Закрыть гараж"}})
    {
        Hall h(c.language);
        ASSERT_TRUE(h.ready());
        EXPECT_FALSE(h.button()->activeSelf()) << "no button away from the door";
        const Vector3 closed = h.leaf->transform().position();
        MoveTo(*h.man, {878.0f, kGround + 0.05f, 811.0f}, 90.0f);
        h.app.frames(6);
        ASSERT_TRUE(h.button()->activeSelf()) << "standing at the door";
        EXPECT_EQ(h.label(), c.openLabel);

        const float took = h.open();
        // 2.3 m at 0.8 m/s, then the last 0.1 m at once: 2.875 s, whole physics steps of 0.02 s
        EXPECT_NEAR(took, 2.9f, 0.04f);
        EXPECT_TRUE(h.doors->door_opened);
        EXPECT_FALSE(h.leaf->activeSelf()) << "the main leaf has gone up into the hall";
        EXPECT_FALSE(h.upperMesh->activeSelf()) << "the upper section went into its housing halfway";
        EXPECT_EQ(h.leaf->transform().position(), closed + Vector3(0, 2.4f, 0));
        h.app.frames(2);
        EXPECT_TRUE(h.button()->activeSelf());
        EXPECT_EQ(h.label(), c.closeLabel);

        MoveTo(*h.man, {860.0f, kGround + 0.05f, 811.0f}, 90.0f);
        h.app.frames(6);
        EXPECT_FALSE(h.button()->activeSelf()) << "walked away from the door";
    }
}

TEST(GarageDoors, AClosingDoorHoldsOverACarInTheDoorwayAndShutsOnceItHasGone)
{
    Hall h(0.0f);
    ASSERT_TRUE(h.ready());
    const Vector3 closed = h.leaf->transform().position();
    h.open();
    ASSERT_TRUE(h.doors->door_opened);
    // the car in the doorway, its nose under the leaf
    MoveTo(*h.car, {880.2f, kGround + 0.1f, 813.0f}, 90.0f);
    h.app.frames(10);
    h.doors->ButtonOpenGarage();
    ASSERT_TRUE(h.doors->close_door_action);
    h.app.frames(12);
    const float held = h.leaf->transform().position().y;
    EXPECT_TRUE(h.leaf->activeSelf()) << "the leaf comes out to close";
    h.app.seconds(3.0f);
    EXPECT_FLOAT_EQ(h.leaf->transform().position().y, held) << "it waits over the car";
    EXPECT_GT(held, closed.y + 2.0f) << "it stopped before it came down on the roof";
    EXPECT_TRUE(h.doors->close_door_action);

    MoveTo(*h.car, {895.0f, kGround + 0.1f, 813.0f}, 90.0f); // into the hall
    h.app.seconds(3.5f);
    EXPECT_FALSE(h.doors->close_door_action);
    EXPECT_FALSE(h.doors->door_opened);
    EXPECT_EQ(h.leaf->transform().position(), closed);
    EXPECT_TRUE(h.upperMesh->activeSelf()) << "the upper section is back over the lower one";
}

// A drag of the given pixels across the screen, one frame a step of 20 pixels.
void Drag(testing_support::TestApp& app, engine::Vector2 from, float dx)
{
    const long long finger = 4100;
    ui::Input::injectTouch(finger, ui::TouchPhase::Began, from);
    app.frames(1);
    const int steps = static_cast<int>(std::abs(dx) / 20.0f);
    for (int i = 1; i <= steps; ++i)
    {
        ui::Input::injectTouch(finger, ui::TouchPhase::Moved, from + engine::Vector2(dx * i / steps, 0));
        app.frames(1);
    }
    ui::Input::injectTouch(finger, ui::TouchPhase::Ended, from + engine::Vector2(dx, 0));
    app.frames(2);
}

float Yaw(const GameObject& o)
{
    const Vector3 f = o.transform().forward();
    return engine::Repeat(std::atan2(f.x, f.z) * engine::kRad2Deg, 360.0f);
}

TEST(GarageCamera, ADragTurnsTheRigAgainstItRoundAndRoundButNotFromAPanel)
{
    GameObject* rig = nullptr;
    testing_support::TestApp app(
        [&rig](engine::Scene& s)
        {
            rig = s.createObject("garage_camera");
            rig->addComponent<GarageCameraRotate>(); // speedModifier 1 by default
            engine::GameObject* canvas = ui::CreateCanvas(s, "garage_ui");
            ui::CreatePanel(*canvas, "side_panel", {0, 0.5f}, {0, 0}, {300, 1080});
        },
        "garage-camera");
    ui::StartService();
    app.frames(2);
    ASSERT_TRUE(rig);
    const engine::Vector2 free{900, 400};
    Drag(app, free, 100.0f);
    EXPECT_NEAR(Yaw(*rig), 260.0f, 0.05f) << "100 pixels to the right: -100 degrees";
    Drag(app, free, 300.0f);
    EXPECT_NEAR(Yaw(*rig), 320.0f, 0.05f) << "past a full circle: -400 degrees";
    Drag(app, free, -60.0f);
    EXPECT_NEAR(Yaw(*rig), 20.0f, 0.05f);
    EXPECT_NEAR(rig->transform().up().y, 1.0f, 1e-4f) << "about the vertical only";
    Drag(app, {40, 400}, 200.0f); // began on the panel
    EXPECT_NEAR(Yaw(*rig), 20.0f, 0.05f);
}

} // namespace
