// Whether the device has a network, as the ad networks and the game's connection checker ask it:
// a TCP connection to the probe address (a setting, "host:port") with a short time-out, made on
// a worker thread so that a frame never waits for it. `--offline`, and a run with no probe
// address set (tests, headless and scripted runs unless told where to knock), answer "no network"
// at once. Headless runs, which replay a seed
// frame for frame, take each answer in the frame that first asks for it.
#pragma once

#include <memory>
#include <string>

namespace adsdk
{

class Probe
{
public:
    bool isDone() const;       // the answer is in (routines may co_await the probe); headless, waits for it
    bool ok() const;           // done and the connection was made
    std::string error() const; // why not, once done and not ok

    struct State;
    explicit Probe(std::shared_ptr<State> s) : state_(std::move(s)) {}

private:
    std::shared_ptr<State> state_;
};

class Connectivity
{
public:
    static constexpr const char* kDefaultProbeAddress =
        "connectivitycheck.gstatic.com:80"; // answers when online
    static constexpr int kTimeoutMs = 1500;

    static void SetProbeAddress(std::string hostPort); // empty: no network
    static std::string ProbeAddress();
    static bool Offline();                 // --offline
    static std::shared_ptr<Probe> Start(); // one probe, answered later on the main thread's poll
};

} // namespace adsdk
