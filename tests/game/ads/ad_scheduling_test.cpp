// When the town shows interstitials: the town-load ad, the cool-down after a load, the
// driving-time countdown, the memory floor and the primary network's fallback.
#include "AdsTown.h"

#include "platform/engine/Device.h"
#include "platform/engine/Prefs.h"
#include "platform/kit/CarCamera.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "state/SavedKeys.h"
#include "state/Shared.h"

#include <cmath>
#include <set>

namespace
{
using ads_test::AdsTown;

TEST(AdScheduling, RequestsAfterTheTownLoadsWaitForTheCoolDownAndStayApart)
{
    AdsTown town("ads-cooldown");
    ASSERT_TRUE(town.ads);
    ASSERT_TRUE(town.CloseTownLoadAd()) << "the first interstitial shows at once, without the cool-down";
    // the player leaves the garage every half second of game time
    std::vector<float> shownAt;
    while (shownAt.size() < 2 && engine::Time::time() < 60.0f)
    {
        rotator_reclam::reclam_on_hard = true;
        town.seconds(0.5f);
        if (town.adUp())
        {
            shownAt.push_back(engine::Time::time());
            ASSERT_TRUE(town.CloseAd());
        }
    }
    ASSERT_EQ(shownAt.size(), 2u);
    EXPECT_GE(shownAt[0], 16.5f) << "nothing in the first 16.5 s of the visit";
    EXPECT_LE(shownAt[0], 17.6f);
    EXPECT_GE(shownAt[1] - shownAt[0], 15.5f);
}

struct CountdownCase
{
    const char* name;
    float language; // < 0: no saved language
    const char* words;
};

class DrivingTimeAd : public testing::TestWithParam<CountdownCase>
{
};

TEST_P(DrivingTimeAd, ThirtySecondsOfDrivingCountDownToARegionalAd)
{
    const CountdownCase& c = GetParam();
    AdsTown town("ads-driving",
                 [&c]
                 {
                     if (c.language >= 0) engine::PlayerPrefs::SetFloat(keys::language, c.language);
                 });
    ASSERT_TRUE(town.CloseTownLoadAd());
    town.ads->global_timer = 0.0f; // past the start's cool-down
    engine::GameObject* car = town.ads->car_camera->target();
    auto* body = car->getComponent<physics::Rigidbody>();
    ASSERT_TRUE(body);
    const engine::Vector3 heading = car->transform().forward();
    // the car rolls on at about 8 km/h while the player sits in it
    auto drive = [&](float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
        {
            body->setVelocity(heading * 2.2f);
            town.frames(1);
        }
    };
    shared::GameControl::driving = true;
    drive(20.0f);
    // parked for a while: the countdown to the ad stands still
    shared::GameControl::driving = false;
    const float left = town.ads->driving_time_to_ads;
    EXPECT_NEAR(left, 10.0f, 0.3f);
    town.seconds(8.0f);
    EXPECT_FLOAT_EQ(town.ads->driving_time_to_ads, left);
    shared::GameControl::driving = true;
    drive(left - 0.2f);
    EXPECT_FALSE(town.ads->TextTimeOutAd->activeSelf());
    drive(0.4f);
    ASSERT_TRUE(town.ads->TextTimeOutAd->activeSelf());
    EXPECT_EQ(town.ads->text_timeout_ads->text, std::string("5") + c.words);
    // a whole number of seconds from 55 to 99, less the driving since the countdown began
    const float next = town.ads->driving_time_to_ads;
    EXPECT_GE(std::ceil(next), 55.0f);
    EXPECT_LE(std::ceil(next), 99.0f);
    EXPECT_LT(std::ceil(next) - next, 0.4f);
    drive(4.5f);
    EXPECT_FALSE(town.adUp());
    drive(0.6f);
    EXPECT_TRUE(town.adUp()) << "the regional interstitial five seconds after the countdown began";
    EXPECT_FALSE(town.ads->TextTimeOutAd->activeSelf());
    ASSERT_TRUE(town.CloseAd());
    shared::GameControl::driving = false;
}

INSTANTIATE_TEST_SUITE_P(Languages, DrivingTimeAd,
                         testing::Values(CountdownCase{"English", 0.0f, " sec. before advertising is show"},
                                         CountdownCase{"Russian", 1.0f, " сек. до показа рекламы"},
                                         CountdownCase{"NoLanguageSaved", -1.0f,
                                                       " sec. before advertising is show"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MemoryCase
{
    const char* name;
    int megabytes;
    bool ads;
};

class MemoryFloor : public testing::TestWithParam<MemoryCase>
{
};

TEST_P(MemoryFloor, SmallDevicesGetNoCarOrGarageAds)
{
    const MemoryCase& c = GetParam();
    {
        // the application's start sets the device memory from its options: the test's goes after it
        AdsTown town("ads-memory", [&c] { engine::Device::SetMemoryOverride(c.megabytes); });
        ASSERT_TRUE(town.CloseTownLoadAd()) << "the town-load ad ignores the memory";
        town.seconds(0.5f); // the next interstitial loads
        town.ads->global_timer = 0.0f;
        rotator_reclam::reclam_on_hard = true; // leaving the garage always asks for an ad
        town.frames(3);
        EXPECT_EQ(town.adUp(), c.ads);
        if (town.adUp()) EXPECT_TRUE(town.CloseAd());
    }
    engine::Device::SetMemoryOverride(0);
}

INSTANTIATE_TEST_SUITE_P(Devices, MemoryFloor,
                         testing::Values(MemoryCase{"TwoThousandMegabytes", 2000, false},
                                         MemoryCase{"OneMore", 2001, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdScheduling, GettingIntoTheCarDrawsOneToThreeAndTwoAsksForAnAd)
{
    AdsTown town("ads-get-in");
    ASSERT_TRUE(town.CloseTownLoadAd());
    std::set<int> draws;
    int asked = 0;
    for (int i = 0; i < 40; ++i)
    {
        town.ads->global_timer = 100.0f; // held off: only the draws are looked at
        town.rotator()->Reclam_Get_in_car();
        town.frames(1);
        EXPECT_FALSE(town.rotator()->reclam_on_car) << "consumed on the next frame";
        const int d = town.rotator()->random_easy_reclam;
        draws.insert(d);
        asked += d == 2;
    }
    EXPECT_EQ(draws, (std::set<int>{1, 2, 3}));
    int logged = 0;
    for (const std::string& l : engine::Debug::Lines())
        logged += l == "ads_get_in_car";
    EXPECT_EQ(logged, asked);
    EXPECT_TRUE(engine::Debug::Contains("ADS Random get in car2"));
}

TEST(AdScheduling, AfterThePrimaryNetworkFailsAGarageActionShowsARegionalAd)
{
    AdsTown town("ads-primary-failed");
    town.ads->androidGameID = ""; // the primary network refuses to start
    ASSERT_TRUE(town.CloseTownLoadAd());
    town.seconds(0.5f);
    ASSERT_TRUE(town.ads->brivo_failed);
    EXPECT_TRUE(engine::Debug::Contains("Primary ads: initialization failed: INVALID_ARGUMENT"));
    for (int tries = 0; tries < 200; ++tries)
    {
        town.ads->global_timer = 0.0f;
        rotator_reclam::reclam_on_easy = true;
        const size_t before = town.requests();
        town.frames(2);
        const int draw = town.rotator()->random_easy_reclam;
        if (draw <= 70) // below 30 a regional ad too; in between none
        {
            if (town.adUp()) ASSERT_TRUE(town.CloseAd());
            town.seconds(0.5f);
            continue;
        }
        ASSERT_TRUE(town.adUp()) << "draw " << draw;
        EXPECT_GT(town.requests(), before) << "the regional network's shown ad asks for the next";
        ASSERT_TRUE(town.CloseAd());
        return;
    }
    FAIL() << "no draw above 70 in 200 garage actions";
}

} // namespace
