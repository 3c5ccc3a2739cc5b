// The two house ad networks: answers come later on the main thread, loads fail without a network,
// an ad on screen pauses the game and its sound and can always be closed, a rewarded video pays
// only when watched to its end.
#include "platform/adsdk/Connectivity.h"
#include "platform/adsdk/PrimaryAds.h"
#include "platform/adsdk/RegionalAds.h"
#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace
{
using testing_support::TestApp;

// A local listening socket: a probe aimed at it finds the device online. Closing it leaves the
// port refusing connections, as a network that has gone away does.
struct LocalServer
{
    // -1 marks a closed socket, so Close can run again from the destructor after a test has called
    // it.
    int fd = -1;
    int port = 0;
    LocalServer()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 16);
        // The port was left at zero, which lets the system pick a free one; getsockname reads back
        // which it was, so parallel runs do not collide.
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~LocalServer() { Close(); }
    void Close()
    {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port); }
};

// Gives each test a running app whose connectivity probe finds the local listener. A test goes
// offline by closing the server or by starting the app with the offline setting.
struct AdsdkTest : ::testing::Test
{
    LocalServer server;
    testing_support::LoopbackNetwork loopback; // the probe's target is the local listener
    std::unique_ptr<TestApp> app;
    void SetUp() override
    {
        // Set before the app exists, so that no probe can start with another address.
        adsdk::Connectivity::SetProbeAddress(server.address());
        app = std::make_unique<TestApp>(nullptr, "adsdk");
    }
    void TearDown() override
    {
        // The app goes down before the address is reset, so nothing in it sees the change.
        app.reset();
        adsdk::Connectivity::SetProbeAddress({});
    }
    // frames until cond holds, at most `seconds` of headless time; false if it never did
    template <class F> bool Until(F cond, float seconds = 3.0f)
    {
        // Counts 60 frames to a second, so the default 3 s allows 180. The condition is tested
        // before each frame: one that already holds runs none.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !cond(); ++i)
            app->frames(1);
        return cond();
    }
    // findAny also returns inactive objects, which matters because the button exists hidden before
    // it may be used.
    engine::GameObject* CloseButton() { return app->scene().findAny("Ad_close"); }
    // Clicks a button by name the way a finger would, down and up at its centre with the same
    // pointer. Returns false when there is no such object or it has no Button.
    bool Press(const char* name)
    {
        engine::GameObject* o = app->scene().find(name);
        auto* b = o ? o->getComponent<ui::Button>() : nullptr;
        if (!b) return false;
        b->pointerDown({1, b->gameObject().getComponent<ui::RectTransform>()->screenCenter()});
        b->pointerUp({1, b->gameObject().getComponent<ui::RectTransform>()->screenCenter()}, true);
        return true;
    }
};

// Loads one interstitial and waits for the answer. Returns null when the load fails, with the
// reason in failure if the caller passed a string.
std::shared_ptr<adsdk::Interstitial> LoadInterstitial(AdsdkTest& t, std::string* failure = nullptr)
{
    auto loader = std::make_shared<adsdk::InterstitialAdLoader>();
    std::shared_ptr<adsdk::Interstitial> got;
    bool failed = false;
    // The handlers write to locals by reference, so the answer has to arrive before this function
    // returns.
    loader->OnAdLoaded += [&](std::shared_ptr<adsdk::Interstitial> ad) { got = std::move(ad); };
    loader->OnAdFailedToLoad += [&](const adsdk::AdFailureEventArgs& a)
    {
        failed = true;
        if (failure) *failure = a.Message;
    };
    loader->LoadAd(adsdk::AdRequestConfiguration::Builder("unit-home").Build());
    // Callers subscribe and load in separate steps; an answer from inside LoadAd would break code
    // that is not ready for it.
    EXPECT_FALSE(got || failed) << "the answer never comes inside the call";
    EXPECT_TRUE(t.Until([&] { return got || failed; }));
    return got;
}

TEST_F(AdsdkTest, RegionalInterstitialLoadsShowsPausesAndIsDismissed)
{
    std::shared_ptr<adsdk::Interstitial> ad = LoadInterstitial(*this);
    ASSERT_TRUE(ad);
    EXPECT_EQ(adsdk::RegionalAds::Requests(), std::vector<std::string>{"unit-home"});

    std::vector<std::string> events;
    // Shown before the handlers are added on purpose: the events arrive in later frames, so late
    // subscribers still get them.
    ad->Show();
    ad->OnAdShown += [&] { events.push_back("shown"); };
    // The data pointer may be null; that case is logged under its own word and the list below
    // would not match.
    ad->OnAdImpression +=
        [&](const adsdk::ImpressionData* d) { events.push_back(d ? "impression" : "null"); };
    ad->OnAdDismissed += [&] { events.push_back("dismissed"); };
    ad->OnAdClicked += [&] { events.push_back("clicked"); };
    // The pause is in force as soon as Show returns, before a frame has run.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the game stands still under the ad";
    EXPECT_TRUE(audio::Audio::silenced());
    app->frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "impression"}));

    // the close button shows within 5 s of real time, never later
    ASSERT_TRUE(CloseButton());
    EXPECT_FALSE(CloseButton()->activeSelf());
    // Game time is stopped here, so the button can only appear if its countdown runs on real time.
    // The limit is 300 frames.
    EXPECT_TRUE(Until([&] { return CloseButton()->activeSelf(); }, 5.0f));
    EXPECT_TRUE(Press("Ad_learn_more"));
    ad = nullptr; // the owner lets go while the ad is up: it still reports its close
    EXPECT_TRUE(Press("Ad_close"));
    app->frames(2);
    // The click leaves the ad open, and the dismissal is reported once although the test no longer
    // holds the ad.
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "impression", "clicked", "dismissed"}));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(audio::Audio::silenced());
    EXPECT_EQ(app->scene().findAny("AdOverlay"), nullptr);
}

TEST_F(AdsdkTest, AnAdShowsOnceAndNeverOverAnother)
{
    std::shared_ptr<adsdk::Interstitial> a = LoadInterstitial(*this);
    std::shared_ptr<adsdk::Interstitial> b = LoadInterstitial(*this);
    ASSERT_TRUE(a && b);
    std::vector<std::string> failures;
    // Both ads report into one list, so its size shows that the first Show added no failure and
    // the second added exactly one.
    for (auto* ad : {a.get(), b.get()})
        ad->OnAdFailedToShow += [&](const adsdk::AdFailureEventArgs& e) { failures.push_back(e.Message); };
    a->Show();
    b->Show(); // over the first one
    app->frames(1);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("another ad"), std::string::npos) << failures[0];
    ASSERT_TRUE(Until([&] { return CloseButton()->activeSelf(); }, 5.0f));
    Press("Ad_close");
    // The screen is free again by now, so this refusal comes from the ad having been used, not
    // from another ad in the way.
    a->Show(); // again
    app->frames(1);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[1].find("already been shown"), std::string::npos) << failures[1];
}

TEST_F(AdsdkTest, LoadsFailWithoutANetwork)
{
    server.Close(); // the probe address now refuses
    std::string why;
    // A null result alone could be a timeout; the helper also expects one of the two answers to
    // have come.
    EXPECT_FALSE(LoadInterstitial(*this, &why));
    EXPECT_NE(why.find("network"), std::string::npos) << why;
}

TEST_F(AdsdkTest, OfflineRunsFailLoadsAndProbesAtOnce)
{
    // This test starts the application itself with its own settings, so the fixture's app must be
    // gone first. TearDown then resets an empty pointer, which does nothing.
    app.reset();
    engine::AppConfig c = engine::AppConfig::Headless(testing_support::FreshDir("adsdk-offline"));
    c.offline = true;
    engine::Application::Start(c);
    engine::Application::RegisterScene(0, [](engine::Scene&) {});
    engine::Application::LoadSceneNow(0);
    std::shared_ptr<adsdk::Probe> p = adsdk::Connectivity::Start();
    // No frame has run since Start: an offline probe is finished when it is handed back.
    EXPECT_TRUE(p->isDone());
    EXPECT_FALSE(p->ok());
    auto loader = std::make_shared<adsdk::RewardedAdLoader>();
    std::string why;
    loader->OnAdFailedToLoad += [&](const adsdk::AdFailureEventArgs& a) { why = a.Message; };
    loader->LoadAd(adsdk::AdRequestConfiguration::Builder("unit-rewarded").Build());
    // Frames are driven directly because Until needs the fixture's app, which is null here.
    for (int i = 0; i < 60; ++i)
        engine::Application::Frame(engine::Application::kHeadlessFrameTime);
    EXPECT_NE(why.find("offline"), std::string::npos) << why;
    // No TestApp owns this application, so the test has to shut it down.
    engine::Application::Shutdown();
}

struct RewardedCase
{
    const char* name;
    float closeAfter; // real seconds on screen before the player closes it
    bool paid;
};

struct RewardedTest : AdsdkTest, ::testing::WithParamInterface<RewardedCase>
{
};

// The cases close the video at 5.2, 9.8 and 10.3 s. Only the last is paid, which places the end of
// the video between 9.8 and 10.3 s.
TEST_P(RewardedTest, PaysOnlyWhenWatchedToTheEnd)
{
    auto loader = std::make_shared<adsdk::RewardedAdLoader>();
    std::shared_ptr<adsdk::RewardedAd> ad;
    loader->OnAdLoaded += [&](std::shared_ptr<adsdk::RewardedAd> a) { ad = std::move(a); };
    loader->LoadAd(adsdk::AdRequestConfiguration::Builder("unit-rewarded").Build());
    ASSERT_TRUE(Until([&] { return ad != nullptr; }));
    int rewards = 0;
    bool dismissed = false;
    ad->Show();
    ad->OnRewarded += [&](const adsdk::Reward&) { ++rewards; };
    ad->OnAdDismissed += [&] { dismissed = true; };
    // Every case waits longer than 5 s, so the close button must be active whichever one runs.
    app->seconds(GetParam().closeAfter);
    ASSERT_TRUE(CloseButton()->activeSelf()) << "a rewarded video may be left after 5 s";
    // At least 5.2 real seconds have gone by, yet the game clock holds little more than the
    // loading time.
    EXPECT_EQ(engine::Time::time() < 1.0f, true) << "game time stood still under the video";
    Press("Ad_close");
    app->frames(2);
    EXPECT_TRUE(dismissed);
    // Rewards are counted rather than flagged, so a double payment fails too.
    EXPECT_EQ(rewards, GetParam().paid ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rewarded, RewardedTest,
                         ::testing::Values(RewardedCase{"ClosedAtFiveSeconds", 5.2f, false},
                                           RewardedCase{"ClosedJustBeforeTheEnd", 9.8f, false},
                                           RewardedCase{"WatchedToTheEnd", 10.3f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Walks the primary network through a refused initialisation, a good one, a show that comes too
// early and a full load and show.
TEST_F(AdsdkTest, PrimaryNetworkNeedsAnIdentifierAndALoadBeforeAShow)
{
    // All three listeners write to one log, so the comparisons check the order across them as well
    // as the content.
    std::vector<std::string> log;
    adsdk::InitializationListener init;
    init.onInitializationComplete = [&] { log.push_back("init"); };
    init.onInitializationFailed = [&](adsdk::InitializationError e, const std::string&)
    { log.push_back("init failed " + adsdk::ToString(e)); };
    adsdk::LoadListener load;
    load.onAdLoaded = [&](const std::string& p) { log.push_back("loaded " + p); };
    load.onAdFailedToLoad = [&](const std::string& p, adsdk::LoadError e, const std::string&)
    { log.push_back("load failed " + p + " " + adsdk::ToString(e)); };
    adsdk::ShowListener show;
    show.onShowFailure = [&](const std::string&, adsdk::ShowError e, const std::string&)
    { log.push_back("show failed " + adsdk::ToString(e)); };
    show.onShowStart = [&](const std::string&) { log.push_back("start"); };
    show.onShowComplete = [&](const std::string&, adsdk::ShowCompletionState) { log.push_back("complete"); };

    // The empty identifier is refused, and the load queued behind the initialisation fails with it
    // instead of waiting on.
    adsdk::PrimaryAds::Initialize("", false, init);
    adsdk::PrimaryAds::Load("main_interstitial_android", load); // waits for the initialisation
    ASSERT_TRUE(Until([&] { return log.size() >= 2; }));
    EXPECT_EQ(log, (std::vector<std::string>{"init failed INVALID_ARGUMENT",
                                             "load failed main_interstitial_android INITIALIZE_FAILED"}));

    log.clear();
    // A failed initialisation does not bar another attempt.
    adsdk::PrimaryAds::Initialize("kelmirad", true, init);
    // Show does not wait as Load does: its failure is logged ahead of "init", even though
    // Initialize was called first.
    adsdk::PrimaryAds::Show("main_interstitial_android", show); // nothing loaded yet
    adsdk::PrimaryAds::Load("main_interstitial_android", load);
    ASSERT_TRUE(Until([&] { return log.size() >= 3; }));
    EXPECT_EQ(log, (std::vector<std::string>{"show failed NOT_INITIALIZED", "init",
                                             "loaded main_interstitial_android"}));
    log.clear();
    adsdk::PrimaryAds::Show("main_interstitial_android", show);
    // The null test lets the wait also cover frames in which the overlay does not exist yet.
    ASSERT_TRUE(Until([&] { return CloseButton() && CloseButton()->activeSelf(); }, 5.0f));
    Press("Ad_close");
    app->frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
    // Showing uses up the load, so the placement needs a new Load before the next Show.
    EXPECT_FALSE(adsdk::PrimaryAds::IsReady("main_interstitial_android")) << "one show per load";
}

} // namespace
