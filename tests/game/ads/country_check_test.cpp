// The start menu's country check against three geolocation services on the loopback: which saved
// keys each set of answers leaves, the log lines on the way, the fallback to the device's
// language, answers that cannot be read, services that hang or flood; the town's choice of the ad
// unit from the saved region; and the new game that writes the region back.
#include "game/startmenu/MenuFixture.h"
#include "support/LocalServers.h"

#include "ads/reclam_init_country.h"
#include "ads/reclam_init_country_start.h"
#include "platform/engine/Debug.h"
#include "platform/net/WebRequest.h"
#include "state/Shared.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace
{
using engine::Debug;
using engine::PlayerPrefs;
using testing_support::LocalHttpServer;
using testing_support::LoopbackSocket;

// How a service behaves in a case.
struct Service
{
    enum Kind
    {
        Refused, // nobody listens
        Silent,  // takes the connection and never answers
        Answers, // answers the service's own path with status and body
        Floods,  // answers with more than the 64 KiB the game reads
    } kind = Refused;
    // Status, body and type matter only to a service that runs an HTTP server; a refused or silent
    // one never gets as far as using them.
    int status = 200;
    std::string body;
    std::string type = "application/json";
};
// The values are filled in by position, so the order of the fields in Service must stay kind,
// status, body, type.
Service Says(std::string body, int status = 200, std::string type = "application/json")
{
    return Service{Service::Answers, status, std::move(body), std::move(type)};
}
Service Behaves(Service::Kind kind)
{
    Service s;
    s.kind = kind;
    return s;
}
const Service kRefused = Behaves(Service::Refused);
const Service kSilent = Behaves(Service::Silent);
const Service kFloods = Behaves(Service::Floods);
// An answer that, if asked for, would flip the outcome: the cases show it is never asked.
const Service kNeverAsked = Says(R"({"country":"Kazakhstan","countryCode":"KZ"})");

// One service on the loopback, answering only its own path (and query).
class ServiceOnLoopback
{
public:
    // Refused and Silent need only a bare socket, because no HTTP is ever spoken. The other kinds
    // get a real HTTP server with a single route.
    ServiceOnLoopback(const Service& s, const std::string& path, const std::string& query)
    {
        if (s.kind == Service::Refused || s.kind == Service::Silent)
        {
            // The flag is what separates the two kinds: true makes the socket take connections
            // without answering, false leaves the port refusing them.
            socket_ = std::make_unique<LoopbackSocket>(s.kind == Service::Silent);
            base_ = socket_->base();
            return;
        }
        http_ = std::make_unique<LocalHttpServer>();
        // The service and the query are captured by value, because the constructor's references
        // are gone by the time a request arrives. The captured this means the object has to stay
        // where it is while the server runs.
        http_->server.Get(path,
                          [this, s, query](const httplib::Request& q, httplib::Response& r)
                          {
                              ++hits;
                              // A request with other fields than expected gets a 400 with no body,
                              // so a changed field list shows up as a failing case. An empty query
                              // switches this check off. The hit is counted before it, so a wrong
                              // request counts as well.
                              if (!query.empty() && q.get_param_value("fields") != query)
                              {
                                  r.status = 400;
                                  return;
                              }
                              r.status = s.status;
                              // 70000 spaces and two braces make 70002 bytes, above the limit of
                              // 65536. Leading spaces are allowed in JSON, so the text would parse
                              // as an empty object if it were read whole: only its size makes it a
                              // failure.
                              r.set_content(s.kind == Service::Floods ? std::string(70000, ' ') + "{}"
                                                                      : s.body,
                                            s.type.c_str());
                          });
        // The route is in place before the server starts, and the base address is read once it
        // runs.
        http_->start();
        base_ = http_->base();
    }
    const std::string& base() const { return base_; }
    // Atomic because the server's threads raise it while the test's thread reads it.
    std::atomic<int> hits{0};

private:
    // Only one of the two is set, depending on the kind.
    std::unique_ptr<LoopbackSocket> socket_;
    std::unique_ptr<LocalHttpServer> http_;
    std::string base_;
};

// The start menu's controller with only the country check on it, in a run that may use the
// loopback, with the three services pointed at the test's own.
class CountryCheckRun
{
public:
    // The three services are members, so they are already up before the body starts the
    // application. The scene is loaded here too, but the requests begin only with the frames that
    // runToTheEnd plays.
    CountryCheckRun(const Service& s1, const Service& s2, const Service& s3, const std::string& language,
                    const std::function<void(reclam_init_country_start&)>& setUp = {},
                    const std::function<void()>& savedBefore = {})
        : one_(s1, "/json/", "status,continent,continentCode,country,countryCode"), two_(s2, "/", ""),
          three_(s3, "/api/json", "")
    {
        dir_ = testing_support::FreshDir("country");
        engine::AppConfig config = engine::AppConfig::Headless(dir_);
        config.offline = false; // the services are on the loopback
        engine::Application::Start(config);
        // The override is global and would leak into later tests, so the destructor sets it back
        // to empty.
        engine::Device::SetLanguageOverride(language);
        net::StartService();
        // Runs after the application's start and before the scene is loaded, so the check finds
        // these saved keys when it begins.
        if (savedBefore) savedBefore();
        // Drops what the start and the preparation logged, so lines() returns only what this run's
        // check writes.
        Debug::Clear();
        // The lambda holds references to the constructor's arguments. That works because
        // LoadSceneNow below calls it before the constructor returns; loading scene 1 again later
        // would use references that are gone.
        engine::Application::RegisterScene(
            1,
            [&](engine::Scene& s)
            {
                // The addresses, the time-outs and the case's own settings are all assigned inside
                // the batch, so they are in place before the component's first frame.
                s.beginBatch();
                check = s.createObject("Start_game")->addComponent<reclam_init_country_start>();
                check->service1_address = one_.base();
                // Services 1 and 3 are given only the base address, and the check adds the paths
                // /json/ and /api/json itself. Service 2 is asked at exactly the address it is
                // given, which is why the slash is added here.
                check->service2_address = two_.base() + "/";
                check->service3_address = three_.base();
                // short time-outs keep the hanging cases quick
                check->request_limits.connectSeconds = 0.5f;
                // A silent service accepts the connection, so it is this total of one second that
                // ends the request. The case with two silent services therefore takes about two
                // seconds.
                check->request_limits.totalSeconds = 1.0f;
                if (setUp) setUp(*check);
                s.endBatch();
            });
        engine::Application::LoadSceneNow(1);
    }
    // Shutdown comes first, while the services still run; they are members and go only after this
    // body has finished.
    ~CountryCheckRun()
    {
        engine::Application::Shutdown();
        engine::Device::SetLanguageOverride({});
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Frames, with real time passing for the servers, until no detection routine runs.
    bool runToTheEnd()
    {
        // A limit in real time, so a routine that never ends gives false and a failed assertion
        // instead of an endless loop.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // This frame must come before the loop: no routine runs until the component has started,
        // so running() would be false at once and the run would count as finished without asking
        // anyone.
        engine::Application::Frame(engine::Application::kHeadlessFrameTime); // Start
        while (running() && std::chrono::steady_clock::now() < end)
        {
            // The frame time is a fixed step and does not wait for anything, so the sleep is what
            // gives the server threads real time to answer.
            engine::Application::Frame(engine::Application::kHeadlessFrameTime);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !running();
    }
    // The detection is a chain in which a failed service starts the next. This is asked between
    // frames, so the next routine has to be running by the end of the frame in which the last one
    // gives up; a gap would end runToTheEnd early.
    bool running() const
    {
        return check->IsRoutineRunning("DetectCountry1") || check->IsRoutineRunning("DetectCountry2") ||
               check->IsRoutineRunning("DetectCountry3");
    }
    // The check's own log lines, in order.
    static std::vector<std::string> lines()
    {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start of the line, so this
        // tests for a prefix. The second prefix is that of the final failure line, kFail3.
        for (const std::string& l : Debug::Lines())
            if (l.rfind("Detect Country", 0) == 0 || l.rfind("Не удалось", 0) == 0) out.push_back(l);
        return out;
    }

    // Owned by the scene, so it is valid only until the application shuts down.
    reclam_init_country_start* check = nullptr;
    ServiceOnLoopback one_, two_, three_;

private:
    std::string dir_;
};

// These must match the logged text to the letter. The first two name the service that failed and
// the number of the one started next; the third closes the chain when all three have failed.
const std::string kFail1 = "Detect Country system 1: ошибка, запуск определения страны №2";
const std::string kFail2 = "Detect Country system 2: ошибка, запуск определения страны №3";
const std::string kFail3 = "Не удалось определить страну / неполадки с интернет-соединением";

// The cases below fill this in by position, with five bools in a row, so swapping two of them
// still compiles and quietly changes what a case expects.
struct CheckCase
{
    const char* name;
    Service s1, s2, s3;
    const char* language;
    bool regionBefore; // "ads_ru_region" saved before the check
    bool regionAfter;
    bool europeAfter; // "europe_region"
    // Turned on by a European answer that is not a home country, as with Germany; that answer
    // leaves both saved keys as they were.
    bool mediationAfter;
    // True only when a service itself named a home country. The language fallback may save the
    // region too, but leaves this false, and the new game depends on that difference.
    bool homeAnswer; // russian_contry_check
    std::vector<std::string> lines;
    // Last and with a default, so only the case that starts with mediation on has to give it.
    bool mediationBefore = false; // the scene's ya_mediation_active
};

class CountryCheck : public testing::TestWithParam<CheckCase>
{
};

// Prepares the saved region and the mediation flag, plays the whole chain of requests, then
// compares the saved keys, the flags, the log and the number of requests with the case.
TEST_P(CountryCheck, LeavesTheSavedRegionTheAnswersCallFor)
{
    const CheckCase& c = GetParam();
    CountryCheckRun run(
        c.s1, c.s2, c.s3, c.language,
        [&](reclam_init_country_start& k) { k.ya_mediation_active = c.mediationBefore; },
        [&]
        {
            if (c.regionBefore) PlayerPrefs::SetInt(keys::ads_ru_region, 1);
        });
    ASSERT_TRUE(run.runToTheEnd()) << "every request ends within its time-outs";
    EXPECT_EQ(PlayerPrefs::HasKey(keys::ads_ru_region), c.regionAfter);
    // The type matters as well as the presence: the check saves an int, while a new game writes
    // the same key as a float.
    if (c.regionAfter) EXPECT_EQ(PlayerPrefs::GetInt(keys::ads_ru_region), 1) << "saved as the int 1";
    EXPECT_EQ(PlayerPrefs::HasKey(keys::europe_region), c.europeAfter);
    EXPECT_EQ(run.check->ya_mediation_active, c.mediationAfter);
    EXPECT_EQ(run.check->russian_contry_check, c.homeAnswer);
    EXPECT_EQ(CountryCheckRun::lines(), c.lines);
    // A refused or silent service has no handler and stays at 0, so this limit is a real test only
    // for the services that run an HTTP server.
    for (ServiceOnLoopback* s : {&run.one_, &run.two_, &run.three_})
        EXPECT_LE(s->hits.load(), 1) << "each service is asked at most once";
    // a service after the one that answered is never asked
    if (c.s2.body == kNeverAsked.body) EXPECT_EQ(run.two_.hits.load(), 0);
    // A service that must not be asked is recognised by its body, since Service has no comparison
    // of its own. No other answer in the cases may use that same body.
    if (c.s3.body == kNeverAsked.body) EXPECT_EQ(run.three_.hits.load(), 0);
}

// Europe alone turns mediation on and keeps the saved region, while an answer from outside Europe
// deletes the region. Belarus is also sent with the continent Europe but leaves mediation off, so
// a home country is decided before the continent is.
const char* kEuropeGermany =
    R"({"status":"success","continent":"Europe","country":"Germany","countryCode":"DE"})";

// A service that refuses, stays silent or floods hands over to the next one. Any HTTP response
// that arrives in full ends the chain, even a bad one: the HTML page and the JSON array change no
// key and log nothing, while the 429 with a JSON object is read as an empty country and deletes
// the region. Services 1 and 2 are judged by country name, and service 2 has to say Russian
// Federation, not Russia. Service 3 is judged by its code. When all fail, the phone's language
// decides: ru saves the region, en and uk delete it.
INSTANTIATE_TEST_SUITE_P(
    Answers, CountryCheck,
    testing::Values(
        CheckCase{"FirstSaysBelarus",
                  Says(R"({"status":"success","continent":"Europe","continentCode":"EU","country":"Belarus",)"
                       R"("countryCode":"BY"})"),
                  kNeverAsked,
                  kNeverAsked,
                  "en",
                  false,
                  true,
                  false,
                  false,
                  true,
                  {"Detect Country system 1: Belarus"}},
        CheckCase{"FirstRefusedSecondSaysRussianFederation",
                  kRefused,
                  Says(R"({"ip":"203.0.113.7","country":"Russian Federation","cc":"RU"})"),
                  kNeverAsked,
                  "en",
                  false,
                  true,
                  false,
                  false,
                  true,
                  {kFail1, "Detect Country system 2: Russian Federation"}},
        CheckCase{"SecondSayingRussiaIsNotItsName",
                  kRefused,
                  Says(R"({"country":"Russia","cc":"RU"})"),
                  kNeverAsked,
                  "ru",
                  true,
                  false,
                  false,
                  false,
                  false,
                  {kFail1, "Detect Country system 2: Russia"}},
        CheckCase{"GermanyInEuropeChangesNoKey",
                  Says(kEuropeGermany),
                  kNeverAsked,
                  kNeverAsked,
                  "en",
                  true,
                  true,
                  false,
                  true,
                  false,
                  {"Detect Country system 1: Germany"}},
        CheckCase{"BrazilDeletesTheRegion",
                  Says(R"({"status":"success","continent":"South America","country":"Brazil"})"),
                  kNeverAsked,
                  kNeverAsked,
                  "ru",
                  true,
                  false,
                  false,
                  false,
                  false,
                  {"Detect Country system 1: Brazil"}},
        CheckCase{"BrazilWithMediationAlsoSavesEurope",
                  Says(R"({"continent":"South America","country":"Brazil"})"),
                  kNeverAsked,
                  kNeverAsked,
                  "en",
                  true,
                  false,
                  true,
                  true,
                  false,
                  {"Detect Country system 1: Brazil"},
                  true},
        CheckCase{"ThirdSaysKazakhstanByCode",
                  kRefused,
                  kRefused,
                  Says(R"({"ipVersion":4,"countryName":"Kazakhstan","countryCode":"KZ","isProxy":false})"),
                  "en",
                  false,
                  true,
                  false,
                  false,
                  true,
                  {kFail1, kFail2, "Detect Country system 3: KZ"}},
        CheckCase{"ThirdSaysAnotherCode",
                  kRefused,
                  kRefused,
                  Says(R"({"countryCode":"US"})"),
                  "ru",
                  true,
                  false,
                  false,
                  false,
                  false,
                  {kFail1, kFail2, "Detect Country system 3: US"}},
        CheckCase{"AllRefusedOnARussianPhone",
                  kRefused,
                  kRefused,
                  kRefused,
                  "ru",
                  false,
                  true,
                  false,
                  false,
                  false,
                  {kFail1, kFail2, kFail3}},
        CheckCase{"AllRefusedOnAnEnglishPhone",
                  kRefused,
                  kRefused,
                  kRefused,
                  "en",
                  true,
                  false,
                  false,
                  false,
                  false,
                  {kFail1, kFail2, kFail3}},
        CheckCase{"AllRefusedOnAUkrainianPhoneIsNotRussian",
                  kRefused,
                  kRefused,
                  kRefused,
                  "uk",
                  true,
                  false,
                  false,
                  false,
                  false,
                  {kFail1, kFail2, kFail3}},
        // an HTTP error is an answer: its HTML body cannot be read, so nothing is decided
        CheckCase{"Http500WithHtmlEndsWithoutADecision",
                  Says("<html><body><h1>500 Internal Server Error</h1></body></html>", 500, "text/html"),
                  kNeverAsked,
                  kNeverAsked,
                  "en",
                  true,
                  true,
                  false,
                  false,
                  false,
                  {}},
        CheckCase{"AJsonErrorBodyIsANonHomeAnswer",
                  Says(R"({"status":"fail","message":"quota exceeded"})", 429),
                  kNeverAsked,
                  kNeverAsked,
                  "ru",
                  true,
                  false,
                  false,
                  false,
                  false,
                  {"Detect Country system 1: "}},
        CheckCase{"AJsonArrayEndsWithoutADecision",
                  Says(R"([{"country":"Russia"}])"),
                  kNeverAsked,
                  kNeverAsked,
                  "en",
                  false,
                  false,
                  false,
                  false,
                  false,
                  {}},
        CheckCase{"AFloodIsNoAnswer",
                  kFloods,
                  Says(R"({"country":"Armenia"})"),
                  kNeverAsked,
                  "en",
                  false,
                  true,
                  false,
                  false,
                  true,
                  {kFail1, "Detect Country system 2: Armenia"}},
        CheckCase{"AServerThatNeverAnswersHandsOver",
                  kSilent,
                  kSilent,
                  Says(R"({"countryCode":"TM"})"),
                  "en",
                  false,
                  true,
                  false,
                  false,
                  true,
                  {kFail1, kFail2, "Detect Country system 3: TM"}}),
    [](const testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.name); });

TEST(CountryCheckDefaults, AskThePublicServicesWithTheGamesTimeOuts)
{
    // Built without a scene, so nothing starts and no request is sent; only the defaults of the
    // fields are read.
    reclam_init_country_start check;
    EXPECT_EQ(check.service1_address.rfind("http://", 0), 0u) << "service 1 is plain HTTP";
    EXPECT_EQ(check.service2_address.rfind("https://", 0), 0u);
    EXPECT_EQ(check.service3_address.rfind("https://", 0), 0u);
    // CountryCheckRun replaces both limits with much shorter ones, so this is the one place that
    // holds the real values.
    EXPECT_EQ(check.request_limits.connectSeconds, 5.0f);
    EXPECT_EQ(check.request_limits.totalSeconds, 10.0f);
    EXPECT_FALSE(check.ya_mediation_active);
    EXPECT_FALSE(check.russian_contry_check);
}

// ---- the start menu's new game ----------------------------------------------------------------

TEST(CountryCheckInTheMenu, ANewGameWritesTheRegionBackOnlyAfterAServicesAnswer)
{
    // the test run is offline: every service fails at once and the Russian phone decides
    startmenu_test::MenuFixture m({.language = "ru"});
    m.frames(5); // a frame for each service's failure to be seen, and the fallback
    auto* check = m.menu->gameObject().getComponent<reclam_init_country_start>();
    // Has to be an ASSERT, because the pointer is written through further down.
    ASSERT_NE(check, nullptr) << "the menu's controller carries the country check";
    EXPECT_TRUE(PlayerPrefs::HasKey(keys::ads_ru_region)) << "the language fallback saved it";
    EXPECT_TRUE(Debug::Contains(kFail3));

    // The region was saved by the fallback, so russian_contry_check is still false and the new
    // game removes the key without writing it back.
    ASSERT_TRUE(m.press("ButtonNewGameWarning"));
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::ads_ru_region))
        << "a language guess is not carried over a new game";

    // Set by hand because no service can answer in an offline run. It is the only thing changed
    // between the two new games, so the different outcome comes from this flag.
    check->russian_contry_check = true; // as a service's home-region answer leaves it
    m.frames(1);
    // Goes back first, so that the new game button can be pressed a second time.
    ASSERT_TRUE(m.press("ButtonBack01"));
    m.frames(1);
    ASSERT_TRUE(m.press("ButtonNewGameWarning"));
    // The first new game removed the key, so finding it here shows that the second one wrote it.
    ASSERT_TRUE(PlayerPrefs::HasKey(keys::ads_ru_region));
    EXPECT_EQ(PlayerPrefs::GetFloat(keys::ads_ru_region), 1.0f) << "a new game writes it as the float 1";
}

} // namespace
