// The regional network's two controllers in the town: the ad unit by region, the requests after
// each display, the connection checker after a failed load, and the rewarded video's payout
// with its caption on the task board.
#include "AdsTown.h"

#include "garage/Garage_controller.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/Text.h"
#include "state/SavedKeys.h"
#include "state/Shared.h"

#include <algorithm>

namespace
{
using ads_test::AdsTown;

// One row per region for the parameterized suite. The name becomes the suffix of the gtest name,
// so it must be unique and hold only letters, digits or underscores.
struct RegionCase
{
    const char* name;
    bool homeRegion; // "ads_ru_region" saved by the start menu's country detection
    const char* unit;
};

// Builds the setup step handed to AdsTown. The case is captured by copy, so the returned function
// does not depend on the caller's reference. Outside the home region the key is left unset rather
// than written as 0.
std::function<void()> Region(const RegionCase& c)
{
    return [c]
    {
        if (c.homeRegion) engine::PlayerPrefs::SetInt(keys::ads_ru_region, 1);
    };
}

// all_of is true for an empty range, so the check for at least one request keeps a run that asked
// for nothing from passing. The comparison is by content, std::string against C string.
bool AllFrom(const char* unit)
{
    const auto& r = adsdk::RegionalAds::Requests();
    return !r.empty() && std::all_of(r.begin(), r.end(), [unit](const std::string& u) { return u == unit; });
}

// Counts matching lines, not occurrences: each line adds 0 or 1, even if the text stands in it
// twice.
int LinesWith(const std::string& text)
{
    int n = 0;
    for (const std::string& l : engine::Debug::Lines())
        n += l.find(text) != std::string::npos;
    return n;
}

class RegionalInterstitials : public testing::TestWithParam<RegionCase>
{
};

// Follows the request count through one display: 1 at the start, 2 once the ad is shown, 3 after
// it is closed. The unit check comes after all three, so it covers them together.
TEST_P(RegionalInterstitials, TheTownLoadAdAndEveryRequestAfterItUseTheRegionsUnit)
{
    const RegionCase& c = GetParam();
    AdsTown town("ads-region", Region(c));
    ASSERT_TRUE(town.ads);
    town.frames(1);
    EXPECT_EQ(town.requests(), 1u);
    ASSERT_TRUE(town.Until([&] { return town.adUp(); }, 2.0f)) << "shown as soon as it loads";
    town.frames(2);
    EXPECT_EQ(town.requests(), 2u) << "its shown event asks for the next one";
    ASSERT_TRUE(town.CloseAd());
    EXPECT_EQ(town.requests(), 3u) << "and so does its dismissal";
    EXPECT_TRUE(AllFrom(c.unit));
    EXPECT_FALSE(town.ads->first_ads);
    EXPECT_TRUE(engine::Debug::Contains("HandleImpression event received with data: {"));
    // Called directly with no data to reach the null branch. The check before it looks for an
    // opening brace, so only an impression that carried data could satisfy that one.
    town.ya()->HandleImpression(nullptr);
    EXPECT_TRUE(engine::Debug::Contains("HandleImpression event received with data: null"));
}

TEST_P(RegionalInterstitials, OfflineAtTheStartTheCheckerProbesUntilTheNetworkReturns)
{
    const RegionCase& c = GetParam();
    AdsTown town("ads-offline", Region(c), /*online=*/false);
    // With a probe every 2 s, 7 s holds those at about 2, 4 and 6 s, which gives the three lines
    // counted below. The request count stays at 1 because a failed probe asks for no ad.
    town.seconds(7.0f);
    EXPECT_FALSE(town.adUp());
    EXPECT_FALSE(town.ads->first_ads) << "a visit whose first load failed gets no town-load ad";
    EXPECT_EQ(town.requests(), 1u);
    EXPECT_EQ(LinesWith("no internet connection"), 3) << "one probe every 2 s";
    EXPECT_TRUE(town.ya()->check_connection);

    town.network.Up();
    // The next probe is due about 1 s into this wait, and the half second left after a full 2 s
    // period leaves room for timing drift.
    town.seconds(2.5f);
    // The whole phrase is needed here: "internet connection" alone would also match the lines of
    // the failed probes.
    EXPECT_EQ(LinesWith("internet connection! => request mediation"), 1);
    EXPECT_EQ(town.requests(), 2u) << "one new request once the connection is back";
    EXPECT_TRUE(AllFrom(c.unit)) << "the retry asks the same unit";
    // Long enough for the late ad to load and, if anything were going to display it, to come up.
    town.seconds(5.0f);
    EXPECT_EQ(LinesWith("no internet connection"), 3) << "the probing has stopped";
    EXPECT_FALSE(town.ya()->check_connection);
    EXPECT_TRUE(town.ya()->interstitial);
    EXPECT_FALSE(town.adUp()) << "the late load is not shown as a town-load ad";
}

// Both tests run for both regions, four in all. The generator turns the C string into the
// std::string that gtest uses as the suffix.
INSTANTIATE_TEST_SUITE_P(Regions, RegionalInterstitials,
                         testing::Values(RegionCase{"Elsewhere", false, "house-interstitial-mediation"},
                                         RegionCase{"HomeRegion", true, "house-interstitial-home"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Calls the controller's two entry methods directly, garage first and then shop, and runs one
// frame so that their effects can be read. The scene must hold a Garage_controller, since the
// lookup is dereferenced unchecked.
Garage_controller* OpenTaskBoard(AdsTown& town)
{
    auto* g = town.app->scene().findAny("Garage_controller")->getComponent<Garage_controller>();
    g->button_garage_enter();
    g->button_shop_enter();
    town.frames(1);
    return g;
}

TEST(RewardedVideo, PaysFourHundredThenWaitsThirtySecondsCountingDown)
{
    AdsTown town("ads-rewarded", [] { engine::PlayerPrefs::SetInt(keys::moneys_save, 1000); });
    ASSERT_TRUE(town.CloseTownLoadAd());
    // Taken after the town-load ad is closed, so the interstitial's own requests are not counted
    // as the video's.
    const size_t before = town.requests();
    OpenTaskBoard(town);
    EXPECT_EQ(town.requests(), before + 1) << "opening the task board asks for the first video";
    ASSERT_TRUE(town.Until([&] { return town.ads->tovik_rewarded_video_ready; }, 2.0f));
    town.frames(1);
    EXPECT_EQ(town.ads->text_whatchvideo->text, "СМОТРЕТЬ");

    ASSERT_TRUE(town.Press("button_shop_clicksound"));
    town.frames(1);
    ASSERT_TRUE(town.adUp());
    // The baselines are read while the video is up, so the later checks measure only what the
    // video changes.
    const int wallet = shared::Garage_controller::moneys;
    const float coolDown = town.ads->global_timer;
    const size_t beforeReward = town.requests();
    town.seconds(9.6f);
    EXPECT_EQ(shared::Garage_controller::moneys, wallet) << "paid when the video ends, not before";
    // Brings the watched time to 10.2 s; the payout must fall between this point and the 9.6 s
    // already checked.
    town.seconds(0.6f);
    ASSERT_TRUE(town.CloseAd());
    EXPECT_EQ(shared::Garage_controller::moneys, wallet + 400);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::moneys_save, 0), wallet + 400) << "saved at once";
    EXPECT_TRUE(engine::Debug::Contains("+400 moneys"));
    // The net change over the whole video is 16 s, whatever the timer read before.
    EXPECT_NEAR(town.ads->global_timer, coolDown + 16.0f, 0.1f);
    EXPECT_EQ(town.requests(), beforeReward + 1) << "a new video is asked for at once";
    EXPECT_EQ(adsdk::RegionalAds::Requests().back(), "house-rewarded");
    EXPECT_EQ(town.ads->text_whatchvideo->text, "Wait: 30");

    // the caption counts down every whole second to 1, and the button does nothing meanwhile
    std::vector<std::string> captions{"Wait: 30"};
    while (town.ads->timer > 0.6f)
    {
        town.frames(1);
        // Only changes are stored, so a caption that stays up for 60 frames counts once and a
        // skipped second would show as a gap.
        if (captions.back() != town.ads->text_whatchvideo->text)
            captions.push_back(town.ads->text_whatchvideo->text);
        // At 60 frames a second the product is the number of frames left, so the button is tried
        // about every 2 s of the wait.
        if (static_cast<int>(town.ads->timer * 60) % 120 == 0)
            ASSERT_TRUE(town.Press("button_shop_clicksound"));
        ASSERT_FALSE(town.adUp()) << "no rewarded video within 29.5 s of a reward";
    }
    // The loop stops with about 0.6 s left, while the caption still reads "Wait: 1". This runs out
    // the rest, and the next frame lets the caption change.
    town.Until([&] { return town.ads->timer <= 0.0f; }, 1.0f);
    town.frames(1);
    captions.push_back(town.ads->text_whatchvideo->text);
    // Thirty waiting captions, from 30 at index 0 to 1 at index 29, plus the final offer.
    ASSERT_EQ(captions.size(), 31u);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(captions[static_cast<size_t>(i)], "Wait: " + std::to_string(30 - i));
    EXPECT_EQ(captions.back(), "СМОТРЕТЬ") << "the next video has loaded meanwhile";
    ASSERT_TRUE(town.Press("button_shop_clicksound"));
    town.frames(1);
    EXPECT_TRUE(town.adUp());
    ASSERT_TRUE(town.CloseAd()) << "closed at 5 s, unpaid";
    // Still one payout above the baseline: a second one would make it 800.
    EXPECT_EQ(shared::Garage_controller::moneys, wallet + 400);
}

TEST(RewardedVideo, WithoutANetworkTheOfferIsUnavailable)
{
    AdsTown town("ads-rewarded-offline", {}, /*online=*/false);
    OpenTaskBoard(town);
    town.seconds(1.0f);
    EXPECT_TRUE(engine::Debug::Contains("HandleAdFailedToLoad event received with message: "));
    EXPECT_EQ(town.ads->text_whatchvideo->text, "Недоступно");
    // The press itself succeeds, so the button stays clickable; the refusal shows only in the log
    // and in no ad coming up.
    ASSERT_TRUE(town.Press("button_shop_clicksound"));
    town.frames(1);
    EXPECT_FALSE(town.adUp());
    EXPECT_TRUE(engine::Debug::Contains("Rewarded Ad is not ready yet"));
}

} // namespace
