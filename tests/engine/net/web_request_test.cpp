// The web client against servers on the loopback: answers with their status and body, failures
// that are network errors, the limits that keep a request from hanging or flooding, and a timed
// routine that waits for a request on the game's frames.
#include "support/LocalServers.h"
#include "support/TestApp.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/net/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

using testing_support::LocalHttpServer;
using testing_support::LoopbackSocket;

namespace
{
using Clock = std::chrono::steady_clock;

// Polls until the request is done or the deadline passes; false on the deadline.
bool PumpUntilDone(const net::WebRequest& r, std::chrono::seconds deadline = std::chrono::seconds(30))
{
    // A steady clock keeps the deadline right even if the system time is changed during the wait.
    const auto end = Clock::now() + deadline;
    while (!r.isDone() && Clock::now() < end)
    {
        // No frames run in this loop, so it has to drive the client by hand; the short sleep keeps
        // it from spinning a core.
        net::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked afresh, so a request that ended in the very last Poll counts as done though the
    // deadline has passed.
    return r.isDone();
}

// Limits for requests expected to time out: 0.6 s in total instead of the default 10 s keeps those
// tests quick.
net::RequestLimits Short()
{
    net::RequestLimits l;
    l.connectSeconds = 0.3f;
    l.totalSeconds = 0.6f;
    return l;
}

// Each test runs in a headless application that may use the loopback (test runs are offline
// unless they say otherwise).
class WebRequestTest : public testing::Test
{
protected:
    void SetUp() override
    {
        dir_ = testing_support::FreshDir("net");
        engine::AppConfig config = engine::AppConfig::Headless(dir_);
        // Has to be set before Start. Left at the headless default, which is offline, every
        // request in these tests would fail as soon as it was sent.
        config.offline = false;
        engine::Application::Start(config);
    }
    void TearDown() override
    {
        // The application goes down before its directory is deleted. The error_code overload does
        // not throw, so a directory that cannot be removed does not fail the test.
        engine::Application::Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string dir_;
    // One server serves the whole suite: googletest calls this once before the first test and
    // TearDownTestSuite once after the last, while SetUp and TearDown run around each test.
    // Handlers are registered before start().
    static void SetUpTestSuite()
    {
        server_ = new LocalHttpServer;
        auto& s = server_->server;
        // Echoes the "who" parameter as the country, so a matching body also proves that the query
        // string reached the server.
        s.Get("/json/", [](const httplib::Request& q, httplib::Response& r)
              { r.set_content(R"({"country":")" + q.get_param_value("who") + "\"}", "application/json"); });
        s.Get("/broken",
              [](const httplib::Request&, httplib::Response& r)
              {
                  r.status = 500;
                  r.set_content("<html><body>Internal Server Error</body></html>", "text/html");
              });
        // The size is known here, so the answer announces its length, the opposite of /flood
        // below.
        s.Get("/size", [](const httplib::Request& q, httplib::Response& r)
              { r.set_content(std::string(std::stoul(q.get_param_value("bytes")), 'x'), "text/plain"); });
        // a flood without a length up front: the cap must stop it as it arrives
        s.Get("/flood",
              [](const httplib::Request&, httplib::Response& r)
              {
                  r.set_chunked_content_provider("text/plain",
                                                 [](size_t, httplib::DataSink& sink)
                                                 {
                                                     // 64 chunks of 4096 bytes make 262144 bytes, four
                                                     // times the 65536 cap. The is_writable check ends
                                                     // the loop early once the client has hung up.
                                                     const std::string chunk(4096, 'y');
                                                     for (int i = 0; i < 64 && sink.is_writable(); ++i)
                                                         sink.write(chunk.data(), chunk.size());
                                                     sink.done();
                                                     return true;
                                                 });
              });
        server_->start();
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    static LocalHttpServer* server_;
};
LocalHttpServer* WebRequestTest::server_ = nullptr;

TEST_F(WebRequestTest, AnAnswerGivesItsStatusAndBody)
{
    net::WebRequest r = net::WebRequest::Get(server_->base() + "/json/?fields=country&who=Belarus");
    EXPECT_FALSE(r.isDone()) << "made, not sent";
    r.send();
    ASSERT_TRUE(PumpUntilDone(r));
    EXPECT_FALSE(r.isNetworkError()) << r.error();
    EXPECT_EQ(r.responseCode(), 200);
    EXPECT_EQ(r.text(), R"({"country":"Belarus"})");
    // A finished request no longer counts as under way, even while its object is still alive and
    // readable.
    EXPECT_EQ(net::RequestsUnderWay(), 0u);
}

TEST_F(WebRequestTest, AnHttpErrorIsAnAnswerNotANetworkError)
{
    net::WebRequest r = net::WebRequest::Get(server_->base() + "/broken");
    r.send();
    ASSERT_TRUE(PumpUntilDone(r));
    EXPECT_FALSE(r.isNetworkError());
    EXPECT_EQ(r.responseCode(), 500);
    EXPECT_NE(r.text().find("Internal Server Error"), std::string::npos);
}

TEST_F(WebRequestTest, TheBodyCapHoldsWithAndWithoutALengthUpFront)
{
    // The cap is inclusive: a body of 65536 bytes arrives whole, one of 65537 is a network error.
    const size_t cap = net::RequestLimits{}.maxBodyBytes;
    EXPECT_EQ(cap, 65536u);
    struct Case
    {
        std::string path;
        bool fails;
    };
    // The flood has no length to check beforehand, so only counting bytes as they come can stop
    // it.
    for (const Case& c : {Case{"/size?bytes=" + std::to_string(cap), false},
                          Case{"/size?bytes=" + std::to_string(cap + 1), true}, Case{"/flood", true}})
    {
        SCOPED_TRACE(c.path);
        net::WebRequest r = net::WebRequest::Get(server_->base() + c.path);
        r.send();
        ASSERT_TRUE(PumpUntilDone(r));
        EXPECT_EQ(r.isNetworkError(), c.fails) << r.error();
        if (c.fails)
        {
            EXPECT_NE(r.error().find("longer than 64 KiB"), std::string::npos) << r.error();
            EXPECT_TRUE(r.text().empty()) << "half an answer is no answer";
        }
        else
            EXPECT_EQ(r.text().size(), cap);
    }
}

TEST_F(WebRequestTest, UnreachableServersAreNetworkErrorsWithinTheTimeOuts)
{
    // the game's own limits: a request that can hang forever would keep the country check waiting
    EXPECT_EQ(net::RequestLimits{}.connectSeconds, 5.0f);
    EXPECT_EQ(net::RequestLimits{}.totalSeconds, 10.0f);

    LoopbackSocket silent(true);   // takes the connection and never answers
    LoopbackSocket refused(false); // nobody listens
    // Four ways to get no answer: a silent server, which only the total time-out can end, a
    // refused connection, and two URLs whose schemes are not HTTP. A response code of 0 sets them
    // apart from an HTTP error such as /broken's 500.
    for (const std::string& url : {silent.base() + "/json/", refused.base() + "/",
                                   std::string("file:///etc/hostname"), std::string("gopher://127.0.0.1/")})
    {
        SCOPED_TRACE(url);
        net::WebRequest r = net::WebRequest::Get(url, Short());
        r.send();
        // The 8 s wait is far above the 0.6 s limit, so reaching it means the limit did not work.
        ASSERT_TRUE(PumpUntilDone(r, std::chrono::seconds(8))) << "the total time-out must end it";
        EXPECT_TRUE(r.isNetworkError());
        EXPECT_FALSE(r.error().empty());
        EXPECT_EQ(r.responseCode(), 0);
    }
}

TEST_F(WebRequestTest, ARequestDroppedUnderWayIsAbandoned)
{
    LoopbackSocket silent(true);
    {
        // Uses the default limits, so the request cannot have timed out by the count below.
        // Leaving the scope destroys it, and that alone must take it off the list.
        net::WebRequest r = net::WebRequest::Get(silent.base() + "/");
        r.send();
        net::Poll();
        EXPECT_EQ(net::RequestsUnderWay(), 1u);
    }
    EXPECT_EQ(net::RequestsUnderWay(), 0u);
    net::Poll(); // nothing left to call back into
}

// A component whose routine waits for a request on the game's frames.
struct Asker : engine::Component
{
    std::string url;
    // A count rather than a flag, so that resuming twice would show.
    int resumed = 0;
    bool networkError = false;
    std::string body;
    engine::Routine Ask()
    {
        // The request lives in the coroutine's frame and so survives the wait. url is read when
        // the routine first runs, so it must be set before that.
        net::WebRequest r = net::WebRequest::Get(url, Short());
        r.send();
        co_await r;
        ++resumed;
        networkError = r.isNetworkError();
        body = r.text();
    }
};

TEST_F(WebRequestTest, ARoutineResumesOnAFrameWhenItsRequestEnds)
{
    Asker* asker = nullptr;
    // The scene builder fills the captured asker during LoadSceneNow, so the pointer is valid only
    // after that call.
    engine::Application::RegisterScene(0, [&](engine::Scene& s)
                                       { asker = s.createObject("Asker")->addComponent<Asker>(); });
    engine::Application::LoadSceneNow(0);
    net::StartService();
    asker->url = server_->base() + "/json/?who=Armenia";
    asker->StartRoutine("Ask", asker->Ask());
    EXPECT_EQ(asker->resumed, 0) << "the routine waits for the answer";
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (asker->resumed == 0 && Clock::now() < end)
    {
        // Unlike PumpUntilDone, this loop never calls Poll: once StartService has run, frames
        // alone must carry the request to its end and resume the routine.
        engine::Application::Frame(engine::Application::kHeadlessFrameTime);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(asker->resumed, 1);
    EXPECT_FALSE(asker->networkError);
    EXPECT_EQ(asker->body, R"({"country":"Armenia"})");
}

TEST_F(WebRequestTest, AnOfflineRunFailsEveryRequestAtOnce)
{
    // Restarts the application that SetUp put online, this time with the default config; TearDown
    // then shuts down this second one.
    engine::Application::Shutdown();
    engine::Application::Start(engine::AppConfig::Headless(dir_)); // as every test run starts
    ASSERT_TRUE(engine::Application::config().offline);
    // The server is up and would answer this URL, so the failure can come only from being offline.
    // No Poll follows send(), which means the request must already be done when send() returns.
    net::WebRequest r = net::WebRequest::Get(server_->base() + "/json/?who=Russia");
    r.send();
    EXPECT_TRUE(r.isDone());
    EXPECT_TRUE(r.isNetworkError());
    EXPECT_EQ(net::RequestsUnderWay(), 0u);
}

} // namespace
