/*
 * Answers ad requests with house-ad objects and raises their events. LoadAd starts a connectivity
 * probe and, once it has answered, hands a new ad to OnAdLoaded; that ad's Show opens the shared
 * overlay and turns its callbacks into the ad's events. A waiting request holds its loader weakly,
 * while the overlay's callbacks hold the ad itself.
 */
#include "platform/adsdk/RegionalAds.h"

#include "platform/adsdk/AdNetwork.h"
#include "platform/adsdk/Connectivity.h"
#include "platform/engine/Shared.h"

namespace adsdk
{
namespace
{
struct Regional
{
    bool ageRestricted = false;
    std::vector<std::string> requests;
};
Regional regional;
[[maybe_unused]] const bool registered = []
{
    engine::SharedValues::Register(
        "RegionalAds.requests",
        [] { return engine::SharedValues::ToText(static_cast<int>(regional.requests.size())); },
        [] { regional = Regional{}; });
    return true;
}();
} // namespace

void RegionalAds::SetAgeRestrictedUser(bool on)
{
    regional.ageRestricted = on;
}
bool RegionalAds::AgeRestrictedUser()
{
    return regional.ageRestricted;
}
// Gives the live list, not a copy: a later LoadAd may move its elements, and the run's reset
// empties it.
const std::vector<std::string>& RegionalAds::Requests()
{
    return regional.requests;
}

template <class Ad> void AdLoader<Ad>::LoadAd(const AdRequestConfiguration& config)
{
    ++loads_;
    const std::string unit = config.adUnitId();
    // Noted before the outcome is known, so failed requests and those with an empty unit count
    // too.
    regional.requests.push_back(unit);
    // the loader may be dropped by its owner before the answer: the answer then goes nowhere
    std::weak_ptr<AdLoader<Ad>> weak = this->weak_from_this();
    std::shared_ptr<Probe> probe = Connectivity::Start();
    detail::PostWhen(
        detail::LoadLatency(), [probe] { return probe->isDone(); },
        [probe, unit, weak]
        {
            // Held until the handlers return, so one that drops the owner's last reference does
            // not destroy the loader in mid-event.
            std::shared_ptr<AdLoader<Ad>> self = weak.lock();
            if (!self) return;
            if (unit.empty())
                self->OnAdFailedToLoad(
                    AdFailureEventArgs{"Ad request failed: the ad unit identifier is empty"});
            else if (!probe->ok())
                self->OnAdFailedToLoad(
                    AdFailureEventArgs{"Ad request failed with network error: " + probe->error()});
            else
                self->OnAdLoaded(std::make_shared<Ad>(unit));
        });
}

void FullscreenAd::Show()
{
    std::shared_ptr<FullscreenAd> self = shared_from_this(); // on screen, the ad outlives its owner's hold
    auto fail = [self](std::string m)
    {
        // reported like every other event, a frame later
        detail::Post(0.0f, [self, m] { self->OnAdFailedToShow(AdFailureEventArgs{m}); });
    };
    if (shown_) return fail("The ad has already been shown");
    if (destroyed_) return fail("The ad has been destroyed");
    detail::OverlayCallbacks cb;
    cb.clicked = [self] { self->OnAdClicked(); };
    cb.rewardEarned = [self] { self->Rewarded(Reward{1, "reward"}); };
    cb.closed = [self](bool) { self->OnAdDismissed(); };
    std::string why;
    if (!detail::OpenOverlay(rewarded_ ? detail::AdKind::Rewarded : detail::AdKind::Interstitial,
                             detail::NextCard(), std::move(cb), &why))
        return fail("The ad cannot be shown: " + why);
    // Set only once the overlay is open, so an ad that was refused can be shown later.
    shown_ = true;
    detail::Post(0.0f,
                 [self]
                 {
                     self->OnAdShown();
                     // Lives only for this call, so handlers must copy what they keep; unit "u1"
                     // gives {"adUnitId":"u1","network":"house"}.
                     const ImpressionData data{"{\"adUnitId\":\"" + self->adUnitId() +
                                               "\",\"network\":\"house\"}"};
                     self->OnAdImpression(&data);
                 });
}

void FullscreenAd::Destroy()
{
    destroyed_ = true;
}

// The header declares these two extern, so their code has to be made here, where LoadAd is
// defined; another ad type needs a line in both places.
template class AdLoader<Interstitial>;
template class AdLoader<RewardedAd>;

} // namespace adsdk
