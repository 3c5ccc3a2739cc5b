// The regional network's interstitials. It keeps one loaded at all times: a new request after
// every display, and after a failed load the connection checker probes every 2 s and requests
// again once the connection is back. The home-region ad unit serves the home region, the
// mediation unit everyone else.
#pragma once

#include "platform/adsdk/RegionalAds.h"
#include "platform/engine/Component.h"

#include <memory>
#include <string>

class reclam_controller;

class Reclam_contr_ya : public engine::Component
{
public:
    std::shared_ptr<adsdk::InterstitialAdLoader> interstitialAdLoader; // a fresh one for every request
    std::shared_ptr<adsdk::Interstitial> interstitial;                 // the last one that loaded
    bool check_connection = false;                                     // a load failed: the checker probes
    bool mediation = false; // the last request used the mediation unit
    std::string adUnitId = "house-interstitial-home";
    std::string adUnitId_mediation = "house-interstitial-mediation";

    void RequestInterstitial_Ya();
    void RequestInterstitial_Ya_mediation();
    void ShowInterstitial_Ya();

    void HandleInterstitialLoaded(std::shared_ptr<adsdk::Interstitial> loaded);
    void HandleInterstitialFailedToLoad(const adsdk::AdFailureEventArgs& args);
    void HandleAdClicked();
    void HandleInterstitialShown();
    void HandleInterstitialFailedToShow(const adsdk::AdFailureEventArgs& args);
    void HandleInterstitialDismissed();
    void HandleImpression(const adsdk::ImpressionData* impressionData);

    void Awake() override;

private:
    engine::Routine _netChecker();
    void Request(bool useMediation);
    void RequestLastKind();
    reclam_controller* controller() const;
};
