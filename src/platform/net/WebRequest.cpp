/*
 * Runs HTTP GET requests through one shared libcurl multi handle without blocking the caller.
 * Sending a request sets up an easy handle, enters it in the client's map and polls at once; each
 * later poll moves the transfers on and turns finished ones into a status and body or an error
 * text. Whatever the outcome, a transfer leaves through Detach, which drops both the handle and
 * the map entry. Nothing is locked, so every call must come from the same thread.
 */
#include "platform/net/WebRequest.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace net
{

// Shared by the WebRequest and, while under way, by the client's map. libcurl holds raw pointers
// to it and to curlError, so it must stay at one address until the easy handle is cleaned up;
// moving a WebRequest moves only the pointer.
struct WebRequest::State
{
    std::string url;
    RequestLimits limits;
    CURL* easy = nullptr; // while under way
    bool sent = false;
    bool done = false;
    bool networkError = false;
    bool tooLarge = false;
    long status = 0;
    std::string body;
    std::string error;
    char curlError[CURL_ERROR_SIZE] = {};
};

namespace
{
using StatePtr = std::shared_ptr<WebRequest::State>;

// The one multi handle of the run and the requests it carries, each kept alive by its entry.
struct Client
{
    CURLM* multi = nullptr;
    std::map<CURL*, StatePtr> underWay;

    CURLM* get()
    {
        if (!multi)
        {
            // Runs once per process; if it fails, each later call returns null and send() reports
            // the failure.
            static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
            if (!initialised) return nullptr;
            multi = curl_multi_init();
        }
        return multi;
    }
};

Client& TheClient()
{
    static Client c;
    return c;
}

// Records the outcome only. The handle stays attached, so a caller with a transfer under way must
// call Detach afterwards.
void Finish(WebRequest::State& s, bool networkError, std::string error)
{
    s.done = true;
    s.networkError = networkError;
    s.error = std::move(error);
    if (networkError)
    {
        s.status = 0;
        s.body.clear(); // half an answer is no answer
    }
}

// Safe to repeat, as a null handle returns early. The caller must hold its own reference to the
// state: erasing the entry drops the map's, and s is still written after that.
void Detach(WebRequest::State& s)
{
    if (!s.easy) return;
    Client& c = TheClient();
    // libcurl wants an easy handle out of the multi handle before it is cleaned up.
    if (c.multi) curl_multi_remove_handle(c.multi, s.easy);
    curl_easy_cleanup(s.easy);
    c.underWay.erase(s.easy);
    s.easy = nullptr;
}

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* s = static_cast<WebRequest::State*>(user);
    const size_t n = size * count;
    // A body of exactly the limit passes. With a limit of 65536 and 65000 bytes held, a piece of
    // 1000 would make 66000 and is refused whole.
    if (s->body.size() + n > s->limits.maxBodyBytes)
    {
        s->tooLarge = true;
        return 0; // ends the transfer
    }
    s->body.append(data, n);
    return n;
}

// 5.0 gives 5000; 0.0004 rounds to 0 and is raised to 1, as is a negative value.
long Milliseconds(float seconds)
{
    // 0 would mean "no limit" to libcurl, which is exactly what a time-out must never be
    return std::max(1L, static_cast<long>(std::lround(static_cast<double>(seconds) * 1000.0)));
}

// Whole KiB, rounded down: 65536 gives "64 KiB", 1000 gives "0 KiB".
std::string Kilobytes(size_t bytes)
{
    return std::to_string(bytes / 1024) + " KiB";
}

class PollService : public engine::AppService
{
public:
    void beginFrame() override { Poll(); }
    void shutdown() override { AbandonAll(); }
};
} // namespace

WebRequest WebRequest::Get(std::string url, RequestLimits limits)
{
    WebRequest r;
    r.state_ = std::make_shared<State>();
    r.state_->url = std::move(url);
    r.state_->limits = limits;
    return r;
}

WebRequest::WebRequest(WebRequest&&) noexcept = default;
WebRequest& WebRequest::operator=(WebRequest&& o) noexcept
{
    if (this != &o)
    {
        // Without this the replaced request would run on, kept alive by its map entry.
        if (state_) Detach(*state_);
        state_ = std::move(o.state_);
    }
    return *this;
}
WebRequest::~WebRequest()
{
    if (state_) Detach(*state_);
}

void WebRequest::send()
{
    if (!state_ || state_->sent) return;
    State& s = *state_;
    s.sent = true;
    if (engine::Application::config().offline)
    {
        Finish(s, true, "offline: no network in this run");
        return;
    }
    Client& c = TheClient();
    CURLM* multi = c.get();
    CURL* easy = multi ? curl_easy_init() : nullptr;
    if (!easy)
    {
        Finish(s, true, "the web client could not start");
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, s.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // only the web: an address from a setting never reaches a file, a mail server or the like
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is therefore handed back as an ordinary answer with its 3xx status.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // the game asks rarely: each exchange closes its connection rather than keep one open idle
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L); // time-outs without signals, off the main thread's way
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(s.limits.connectSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(s.limits.totalSeconds));
    // Stops early when the server announces a longer body; OnBody enforces the same cap while the
    // bytes arrive.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.limits.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Kelmirad");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &s);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, s.curlError);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &s);
    if (curl_multi_add_handle(multi, easy) != CURLM_OK)
    {
        curl_easy_cleanup(easy);
        Finish(s, true, "the web client could not take the request");
        return;
    }
    // Both must be set before Poll, which finds the request by its handle. The failures above
    // leave easy null, so a later Detach does nothing.
    s.easy = easy;
    c.underWay[easy] = state_;
    Poll(); // starts the exchange now rather than a frame later
}

// False for a default-made or moved-from request, which has no state.
bool WebRequest::isDone() const
{
    return state_ && state_->done;
}
bool WebRequest::isNetworkError() const
{
    return state_ && state_->networkError;
}
long WebRequest::responseCode() const
{
    return state_ ? state_->status : 0;
}
const std::string& WebRequest::text() const
{
    static const std::string none;
    return state_ ? state_->body : none;
}
const std::string& WebRequest::error() const
{
    static const std::string none;
    return state_ ? state_->error : none;
}
const std::string& WebRequest::url() const
{
    static const std::string none;
    return state_ ? state_->url : none;
}

void Poll()
{
    Client& c = TheClient();
    // Reads multi directly rather than through get(), so a run that sends nothing never starts
    // libcurl.
    if (!c.multi || c.underWay.empty()) return;
    int running = 0;
    curl_multi_perform(c.multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(c.multi, &left))
    {
        if (m->msg != CURLMSG_DONE) continue;
        auto it = c.underWay.find(m->easy_handle);
        if (it == c.underWay.end()) continue;
        StatePtr keep = it->second; // the entry goes in Detach
        WebRequest::State& s = *keep;
        // Copied out now, because the message does not outlive the handle's removal in Detach.
        const CURLcode result = m->data.result;
        // Means the exchange completed, whatever the HTTP status: a 404 lands here with its body
        // and is no network error.
        if (result == CURLE_OK)
        {
            curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &s.status);
            Finish(s, false, {});
        }
        else if (s.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
            Finish(s, true, "the answer is longer than " + Kilobytes(s.limits.maxBodyBytes));
        else
            Finish(s, true, s.curlError[0] ? std::string(s.curlError) : curl_easy_strerror(result));
        Detach(s);
    }
}

size_t RequestsUnderWay()
{
    return TheClient().underWay.size();
}

void AbandonAll()
{
    Client& c = TheClient();
    // Detach erases the entry just handled, so the first entry is fetched afresh each round and
    // the loop ends.
    while (!c.underWay.empty())
    {
        StatePtr keep = c.underWay.begin()->second;
        Finish(*keep, true, "abandoned: the game is stopping");
        Detach(*keep);
    }
}

std::shared_ptr<engine::AppService> StartService()
{
    auto s = std::make_shared<PollService>();
    engine::Application::AddService(s);
    return s;
}

} // namespace net
