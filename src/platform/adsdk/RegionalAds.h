// The regional ad network: interstitial and rewarded loaders by ad-unit identifier, a request
// configuration, the age-restricted-user flag, and events to subscribe to. Every event comes
// later, on the main thread at the start of a frame, never inside the call that caused it.
// Its ads are the game's own house ads; loads fail without a network (`--offline`, or the
// connectivity probe failing).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace adsdk
{

template <class... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;
    Event& operator+=(Handler h)
    {
        handlers_.push_back(std::move(h));
        return *this;
    }
    void operator()(Args... args) const
    {
        const std::vector<Handler> now = handlers_; // a handler may subscribe more
        for (const Handler& h : now)
            h(args...);
    }
    size_t count() const { return handlers_.size(); }

private:
    std::vector<Handler> handlers_;
};

struct AdFailureEventArgs
{
    std::string Message;
};

struct ImpressionData
{
    std::string rawData; // JSON about the shown ad
};

struct Reward
{
    int amount = 0;
    std::string type;
};

class AdRequestConfiguration
{
public:
    class Builder
    {
    public:
        explicit Builder(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
        AdRequestConfiguration Build() const { return AdRequestConfiguration(adUnitId_); }

    private:
        std::string adUnitId_;
    };
    const std::string& adUnitId() const { return adUnitId_; }

private:
    explicit AdRequestConfiguration(std::string id) : adUnitId_(std::move(id)) {}
    std::string adUnitId_;
};

// A loaded full-screen ad, always held in a shared_ptr. Show it once; Destroy releases it (an ad
// on screen stays there until closed and still reports its events, however its owner lets go).
class FullscreenAd : public std::enable_shared_from_this<FullscreenAd>
{
public:
    Event<> OnAdClicked;
    Event<> OnAdShown;
    Event<const AdFailureEventArgs&> OnAdFailedToShow;
    Event<> OnAdDismissed;
    Event<const ImpressionData*> OnAdImpression; // the data may be missing

    const std::string& adUnitId() const { return adUnitId_; }
    bool destroyed() const { return destroyed_; }
    bool shown() const { return shown_; } // one show per ad
    void Show();
    void Destroy();

    explicit FullscreenAd(std::string adUnitId, bool rewarded)
        : adUnitId_(std::move(adUnitId)), rewarded_(rewarded)
    {
    }
    virtual ~FullscreenAd() = default;

protected:
    virtual void Rewarded(const Reward&) {}

private:
    std::string adUnitId_;
    bool rewarded_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class Interstitial : public FullscreenAd
{
public:
    explicit Interstitial(std::string adUnitId) : FullscreenAd(std::move(adUnitId), false) {}
};

class RewardedAd : public FullscreenAd
{
public:
    Event<const Reward&> OnRewarded; // the video was watched to its end

    explicit RewardedAd(std::string adUnitId) : FullscreenAd(std::move(adUnitId), true) {}

protected:
    void Rewarded(const Reward& r) override { OnRewarded(r); }
};

// Made with std::make_shared; an answer that arrives after its loader is gone goes nowhere.
template <class Ad> class AdLoader : public std::enable_shared_from_this<AdLoader<Ad>>
{
public:
    Event<std::shared_ptr<Ad>> OnAdLoaded;
    Event<const AdFailureEventArgs&> OnAdFailedToLoad;
    void LoadAd(const AdRequestConfiguration& config); // answers through the events above
    int loads() const { return loads_; }

private:
    int loads_ = 0;
};

using InterstitialAdLoader = AdLoader<Interstitial>;
using RewardedAdLoader = AdLoader<RewardedAd>;

class RegionalAds
{
public:
    static void SetAgeRestrictedUser(bool on); // ads fit for children only
    static bool AgeRestrictedUser();
    // Every request the network has had in this run, by ad unit, oldest first.
    static const std::vector<std::string>& Requests();
};

extern template class AdLoader<Interstitial>;
extern template class AdLoader<RewardedAd>;

} // namespace adsdk
