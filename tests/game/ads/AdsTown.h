// The wired town with its advertising, for the ad tests: the ad object's components, the house
// ad overlay and a few moves a player makes on it.
#pragma once

#include "ads/Reclam_contr_ya.h"
#include "ads/Reclam_contr_ya_rewarded.h"
#include "ads/reclam_controller.h"
#include "ads/rotator_reclam.h"
#include "platform/adsdk/Connectivity.h"
#include "platform/adsdk/RegionalAds.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/WiredTown.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

namespace ads_test
{

// A port on this machine that answers the connection checker while open and refuses once closed:
// the town's network coming and going.
struct LocalNetwork
{
    int fd = -1;
    int port = 0;
    LocalNetwork() { Up(); }
    ~LocalNetwork() { Down(); }
    void Up()
    {
        if (fd >= 0) return;
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 64);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    void Down()
    {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port); }
};

struct AdsTown
{
    LocalNetwork network;
    testing_support::LoopbackNetwork loopback; // the probe's target is the local listener
    std::unique_ptr<testing_support::WiredTown> app;
    reclam_controller* ads = nullptr;

    explicit AdsTown(const std::string& label, std::function<void()> beforeBuild = {}, bool online = true)
    {
        if (!online) network.Down();
        engine::Debug::Clear(); // the log lines of this town only
        adsdk::Connectivity::SetProbeAddress(network.address());
        app = std::make_unique<testing_support::WiredTown>(label, beforeBuild);
        engine::GameObject* holder = app->scene().findAny("Reclam");
        ads = holder ? holder->getComponent<reclam_controller>() : nullptr;
    }
    ~AdsTown()
    {
        app.reset();
        adsdk::Connectivity::SetProbeAddress({});
    }

    Reclam_contr_ya* ya() const { return ads->gameObject().getComponent<Reclam_contr_ya>(); }
    Reclam_contr_ya_rewarded* rewarded() const
    {
        return ads->gameObject().getComponent<Reclam_contr_ya_rewarded>();
    }
    rotator_reclam* rotator() const { return ads->gameObject().getComponent<rotator_reclam>(); }
    bool adUp() { return app->scene().find("AdOverlay") != nullptr; }
    void frames(int n) { app->frames(n); }
    void seconds(float s) { app->seconds(s); }
    // frames until cond holds, at most `seconds` of frames; whether it came to hold
    bool Until(const std::function<bool()>& cond, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !cond(); ++i)
            app->frames(1);
        return cond();
    }
    bool Press(const char* name)
    {
        engine::GameObject* o = app->scene().find(name);
        auto* b = o ? o->getComponent<ui::Button>() : nullptr;
        if (!b || !b->isInteractable()) return false;
        const ui::Vector2 at = o->getComponent<ui::RectTransform>()->screenCenter();
        b->pointerDown({1, at});
        b->pointerUp({1, at}, true);
        return true;
    }
    // closes the ad on screen as soon as its close button shows (within 5 s); the answer comes next frame
    bool CloseAd()
    {
        if (!Until([this] { return app->scene().find("Ad_close") != nullptr; }, 5.0f)) return false;
        const bool pressed = Press("Ad_close");
        frames(2);
        return pressed && !adUp();
    }
    // the town-load ad: it shows as soon as the first interstitial has loaded
    bool CloseTownLoadAd()
    {
        return Until([this] { return adUp(); }, 2.0f) && CloseAd();
    }
    size_t requests() const { return adsdk::RegionalAds::Requests().size(); }
};

} // namespace ads_test
