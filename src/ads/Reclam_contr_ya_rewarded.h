// The regional network's rewarded videos: loaded when the task board first opens and again after
// every reward; a video watched to its end pays through reclam_controller::GetRewards.
#pragma once

#include "platform/adsdk/RegionalAds.h"
#include "platform/engine/Component.h"

#include <memory>
#include <string>

class reclam_controller;

class Reclam_contr_ya_rewarded : public engine::Component
{
public:
    std::shared_ptr<adsdk::RewardedAdLoader> rewardedAdLoader; // a fresh one for every request
    std::shared_ptr<adsdk::RewardedAd> rewardedAd;             // the last one that loaded
    std::string adUnitId = "house-rewarded";

    void RequestRewarded_Ya();
    void ShowRewardedAd();

    void HandleAdLoaded(std::shared_ptr<adsdk::RewardedAd> loaded);
    void HandleAdFailedToLoad(const adsdk::AdFailureEventArgs& args);
    void HandleAdClicked();
    void HandleRewardedAdShown();
    void HandleRewardedAdFailedToShow(const adsdk::AdFailureEventArgs& args);
    void HandleRewardedAdDismissed();
    void HandleImpression(const adsdk::ImpressionData* impressionData);
    void HandleRewarded(const adsdk::Reward& reward);

    void Awake() override;

private:
    reclam_controller* controller() const;
    bool paid_this_show_ = false;
};
