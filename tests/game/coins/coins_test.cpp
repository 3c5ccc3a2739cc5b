// Coins and gold parts: the roll at creation, visibility by the camera's distance, the pay-out
// and its save, the ring, and the spawn point's one-pickup-at-a-time respawn.
#include "CoinsFixture.h"

#include "world/money_ring_destroy.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/kit/TrafficDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <vector>

namespace coins_test
{
namespace
{

// Makes 1500 pickups from the template and sorts them by the roll each one carries. The bands are
// 1 to 20 for nothing, 21 to 97 for money and 98 for a gold part, so the expected shares are 20,
// 77 and 1 out of 98.
TEST(CoinRoll, EachRollMakesItsKindAndOneToTwentyLeavesNothing)
{
    Fixture f;
    std::set<int> seen;
    int nothing = 0, money = 0, gold = 0;
    std::vector<engine::Ref<GameObject>> empties;
    for (int i = 0; i < 1500; ++i)
    {
        // The pickup comes straight from the template, so it makes its own roll. The roll, the
        // kind and the destroyed mark are read with no frame in between, which means they must be
        // settled during creation.
        GameObject* o = f.scene().instantiate(pickups::MonetaTemplate(), {0, 0, 0}, {1, 0, 0, 0});
        const moneta& m = *o->getComponent<moneta>();
        // Casting to int and back catches fractions: 20.5 would become 20 and fail the comparison
        // below.
        const int roll = static_cast<int>(m.random_chance);
        ASSERT_EQ(static_cast<float>(roll), m.random_chance) << "a whole number";
        ASSERT_GE(roll, 1);
        ASSERT_LE(roll, 98);
        seen.insert(roll);
        // At the edges, 20 is still nothing, 21 and 97 are money, and 98 alone is a gold part.
        const Kind expected = roll <= 20 ? Kind::Nothing : roll == 98 ? Kind::GoldPart : Kind::Money;
        ASSERT_EQ(KindOf(m), expected) << "roll " << roll;
        ASSERT_EQ(o->destroyed(), roll <= 20) << "roll " << roll;
        ASSERT_FALSE(f.Shown(m)) << "invisible until its first distance check";
        (roll <= 20 ? nothing : roll == 98 ? gold : money)++;
        // Empty pickups have already destroyed themselves, so they are kept as references for the
        // check after the next frame. The others are destroyed by hand, so that 1500 live pickups
        // don't pile up in the scene.
        if (roll <= 20)
            empties.push_back(o);
        else
            f.scene().destroy(o);
    }
    EXPECT_EQ(seen.size(), 98u) << "every roll from 1 to 98 comes up";
    // The expected share is about 0.204, and over 1500 rolls its standard deviation is about
    // 0.010, so 0.04 leaves nearly four deviations of room.
    EXPECT_NEAR(nothing / 1500.0, 20.0 / 98.0, 0.04);
    EXPECT_NEAR(money / 1500.0, 77.0 / 98.0, 0.04);
    // About 15 gold parts are expected (1500 / 98), too few for a useful check of their share, so
    // one is enough.
    EXPECT_GT(gold, 0);
    f.frames(1);
    for (const auto& e : empties)
        EXPECT_FALSE(e) << "an empty pickup is gone by the next frame";
}

TEST(CoinRoll, AnEmptyRollLeavesThePointWithNoPickupAndItSchedulesANewOne)
{
    // points are made until one rolls nothing
    Fixture f;
    MoneySpawnPoint* p = nullptr;
    // About one roll in five is empty, so 200 points leave practically no chance of finding none.
    for (int i = 0; i < 200 && !p; ++i)
    {
        MoneySpawnPoint* q = f.Point({i * 5.0f, 0, 0});
        // In the frame of its creation an empty pickup is marked destroyed while the point's
        // reference to it still holds. After the next frame the reference reads as empty.
        if (q->this_money && q->this_money->destroyed()) p = q;
    }
    ASSERT_NE(p, nullptr);
    f.frames(1);
    EXPECT_FALSE(p->this_money);
    EXPECT_FALSE(p->new_spawn) << "nothing is pending before the point's first look";
    // The extra 0.1 s lets even the longest interval between looks, 10 s, run out.
    f.seconds(10.1f); // it looks every 6 to 10 s
    ASSERT_TRUE(p->new_spawn) << "the point noticed its pickup gone";
    EXPECT_GE(p->new_spawn_timer, 0.0f);
    // The earliest look comes at 6 s, so the timer can have run for 10.1 - 6 = 4.1 s at most; 4.2
    // rounds that up.
    EXPECT_LT(p->new_spawn_timer, 99.0f + 4.2f) << "it starts at 0..99 and has run at most 4 s since";
    EXPECT_FALSE(p->this_money);
}

// Visibility by distance from the camera, strictly below 100 m.
struct DistanceCase
{
    const char* name;
    // The pickup is taken to stand at the origin, so the length of this vector is the distance
    // being tested.
    Vector3 camera;
    bool shown;
};
// GoogleTest finds this overload through the parameter's namespace and prints the case name
// instead of the raw bytes of the struct.
void PrintTo(const DistanceCase& c, std::ostream* os)
{
    *os << c.name;
}

// It holds no shared set-up, because the test builds a new scene for the money and for the gold
// part within a single case.
class CoinDistance : public ::testing::TestWithParam<DistanceCase>
{
};

TEST_P(CoinDistance, ShownOnlyNearerThan100Metres)
{
    const DistanceCase& c = GetParam();
    for (Kind kind : {Kind::Money, Kind::GoldPart})
    {
        Fixture f;
        moneta* m = f.Pickup(kind);
        ASSERT_NE(m, nullptr);
        f.camera->transform().setPosition(c.camera);
        // Runs just past the first distance check, which comes one second after creation.
        f.seconds(1.1f);
        const bool gold = kind == Kind::GoldPart;
        // The roll picks one model and light pair and the distance switches that pair. A gold part
        // in range must show its own two objects and leave the money's two off.
        EXPECT_EQ(m->moneymodel->activeSelf(), c.shown && !gold);
        EXPECT_EQ(m->moneyLight->activeSelf(), c.shown && !gold);
        EXPECT_EQ(m->goldpartmodel->activeSelf(), c.shown && gold);
        EXPECT_EQ(m->goldpartLight->activeSelf(), c.shown && gold);
        EXPECT_EQ(m->myAnim->enabled(), c.shown) << "the spin runs only while shown";
    }
}

// The cases close in on the limit: 99.9 m is shown and 100 m is not. The fourth reaches exactly
// 100 from two axes, as the root of 3600 + 6400. The last argument makes the case name the test's
// suffix, which must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Coins, CoinDistance,
    ::testing::Values(DistanceCase{"AtTheCamera", {0, 0, 0}, true},
                      DistanceCase{"JustInside", {99.9f, 0, 0}, true},
                      DistanceCase{"Exactly100", {100, 0, 0}, false},
                      DistanceCase{"Exactly100InThreeD", {60, 0, 80}, false}, // 3-4-5: height counts too
                      DistanceCase{"FarAway", {0, 0, 400}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Timeline: hidden at 0.9 s, shown at 1.1 s after the first check, camera moved away, still shown
// at 1.6 s, hidden at 2.2 s after the second check.
TEST(CoinDistance, ChecksOnceASecondAndFollowsTheCamera)
{
    Fixture f;
    moneta* m = f.Pickup(Kind::Money);
    ASSERT_NE(m, nullptr);
    f.seconds(0.9f);
    EXPECT_FALSE(f.Shown(*m)) << "the first check is a second after creation";
    f.seconds(0.2f);
    EXPECT_TRUE(f.Shown(*m));
    f.camera->transform().setPosition({0, 0, 150});
    f.seconds(0.5f);
    EXPECT_TRUE(f.Shown(*m)) << "nothing changes between checks";
    f.seconds(0.6f);
    EXPECT_FALSE(f.Shown(*m));
}

TEST(CoinDistance, ALostCameraIsFoundAgainByName)
{
    Fixture f;
    moneta* m = f.Pickup(Kind::Money);
    f.seconds(1.1f);
    ASSERT_TRUE(f.Shown(*m));
    // With its camera gone the pickup keeps its last state, so it stays shown rather than being
    // hidden as out of range.
    f.scene().destroy(f.camera);
    f.seconds(1.0f);
    EXPECT_TRUE(f.Shown(*m)) << "with no camera nothing is measured";
    // The new object has the right name and a position but gets no camera component, so the search
    // can rely on the name alone. It stands 300 m off, so finding it must hide the pickup.
    GameObject* cam = f.scene().createObject("Main Camera");
    cam->transform().setPosition({0, 0, 300});
    f.seconds(1.0f);
    EXPECT_FALSE(f.Shown(*m));
    EXPECT_EQ(m->cam.get(), cam);
}

TEST(CoinGarage, AnOpenGarageScreenFreezesWhatPickupsShow)
{
    Fixture f;
    moneta* nearOne = f.Pickup(Kind::Money, {0, 0, 0});
    // The two pickups stand 200 m apart, so moving the camera from one to the other swaps which is
    // in range.
    moneta* farOne = f.Pickup(Kind::Money, {0, 0, 200});
    f.seconds(1.1f);
    ASSERT_TRUE(f.Shown(*nearOne));
    ASSERT_FALSE(f.Shown(*farOne));

    f.garage->garage_active = true;
    f.camera->transform().setPosition({0, 0, 200}); // now the far one is near and the near one far
    // Three seconds would hold several of the once-a-second checks, so an unchanged picture means
    // they had no effect while the garage was open.
    f.seconds(3.0f);
    EXPECT_TRUE(f.Shown(*nearOne));
    EXPECT_TRUE(nearOne->myAnim->enabled());
    EXPECT_FALSE(f.Shown(*farOne));

    f.garage->garage_active = false;
    // Slightly more than one check interval, so a check falls inside it wherever the pickups are
    // in their count.
    f.seconds(1.05f);
    EXPECT_FALSE(f.Shown(*nearOne));
    EXPECT_TRUE(f.Shown(*farOne));
}

// Collects 400 coins one after another and measures each pay-out as the change in the shared
// total. With 35 possible amounts, each is expected about 11 times, enough for both ends of the
// range to turn up.
TEST(CoinPickUp, CoinsPayThirtyToSixtyFourAndTheSaveHoldsEachNewTotal)
{
    Fixture f;
    GameObject* walker = f.Visitor("Player");
    std::set<int> amounts;
    for (int i = 0; i < 400; ++i)
    {
        // Lays the coins on a 20 by 20 grid with 6 m between neighbours: coin 27 lies at x = 42, z
        // = 6.
        const Vector3 at{static_cast<float>(i % 20) * 6.0f, 0, static_cast<float>(i / 20) * 6.0f};
        moneta* m = f.Pickup(Kind::Money, at);
        ASSERT_NE(m, nullptr);
        // A tracked reference is needed because m points into an object that is gone after the
        // pick-up.
        engine::Ref<GameObject> coin(&m->gameObject());
        const int before = Garage_controller::moneys;
        f.StepInto(walker, at);
        ASSERT_FALSE(coin) << "collected and gone";
        const int paid = Garage_controller::moneys - before;
        ASSERT_GE(paid, 30);
        ASSERT_LE(paid, 64);
        amounts.insert(paid);
        // The fallback of -1 can't equal a real total, so a missing save fails here too.
        ASSERT_EQ(PlayerPrefs::GetInt(keys::moneys_save, -1), Garage_controller::moneys)
            << "saved at once, pick-up " << i;
        EXPECT_EQ(Garage_controller::gold_parts, 0);
        f.StepAway(walker);
    }
    EXPECT_EQ(amounts.count(30), 1u) << "the lowest pay comes up";
    EXPECT_EQ(amounts.count(64), 1u) << "the highest pay comes up";
    // 64 - 30 + 1 = 35, so no whole amount in the range is left out.
    EXPECT_EQ(amounts.size(), 35u);
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::goldparts_save));
}

TEST(CoinPickUp, AGoldPartAddsOneAndNoMoney)
{
    Fixture f;
    Garage_controller::moneys = 500;
    Garage_controller::gold_parts = 2;
    // The save is filled beforehand, so that the last check shows the money key keeping its old
    // value, not merely being absent.
    PlayerPrefs::SetInt(keys::moneys_save, 500);
    moneta* m = f.Pickup(Kind::GoldPart, {3, 0, 0});
    ASSERT_NE(m, nullptr);
    // The car enters with two colliders, so a total of 3 also shows that the second one adds
    // nothing.
    f.StepInto(f.Visitor("Vehicle", 2), {3, 0, 0});
    EXPECT_EQ(Garage_controller::gold_parts, 3);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::goldparts_save, -1), 3);
    EXPECT_EQ(Garage_controller::moneys, 500);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::moneys_save, -1), 500);
}

// Who may collect: the player on foot and the player's car; traffic and everyone else pass through.
struct TagCase
{
    const char* tag;
    // Two boxes make one body touch the trigger twice, which must still count as one pick-up.
    int boxes;
    bool collects;
    bool traffic = false; // the car carries a traffic driver
};
void PrintTo(const TagCase& c, std::ostream* os)
{
    *os << c.tag << " with " << c.boxes << (c.traffic ? " boxes, a traffic car" : " boxes");
}

class CoinCollector : public ::testing::TestWithParam<TagCase>
{
};

TEST_P(CoinCollector, OnlyThePlayerAndThePlayersCarCollect)
{
    const TagCase& c = GetParam();
    Fixture f;
    moneta* m = f.Pickup(Kind::Money, {2, 0, 2});
    ASSERT_NE(m, nullptr);
    engine::Ref<GameObject> coin(&m->gameObject());
    GameObject* visitor = f.Visitor(c.tag, c.boxes);
    // The driver is switched off so that it can't move the car. Its presence on the object must be
    // enough to turn the pickup away, despite the Vehicle tag.
    if (c.traffic) visitor->addComponent<kit::TrafficDriver>()->setEnabled(false);
    f.StepInto(visitor, {2, 0, 2});
    EXPECT_EQ(!coin, c.collects);
    std::vector<money_ring_destroy*> rings = f.scene().findObjectsOfType<money_ring_destroy>();
    EXPECT_EQ(rings.size(), c.collects ? 1u : 0u) << "one ring for one pick-up";
    if (c.collects)
    {
        EXPECT_GE(Garage_controller::moneys, 30);
        EXPECT_LE(Garage_controller::moneys, 64);
    }
    else
        EXPECT_EQ(Garage_controller::moneys, 0);
}

INSTANTIATE_TEST_SUITE_P(Coins, CoinCollector,
                         ::testing::Values(TagCase{"Player", 1, true}, TagCase{"Vehicle", 1, true},
                                           TagCase{"Vehicle", 2, true}, TagCase{"Human", 1, false},
                                           TagCase{"Untagged", 2, false}, TagCase{"Vehicle", 2, false, true}),
                         [](const auto& info)
                         {
                             // The traffic car and the player's car share the tag Vehicle and two
                             // boxes, so the traffic flag has to enter the name: Traffic_2 beside
                             // Vehicle_2. Test names must not repeat.
                             return std::string(info.param.traffic ? "Traffic" : info.param.tag) + "_" +
                                    std::to_string(info.param.boxes);
                         });

TEST(CoinPickUp, ThePlayerAndTheCarReachingACoinInOneStepCollectItOnce)
{
    Fixture f;
    moneta* m = f.Pickup(Kind::Money, {2, 0, 2});
    ASSERT_NE(m, nullptr);
    GameObject* walker = f.Visitor("Player", 1, {0, 0, 500});
    GameObject* car = f.Visitor("Vehicle", 2, {10, 0, 500});
    // Both bodies are moved before a frame runs, half a metre to either side of the coin, so they
    // reach it in the same step.
    walker->transform().setPosition({2, 0, 2.5f});
    car->transform().setPosition({2, 0, 1.5f});
    f.frames(3);
    EXPECT_GE(Garage_controller::moneys, 30);
    EXPECT_LE(Garage_controller::moneys, 64) << "paid once";
    // The money alone can't settle it, since two low pay-outs of 30 also give 60, inside the range
    // for one. The number of rings can.
    EXPECT_EQ(f.scene().findObjectsOfType<money_ring_destroy>().size(), 1u) << "one ring";
}

TEST(CoinPickUp, AHiddenPickupIsCollectedToo)
{
    Fixture f;
    // The camera is far out of range, so the model stays hidden while the trigger must go on
    // working.
    f.camera->transform().setPosition({0, 0, 1000});
    moneta* m = f.Pickup(Kind::Money, {0, 0, 0});
    f.seconds(1.1f);
    ASSERT_FALSE(f.Shown(*m));
    f.StepInto(f.Visitor("Player"), {0, 0, 0});
    EXPECT_GE(Garage_controller::moneys, 30);
}

TEST(CoinRing, RingsWithTheCoinSoundWhereThePickupWasAndGoesASecondLater)
{
    Fixture f;
    moneta* m = f.Pickup(Kind::Money, {4, 1, 4});
    ASSERT_NE(m, nullptr);
    f.StepInto(f.Visitor("Player"), {4, 1, 4});
    auto rings = f.scene().findObjectsOfType<money_ring_destroy>();
    ASSERT_EQ(rings.size(), 1u);
    // Tracks the ring object through its end; 0.9 s and then 1.1 s close in on its one second of
    // life.
    engine::Ref<GameObject> ring(&rings[0]->gameObject());
    EXPECT_LT(engine::Distance(ring->transform().position(), {4, 1, 4}), 1e-4f);
    auto* source = ring->getComponent<audio::AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->clip());
    EXPECT_EQ(source->clip()->name(), "coin_ring");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(ring->transform().find("Sparks")) << "sparks fly";
    f.seconds(0.9f);
    EXPECT_TRUE(ring);
    f.seconds(0.2f);
    EXPECT_FALSE(ring) << "Destroystart a second after the ring";
}

TEST(CoinSpawnPoint, APointKeepsItsPickupAndNeverMakesASecond)
{
    Fixture f;
    MoneySpawnPoint* p = nullptr;
    for (int i = 0; i < 50 && !p; ++i)
    {
        MoneySpawnPoint* q = f.Point({i * 5.0f, 0, 0});
        // Takes the first point whose pickup survived its roll, because a point with an empty roll
        // would schedule a new one.
        if (q->this_money && !q->this_money->destroyed()) p = q;
    }
    ASSERT_NE(p, nullptr);
    engine::Ref<GameObject> first = p->this_money;
    EXPECT_EQ(first->transform().position(), p->transform().position());
    // With at most 10 s between looks, a minute holds about six of them, and none may start a
    // respawn.
    f.seconds(60.0f);
    EXPECT_TRUE(first);
    EXPECT_TRUE(p->this_money == first.get());
    EXPECT_FALSE(p->new_spawn) << "a point holding its pickup schedules nothing";
    // The pickup is a child of its point, so a second one would show up in this count.
    EXPECT_EQ(p->transform().childCount(), 1);
}

TEST(CoinSpawnPoint, AfterAPickUpItNoticesWithinTenSecondsAndRespawnsTwentyOneToOneTwentySecondsLater)
{
    Fixture f;
    GameObject* walker = f.Visitor("Player");
    std::vector<float> delays;
    // several points and several pick-ups each, so that the waits spread over their range
    for (int round = 0; round < 6; ++round)
    {
        MoneySpawnPoint* p = f.Point({round * 10.0f, 0, 40});
        // wait until the point holds a pickup of some kind
        for (int s = 0; s < 300 && !(p->this_money && !p->this_money->destroyed()); ++s)
            f.seconds(1.0f);
        ASSERT_TRUE(p->this_money);
        const bool money = KindOf(*p->this_money->getComponent<moneta>()) != Kind::Nothing;
        ASSERT_TRUE(money);
        f.StepInto(walker, p->transform().position());
        f.StepAway(walker);
        ASSERT_FALSE(p->this_money);
        const double gone = engine::Time::timeAsDouble();
        // -1 stands for not seen yet, and the checks after the loop fail if either moment is
        // missing.
        double noticed = -1.0, back = -1.0;
        int mostHeld = 0;
        // At 60 frames a second this is 140 s, beyond the longest possible run of 10 + 120 = 130
        // s.
        for (int frame = 0; frame < 60 * 140 && back < 0.0; ++frame)
        {
            f.frames(1);
            mostHeld = std::max(mostHeld, p->transform().childCount());
            // The pending flag marks both moments: it rises when the point notices the loss and
            // falls when it spawns. Watching the pickup itself would miss a respawn that rolls
            // nothing.
            if (noticed < 0.0 && p->new_spawn) noticed = engine::Time::timeAsDouble();
            // the point spawned (the new pickup may have rolled nothing and be gone already)
            if (noticed > 0.0 && !p->new_spawn) back = engine::Time::timeAsDouble();
        }
        ASSERT_GT(noticed, 0.0);
        ASSERT_GT(back, 0.0);
        EXPECT_LE(noticed - gone, 10.1) << "the point looks every 6 to 10 s";
        // The 0.05 s on both bounds allows for moments being seen only at the end of a frame.
        EXPECT_GE(back - noticed, 21.0 - 0.05);
        EXPECT_LE(back - noticed, 120.0 + 0.05);
        EXPECT_LE(mostHeld, 1) << "never two pickups";
        EXPECT_FALSE(p->new_spawn);
        delays.push_back(static_cast<float>(back - noticed));
    }
    // A fixed wait would give a spread of about zero, while six separate draws from a range of 99
    // s are very unlikely to fall within 5 s.
    EXPECT_GT(*std::max_element(delays.begin(), delays.end()) -
                  *std::min_element(delays.begin(), delays.end()),
              5.0f)
        << "each respawn draws its own wait";
}

} // namespace
} // namespace coins_test
