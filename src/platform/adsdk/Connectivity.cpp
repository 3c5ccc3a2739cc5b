#include "platform/adsdk/Connectivity.h"

#include "platform/engine/Application.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace adsdk
{

struct Probe::State
{
    std::atomic<bool> done{false};
    bool ok = false;   // written before done is set
    std::string error; // the same
};

bool Probe::isDone() const
{
    // a headless run takes the answer in the frame that first asks for it, however long the
    // worker takes, so that one seed replays the same frames (the wait is the time-out at most)
    if (engine::Application::headless())
        while (!state_->done.load(std::memory_order_acquire))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    return state_->done.load(std::memory_order_acquire);
}
bool Probe::ok() const
{
    return isDone() && state_->ok;
}
std::string Probe::error() const
{
    return isDone() ? state_->error : std::string();
}

namespace
{
std::mutex addressMutex;
std::string probeAddress; // empty: no probing

// One connection attempt to host:port within the time-out; empty on success, else the reason.
std::string Connect(const std::string& hostPort)
{
    const size_t colon = hostPort.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= hostPort.size())
        return "the probe address '" + hostPort + "' is not host:port";
    const std::string host = hostPort.substr(0, colon), port = hostPort.substr(colon + 1);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0)
        return std::string("cannot resolve ") + host + ": " + ::gai_strerror(rc);
    std::string why = "no address of " + host + " answers";
    for (addrinfo* a = found; a; a = a->ai_next)
    {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (rc != 0 && errno == EINPROGRESS)
        {
            pollfd p{fd, POLLOUT, 0};
            rc = ::poll(&p, 1, Connectivity::kTimeoutMs);
            if (rc == 1)
            {
                int err = 0;
                socklen_t len = sizeof err;
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
                rc = err == 0 ? 0 : -1;
                if (err != 0)
                    why = std::string("connection refused by ") + hostPort + ": " + std::strerror(err);
            }
            else
            {
                why = "no answer from " + hostPort + " in time";
                rc = -1;
            }
        }
        else if (rc != 0)
            why = std::string("cannot reach ") + hostPort + ": " + std::strerror(errno);
        ::close(fd);
        if (rc == 0)
        {
            ::freeaddrinfo(found);
            return {};
        }
    }
    ::freeaddrinfo(found);
    return why;
}
} // namespace

void Connectivity::SetProbeAddress(std::string hostPort)
{
    std::lock_guard lock(addressMutex);
    probeAddress = std::move(hostPort);
}

std::string Connectivity::ProbeAddress()
{
    std::lock_guard lock(addressMutex);
    return probeAddress;
}

bool Connectivity::Offline()
{
    return engine::Application::config().offline;
}

std::shared_ptr<Probe> Connectivity::Start()
{
    auto state = std::make_shared<Probe::State>();
    auto finish = [](Probe::State& s, std::string why)
    {
        s.ok = why.empty();
        s.error = std::move(why);
        s.done.store(true, std::memory_order_release);
    };
    const std::string address = ProbeAddress();
    if (Offline())
        finish(*state, "the device is offline");
    else if (address.empty())
        finish(*state, "no connectivity probe address is set");
    else
        // the thread owns its share of the answer, so a probe dropped by its asker ends harmlessly
        std::thread([state, address, finish] { finish(*state, Connect(address)); }).detach();
    return std::make_shared<Probe>(state);
}

} // namespace adsdk
