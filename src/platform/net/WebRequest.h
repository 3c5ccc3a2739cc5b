// Web requests: GET on libcurl's multi interface, advanced once a frame on the main thread, so a
// request never blocks a frame and its completion is seen where the game runs. A timed routine
// waits for one with `co_await request;`.
//
//   net::WebRequest request = net::WebRequest::Get("http://example.org/json/");
//   request.send();
//   co_await request;
//   if (!request.isNetworkError()) Use(request.responseCode(), request.text());
//
// Every request ends: a connect time-out, a total time-out and a cap on the answer's size stop
// one that a server leaves hanging or floods.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace engine
{
class AppService;
}

namespace net
{

struct RequestLimits
{
    float connectSeconds = 5.0f;            // to reach the server
    float totalSeconds = 10.0f;             // for the whole exchange
    size_t maxBodyBytes = size_t(64) << 10; // a longer answer fails the request
};

class WebRequest
{
public:
    static WebRequest Get(std::string url, RequestLimits limits = {}); // made, not sent yet

    WebRequest() = default;
    WebRequest(WebRequest&&) noexcept;
    WebRequest& operator=(WebRequest&&) noexcept;
    ~WebRequest(); // a request still under way is abandoned

    void send();                      // once; in an offline run it fails at once
    bool isDone() const;              // finished, with an answer or with a failure
    bool isNetworkError() const;      // no answer: unreachable, refused, timed out, cut off, too large
    long responseCode() const;        // the HTTP status of an answer (0 without one)
    const std::string& text() const;  // the answer's body
    const std::string& error() const; // why there is no answer, for the log
    const std::string& url() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

void Poll();               // advances every request under way; the frame's service calls it
size_t RequestsUnderWay(); // sent and not finished
void AbandonAll();         // every request under way ends as a network error
std::shared_ptr<engine::AppService> StartService(); // polls at the start of every frame

} // namespace net
