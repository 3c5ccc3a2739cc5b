/*
 * Carries an interstitial from request to display and on to the next request. Both public requests
 * meet in Request, which notes the kind of unit so that RequestLastKind can repeat it. A finished
 * load is stored for ShowInterstitial_Ya, whose callbacks ask for another ad of the same kind once
 * it is shown, clicked or dismissed; a failed load hands over to _netChecker. Callbacks hold an
 * engine::Ref and test it first, since they can arrive long after the call that subscribed them.
 */
#include "ads/Reclam_contr_ya.h"

#include "ads/reclam_controller.h"
#include "platform/adsdk/Connectivity.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

using engine::Debug;

void Reclam_contr_ya::Awake()
{
    Expose("RequestInterstitial_Ya", &Reclam_contr_ya::RequestInterstitial_Ya);
    Expose("RequestInterstitial_Ya_mediation", &Reclam_contr_ya::RequestInterstitial_Ya_mediation);
    Expose("ShowInterstitial_Ya", &Reclam_contr_ya::ShowInterstitial_Ya);
    Expose("HandleAdClicked", &Reclam_contr_ya::HandleAdClicked);
    Expose("HandleInterstitialShown", &Reclam_contr_ya::HandleInterstitialShown);
    Expose("HandleInterstitialDismissed", &Reclam_contr_ya::HandleInterstitialDismissed);
    // A call by name brings no impression data, so the handler gets null and logs "null".
    Expose("HandleImpression", [this] { HandleImpression(nullptr); });
    // StartRoutine, StopRoutine and IsRoutineRunning below pass this same string, so a rename must
    // change them all together.
    RegisterRoutine("_netChecker", &Reclam_contr_ya::_netChecker);
}

void Reclam_contr_ya::RequestInterstitial_Ya()
{
    Request(false);
}

void Reclam_contr_ya::RequestInterstitial_Ya_mediation()
{
    Request(true);
}

void Reclam_contr_ya::Request(bool useMediation)
{
    adsdk::RegionalAds::SetAgeRestrictedUser(true);
    if (interstitial) interstitial->Destroy(); // the reference stays until a new load replaces it
    interstitialAdLoader = std::make_shared<adsdk::InterstitialAdLoader>();
    engine::Ref<Reclam_contr_ya> self(this);
    // Both handlers are attached before LoadAd, so an early answer still finds them.
    interstitialAdLoader->OnAdLoaded += [self](std::shared_ptr<adsdk::Interstitial> ad)
    {
        if (self) self->HandleInterstitialLoaded(std::move(ad));
    };
    interstitialAdLoader->OnAdFailedToLoad += [self](const adsdk::AdFailureEventArgs& args)
    {
        if (self) self->HandleInterstitialFailedToLoad(args);
    };
    interstitialAdLoader->LoadAd(
        adsdk::AdRequestConfiguration::Builder(useMediation ? adUnitId_mediation : adUnitId).Build());
    // Kept for RequestLastKind: after a mediation request, a click or a restored connection asks
    // from the mediation unit again.
    mediation = useMediation;
}

void Reclam_contr_ya::RequestLastKind()
{
    Request(mediation);
}

void Reclam_contr_ya::HandleInterstitialLoaded(std::shared_ptr<adsdk::Interstitial> loaded)
{
    Debug::Log("Regional ads: interstitial loaded");
    // Stored before the first_ads branch because ShowInterstitial_Ya shows this member.
    interstitial = std::move(loaded);
    if (reclam_controller* c = controller(); c && c->first_ads)
    {
        // the town-load ad: shown at once, whatever the cool-down says
        Debug::Log("Regional ads: showing the first interstitial");
        // Called directly and not through ShowADS, so this show also adds no 16 s to global_timer.
        ShowInterstitial_Ya();
        c->first_ads = false;
    }
    check_connection = false;
    StopRoutine("_netChecker");
}

void Reclam_contr_ya::HandleInterstitialFailedToLoad(const adsdk::AdFailureEventArgs& args)
{
    Debug::Log("Regional ads: interstitial failed to load: " + args.Message);
    if (reclam_controller* c = controller())
        c->first_ads = false; // no town-load ad after a failed first load
    check_connection = true;
    // A second failure while the checker runs must not start another, or two loops would probe and
    // request side by side.
    if (!IsRoutineRunning("_netChecker")) StartRoutine("_netChecker");
}

engine::Routine Reclam_contr_ya::_netChecker()
{
    for (;;)
    {
        co_await engine::WaitSeconds(2.0f);
        if (!check_connection) continue;
        std::shared_ptr<adsdk::Probe> probe = adsdk::Connectivity::Start();
        co_await *probe;
        if (probe->ok())
        {
            // One request ends the routine; if that load fails later,
            // HandleInterstitialFailedToLoad starts it afresh.
            RequestLastKind();
            Debug::Log("internet connection! => request mediation");
            co_return;
        }
        Debug::Log("no internet connection");
    }
}

void Reclam_contr_ya::ShowInterstitial_Ya()
{
    if (!interstitial) return;
    // This copy keeps the ad alive to the end of the method even if a handler replaces
    // interstitial meanwhile.
    std::shared_ptr<adsdk::Interstitial> ad = interstitial;
    ad->Show();
    // subscribed after the show, on every show, as the network allows: its events come later
    engine::Ref<Reclam_contr_ya> self(this);
    ad->OnAdClicked += [self]
    {
        if (self) self->HandleAdClicked();
    };
    ad->OnAdShown += [self]
    {
        if (self) self->HandleInterstitialShown();
    };
    ad->OnAdFailedToShow += [self](const adsdk::AdFailureEventArgs& args)
    {
        if (self) self->HandleInterstitialFailedToShow(args);
    };
    ad->OnAdDismissed += [self]
    {
        if (self) self->HandleInterstitialDismissed();
    };
    ad->OnAdImpression += [self](const adsdk::ImpressionData* data)
    {
        if (self) self->HandleImpression(data);
    };
}

void Reclam_contr_ya::HandleAdClicked()
{
    Debug::Log("Regional ads: interstitial clicked");
    RequestLastKind();
}

void Reclam_contr_ya::HandleInterstitialShown()
{
    Debug::Log("Regional ads: interstitial shown");
    RequestLastKind();
}

void Reclam_contr_ya::HandleInterstitialFailedToShow(const adsdk::AdFailureEventArgs& args)
{
    Debug::Log("Regional ads: interstitial failed to show: " + args.Message);
}

void Reclam_contr_ya::HandleInterstitialDismissed()
{
    Debug::Log("Regional ads: interstitial dismissed");
    RequestLastKind();
}

void Reclam_contr_ya::HandleImpression(const adsdk::ImpressionData* impressionData)
{
    Debug::Log(std::string("HandleImpression event received with data: ") +
               (impressionData ? impressionData->rawData : std::string("null")));
}

// Looked up on each call; null when the object has no reclam_controller, so callers test the
// result.
reclam_controller* Reclam_contr_ya::controller() const
{
    return gameObject().getComponent<reclam_controller>();
}
