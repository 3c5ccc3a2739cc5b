/*
 * Takes a rewarded video through load, show and payout, then asks for the next one. Load results
 * set the controller's tovik_rewarded_video_ready, which its Update turns into the button caption.
 * During a show, paid_this_show_ links two callbacks: HandleRewarded sets it and requests a new
 * video, and HandleRewardedAdDismissed reads it to tell whether that request has already been
 * made.
 */
#include "ads/Reclam_contr_ya_rewarded.h"

#include "ads/reclam_controller.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

using engine::Debug;

void Reclam_contr_ya_rewarded::Awake()
{
    Expose("RequestRewarded_Ya", &Reclam_contr_ya_rewarded::RequestRewarded_Ya);
    Expose("ShowRewardedAd", &Reclam_contr_ya_rewarded::ShowRewardedAd);
    Expose("HandleRewardedAdDismissed", &Reclam_contr_ya_rewarded::HandleRewardedAdDismissed);
    // A call by name carries no reward, so one is made up; its amount of 1 is only logged, and the
    // player still gets the controller's fixed kReward.
    Expose("HandleRewarded", [this] { HandleRewarded(adsdk::Reward{1, "reward"}); });
}

void Reclam_contr_ya_rewarded::RequestRewarded_Ya()
{
    if (rewardedAd) rewardedAd->Destroy(); // the reference stays until a new load replaces it
    rewardedAdLoader = std::make_shared<adsdk::RewardedAdLoader>();
    engine::Ref<Reclam_contr_ya_rewarded> self(this);
    rewardedAdLoader->OnAdLoaded += [self](std::shared_ptr<adsdk::RewardedAd> ad)
    {
        if (self) self->HandleAdLoaded(std::move(ad));
    };
    rewardedAdLoader->OnAdFailedToLoad += [self](const adsdk::AdFailureEventArgs& args)
    {
        if (self) self->HandleAdFailedToLoad(args);
    };
    rewardedAdLoader->LoadAd(adsdk::AdRequestConfiguration::Builder(adUnitId).Build());
}

void Reclam_contr_ya_rewarded::HandleAdLoaded(std::shared_ptr<adsdk::RewardedAd> loaded)
{
    // The old video's reference is dropped only here, so until a load succeeds rewardedAd still
    // points to the previous one.
    rewardedAd = std::move(loaded);
    Debug::Log("Regional ads: rewarded video loaded");
    if (reclam_controller* c = controller()) c->tovik_rewarded_video_ready = true;
}

void Reclam_contr_ya_rewarded::HandleAdFailedToLoad(const adsdk::AdFailureEventArgs& args)
{
    Debug::Log("HandleAdFailedToLoad event received with message: " + args.Message);
    if (reclam_controller* c = controller()) c->tovik_rewarded_video_ready = false;
}

void Reclam_contr_ya_rewarded::ShowRewardedAd()
{
    if (!rewardedAd)
    {
        Debug::Log("Rewarded Ad is not ready yet");
        return;
    }
    std::shared_ptr<adsdk::RewardedAd> ad = rewardedAd;
    // Cleared before Show, so that a payment from an earlier show cannot pass for one from this
    // show.
    paid_this_show_ = false;
    ad->Show();
    engine::Ref<Reclam_contr_ya_rewarded> self(this);
    ad->OnAdClicked += [self]
    {
        if (self) self->HandleAdClicked();
    };
    ad->OnAdShown += [self]
    {
        if (self) self->HandleRewardedAdShown();
    };
    ad->OnAdFailedToShow += [self](const adsdk::AdFailureEventArgs& args)
    {
        if (self) self->HandleRewardedAdFailedToShow(args);
    };
    ad->OnAdDismissed += [self]
    {
        if (self) self->HandleRewardedAdDismissed();
    };
    ad->OnAdImpression += [self](const adsdk::ImpressionData* data)
    {
        if (self) self->HandleImpression(data);
    };
    ad->OnRewarded += [self](const adsdk::Reward& reward)
    {
        if (self) self->HandleRewarded(reward);
    };
}

void Reclam_contr_ya_rewarded::HandleAdClicked()
{
    Debug::Log("HandleAdClicked event received");
}

void Reclam_contr_ya_rewarded::HandleRewardedAdShown()
{
    Debug::Log("HandleRewardedAdShown event received");
}

void Reclam_contr_ya_rewarded::HandleRewardedAdFailedToShow(const adsdk::AdFailureEventArgs& args)
{
    Debug::Log("HandleRewardedAdFailedToShow event received with message: " + args.Message);
}

// After a reward the new request is already under way, and a second one here would replace its
// loader; hence the paid_this_show_ test. The shown() test keeps a video that has not been played
// from being thrown away.
void Reclam_contr_ya_rewarded::HandleRewardedAdDismissed()
{
    Debug::Log("HandleRewardedAdDismissed event received");
    // a video closed before its end can never be shown again: without a new one the board would
    // offer "СМОТРЕТЬ" for good and do nothing, so a fresh video is asked for
    if (!paid_this_show_ && rewardedAd && rewardedAd->shown()) RequestRewarded_Ya();
    paid_this_show_ = false;
}

void Reclam_contr_ya_rewarded::HandleImpression(const adsdk::ImpressionData*) {}

// The network's amount and type go to the log alone: a reward of 1 or of 50 pays the same 400
// through GetRewards. The flag is set first, so the dismissal that follows does not request again.
void Reclam_contr_ya_rewarded::HandleRewarded(const adsdk::Reward& reward)
{
    Debug::Log("HandleRewarded event received: amout = " + std::to_string(reward.amount) +
               ", type = " + reward.type);
    paid_this_show_ = true;
    if (reclam_controller* c = controller()) c->GetRewards();
    RequestRewarded_Ya();
}

// Null when the object has no reclam_controller; the handlers then skip the flag or the payout.
reclam_controller* Reclam_contr_ya_rewarded::controller() const
{
    return gameObject().getComponent<reclam_controller>();
}
