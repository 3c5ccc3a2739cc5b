// The car's extras: the nitro's boost and its return to the car's own settings, when its button
// shows, the exhaust smoke's 0.3 s check, and the one flag the no-exit zones share (with the
// layer that lets only the player's car reach them in the town).
#include "support/TestApp.h"
#include "support/WiredTown.h"

#include "player/Car_noexit_collider_controll.h"
#include "player/Exhaust_Gas_control.h"
#include "player/GameControl.h"
#include "player/Nitro.h"
#include "scenes/templates/Templates.h"
#include "scenes/town/TownScene.h"
#include "state/SavedKeys.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/kit/CarController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using engine::GameObject;
using engine::Vector3;

// A car controller with the nitro beside it, its button, bar and effects as plain objects.
struct NitroBench
{
    // The raw pointers below refer to things made in this app's scene. The bench does not delete
    // them, and they must not be used once the app is gone.
    std::unique_ptr<testing_support::TestApp> app;
    kit::CarController* car = nullptr;
    Nitro* nitro = nullptr;
    GameObject *button = nullptr, *panel = nullptr, *line = nullptr, *fx1 = nullptr, *fx2 = nullptr;

    explicit NitroBench(bool savedUnlock = false, float boost = 3.0f, float recharge = 4.0f)
    {
        // The callback fills the bench's own members, while the three settings are captured by
        // value.
        app = std::make_unique<testing_support::TestApp>(
            [&, savedUnlock, boost, recharge](engine::Scene& s)
            {
                // Nitro reads this key when it starts, so it is stored before the component is
                // added.
                if (savedUnlock) engine::PlayerPrefs::SetInt(keys::nitro_unlocked, 1);
                GameObject* o = s.createObject("car");
                car = o->addComponent<kit::CarController>();
                // These two values are the baseline for the tests: a boost takes power from 60 to
                // 180 and the limit from 100 to 130.
                car->enginePower = 60.0f;
                car->maxForwardSpeed = 100.0f;
                button = s.createObject("nitro_button");
                panel = s.createObject("nitro_panel");
                line = s.createObject("nitro_panel_line", &panel->transform());
                fx1 = s.createObject("nitro_effect_1", &o->transform());
                fx2 = s.createObject("nitro_effect_2", &o->transform());
                // Nitro gets its times and its objects inside one batch. Set any further field
                // before endBatch as well.
                s.beginBatch();
                nitro = o->addComponent<Nitro>();
                nitro->nitro_maxtimer = boost;
                nitro->nitro_reload_maxtimer = recharge;
                nitro->nitro_button = button;
                nitro->nitro_panel = panel;
                nitro->nitro_panel_line = line;
                nitro->nitro_effect_1 = fx1;
                nitro->nitro_effect_2 = fx2;
                s.endBatch();
            },
            "nitro");
        // One frame lets Nitro start, so the tests can check the unlock flag and the button
        // straight after building the bench.
        app->frames(1);
    }
};

TEST(Nitro, ABoostTriplesPowerAndLiftsTheLimitThenGivesTheCarItsOwnSettingsBack)
{
    // The flag is static and outlives a test. Clearing it first proves that the saved key is what
    // sets it.
    Nitro::nitro_unlocked = false;
    NitroBench b(true, 3.0f, 4.0f); // boosts for 3 s, recharges in 4 s
    ASSERT_TRUE(Nitro::nitro_unlocked) << "the saved key unlocks it at the start";
    EXPECT_TRUE(b.button->activeSelf());
    EXPECT_FALSE(b.panel->activeSelf());
    b.nitro->Nitro_begin();
    // The samples sit on both sides of each switch. The boost stops at 3 - 0.5 = 2.5 s, between
    // 2.4 and 2.6. The recharge runs from 3 to 7 s, so the button returns at 6.5 s, between 6.4
    // and 6.6.
    struct Moment
    {
        float at; // seconds since the press
        float power, limit;
        bool effects, button, panel;
    };
    // the boost acts while more than 0.5 s is left; once it has run out the bar refills over the
    // 4 s recharge and the button returns 0.5 s before it is full
    const Moment timeline[] = {
        {0.1f, 180.0f, 130.0f, true, false, true}, {2.4f, 180.0f, 130.0f, true, false, true},
        {2.6f, 60.0f, 100.0f, false, false, true}, {3.2f, 60.0f, 100.0f, false, false, true},
        {6.4f, 60.0f, 100.0f, false, false, true}, {6.6f, 60.0f, 100.0f, false, true, false},
        {8.0f, 60.0f, 100.0f, false, true, false},
    };
    float now = 0.0f;
    for (const Moment& m : timeline)
    {
        // Moments are counted from the press, so the clock advances by the difference: 0.2 s from
        // 2.4 to 2.6. The rows must stay in rising order.
        b.app->seconds(m.at - now);
        now = m.at;
        EXPECT_FLOAT_EQ(b.car->enginePower, m.power) << "at " << m.at << " s";
        EXPECT_FLOAT_EQ(b.car->maxForwardSpeed, m.limit) << "at " << m.at << " s";
        EXPECT_EQ(b.fx1->activeSelf(), m.effects) << "at " << m.at << " s";
        EXPECT_EQ(b.fx2->activeSelf(), m.effects) << "at " << m.at << " s";
        EXPECT_EQ(b.button->activeSelf(), m.button) << "at " << m.at << " s";
        EXPECT_EQ(b.panel->activeSelf(), m.panel) << "at " << m.at << " s";
        // The bar is drawn by its x scale, which has to stay a fraction from 0 to 1 while it
        // drains, refills and rests.
        const float bar = b.line->transform().localScale().x;
        EXPECT_GE(bar, 0.0f);
        EXPECT_LE(bar, 1.0f);
    }

    // a second boost starts from the car's own settings again
    b.nitro->Nitro_begin();
    // Had the first boost left its tripled power behind, this one would give 540 instead of 180.
    b.app->frames(2);
    EXPECT_FLOAT_EQ(b.car->enginePower, 180.0f);
}

TEST(Nitro, ThePressDuringABoostOrItsRechargeChangesNothing)
{
    Nitro::nitro_unlocked = false;
    NitroBench b(true);
    b.nitro->Nitro_begin();
    b.app->frames(3);
    b.nitro->Nitro_begin(); // a key or a script while the button is hidden
    b.app->frames(3);
    EXPECT_FLOAT_EQ(b.car->enginePower, 180.0f) << "never tripled twice";
    // With the six frames already run, this is about 3.1 s after the press: the boost is over and
    // the 4 s recharge has just begun.
    b.app->seconds(3.0f);
    EXPECT_FLOAT_EQ(b.car->enginePower, 60.0f);
    b.nitro->Nitro_begin(); // recharging
    // No frame runs after the call, so this shows that the call itself leaves the power alone.
    EXPECT_FLOAT_EQ(b.car->enginePower, 60.0f);
}

TEST(Nitro, TheButtonWaitsForTheSavedKeyOrTheSharedFlag)
{
    Nitro::nitro_unlocked = true; // a flag left over from an earlier game counts for nothing
    NitroBench b(false);
    EXPECT_FALSE(Nitro::nitro_unlocked) << "the start reads the saved key";
    // A whole second shows that the button stays hidden, not just that it starts hidden.
    b.app->seconds(1.0f);
    EXPECT_FALSE(b.button->activeSelf());
    EXPECT_FALSE(b.panel->activeSelf());
    b.nitro->Nitro_begin();
    b.app->frames(2);
    EXPECT_FLOAT_EQ(b.car->enginePower, 60.0f) << "locked: no boost";

    // The saved key is still missing here, so the flag alone must be enough to bring the button up
    // while the game runs.
    Nitro::nitro_unlocked = true; // the last secret pack
    b.app->frames(1);
    EXPECT_TRUE(b.button->activeSelf()) << "shown from the next frame";
    EXPECT_FALSE(b.panel->activeSelf());
}

// ---- the exhaust smoke --------------------------------------------------------------------------

TEST(ExhaustSmoke, ShowsWithinAFewTenthsOfGettingInAndHidesAsSoonAfterGettingOut)
{
    GameObject* smoke = nullptr;
    testing_support::TestApp app(
        [&](engine::Scene& s)
        {
            GameObject* car = s.createObject("car");
            smoke = s.createObject("normalExhaustGas1", &car->transform());
            // The smoke starts hidden, so the first wait below measures a real change. The
            // component sits on the car and keeps running while the smoke object is off.
            smoke->setActive(false);
            car->addComponent<Exhaust_Gas_control>()->normalExhaustGas1 = smoke;
        },
        "exhaust");
    GameControl::driving = false;
    // the request may come at any moment of the 0.3 s period
    for (int offset : {0, 5, 11, 17})
    {
        // The app is not restarted between rounds, so these frames add to those already run and
        // shift the request within the 18-frame period.
        app.frames(offset);
        GameControl::driving = true;
        int frames = 0;
        // The cap of 60 ends the wait if the smoke never appears; the count then fails the check
        // below instead of hanging the test.
        while (!smoke->activeSelf() && frames < 60)
            app.frames(1), ++frames;
        // 0.3 s is 18 frames, and one more is allowed for the frame in which the change is
        // noticed.
        EXPECT_LE(frames, 19) << "shown within 0.3 s (18 frames) of getting in, offset " << offset;
        GameControl::driving = false;
        frames = 0;
        while (smoke->activeSelf() && frames < 60)
            app.frames(1), ++frames;
        EXPECT_LE(frames, 19) << "hidden within 0.3 s of getting out, offset " << offset;
    }
}

// ---- the no-exit zones --------------------------------------------------------------------------

GameObject* Body(engine::Scene& s, const std::string& name, const Vector3& at)
{
    // Builds a car-sized body that stays where a test puts it: gravity is off, and a sleep
    // threshold of 0 keeps it awake while it stands still. It sets no layer, which the town test
    // below relies on.
    GameObject* o = s.createObject(name);
    o->transform().setPosition(at);
    auto* rb = o->addComponent<physics::Rigidbody>();
    rb->setUseGravity(false);
    rb->setSleepThreshold(0.0f);
    o->addComponent<physics::BoxCollider>()->setSize({1.8f, 1.2f, 4.0f});
    return o;
}

TEST(NoExitZone, TheLastToComeOrGoDecidesForEveryZone)
{
    GameObject *a = nullptr, *b = nullptr;
    testing_support::TestApp app(
        [&](engine::Scene& s)
        {
            // Each zone is 20 wide, so they cover x from -10 to 10 and from 90 to 110 and cannot
            // share a visitor.
            for (float x : {0.0f, 100.0f})
            {
                GameObject* zone = s.createObject("zone");
                zone->transform().setPosition({x, 0, 0});
                auto* box = zone->addComponent<physics::BoxCollider>();
                box->setSize({20, 6, 20});
                box->setTrigger(true);
                zone->addComponent<Car_noexit_collider_controll>();
            }
            // Both bodies wait far outside the zones, which end at z = 10, and 20 apart so that
            // they do not touch.
            a = Body(s, "car", {0, 0, 500});
            b = Body(s, "traffic", {0, 0, 520});
        },
        "noexit");
    // Set to false after the app is built, so the true below must come from the zones' own start.
    Car_noexit_collider_controll::outcat_possible = false;
    app.frames(2);
    EXPECT_TRUE(Car_noexit_collider_controll::outcat_possible) << "allowed at the start";

    a->transform().setPosition({0, 0, 0});
    app.frames(3);
    EXPECT_FALSE(Car_noexit_collider_controll::outcat_possible);
    // Two units to the side leaves a gap of 0.2 between the 1.8-wide boxes, so both bodies stand
    // in the zone without pushing each other.
    b->transform().setPosition({2, 0, 3});
    app.frames(3);
    EXPECT_FALSE(Car_noexit_collider_controll::outcat_possible);
    // The first body is still inside. The zone keeps no count of its visitors: the latest entry or
    // exit sets the flag.
    b->transform().setPosition({0, 0, 520});
    app.frames(3);
    EXPECT_TRUE(Car_noexit_collider_controll::outcat_possible) << "one left: allowed though the other is in";

    b->transform().setPosition({100, 0, 0}); // into the other zone
    app.frames(3);
    EXPECT_FALSE(Car_noexit_collider_controll::outcat_possible) << "one flag for all the zones";
}

TEST(NoExitZone, InTheTownOnlyThePlayersCarReachesTheZones)
{
    testing_support::WiredTown town("noexit_town");
    town.frames(2);
    engine::Scene& s = town.scene();
    GameObject* car = s.find(templates::kPlayerCarName);
    GameObject* tracks = s.findAny("Noexit_tracks");
    ASSERT_NE(car, nullptr);
    ASSERT_NE(tracks, nullptr);
    ASSERT_NE(tracks->getComponent<Car_noexit_collider_controll>(), nullptr);
    // These two zones are checked for presence only; the rails stand for them in the steps below.
    for (const char* zone : {"Noexit_railway_bridge", "Noexit_sea_shallows"})
        ASSERT_NE(s.findAny(zone), nullptr) << zone;
    // The layer is what lets the zones tell this car from other bodies, so changing it would stop
    // them from noticing the player.
    EXPECT_EQ(car->layer(), town::kPlayerCarLayer);
    // The flag must be true before the stranger arrives, or the next check would prove nothing.
    ASSERT_TRUE(Car_noexit_collider_controll::outcat_possible);

    // a train's or a passer-by's body on the rails changes nothing
    GameObject* stranger = Body(s, "stranger", tracks->transform().position());
    town.frames(4);
    EXPECT_TRUE(Car_noexit_collider_controll::outcat_possible) << "something else on the rails";
    // The stranger is taken away first, so that the car's arrival alone explains the change that
    // follows.
    s.destroy(stranger);

    car->transform().setPosition(tracks->transform().position() + Vector3(0, -1.0f, 0));
    town.frames(4);
    EXPECT_FALSE(Car_noexit_collider_controll::outcat_possible) << "the player's car on the rails";
    car->transform().setPosition({780.1f, 20.3f, 810.6f}); // back to its parking place
    town.frames(4);
    EXPECT_TRUE(Car_noexit_collider_controll::outcat_possible);
}

TEST(NitroInTown, TheButtonAndBarShowOnlyInTheCarOnceUnlocked)
{
    Nitro::nitro_unlocked = false;
    testing_support::WiredTown town("nitro_town");
    town.frames(2);
    engine::Scene& s = town.scene();
    GameObject* button = s.findAny("Nitro_begin");
    GameObject* group = s.findAny("Nitro_group");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(group, nullptr);
    auto* nitro = s.find(templates::kPlayerCarName)->getComponent<Nitro>();
    ASSERT_NE(nitro, nullptr);
    // The boost acts while more than 0.5 s is left, so a time of 0.5 s or less would give no boost
    // at all.
    EXPECT_GT(nitro->nitro_maxtimer, 0.5f);
    EXPECT_GT(nitro->nitro_reload_maxtimer, nitro->nitro_maxtimer) << "worth waiting for";

    // Set once the town has run, because Nitro's start overwrites the flag from the saved key.
    Nitro::nitro_unlocked = true;
    GameControl::driving = false;
    town.frames(2);
    // The whole parent chain counts here: a button that is on under a hidden parent is still not
    // visible.
    EXPECT_FALSE(button->activeInHierarchy()) << "on foot";
    GameControl::driving = true;
    town.frames(2);
    EXPECT_TRUE(button->activeInHierarchy()) << "in the car";
    // The driving value is static, so it is put back for whichever test runs next.
    GameControl::driving = false;
}

} // namespace
