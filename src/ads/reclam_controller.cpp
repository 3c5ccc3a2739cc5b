/*
 * Decides when an ad may appear and passes the show to a network. Two clocks run down in Update:
 * global_timer holds interstitials back and timer holds rewarded videos back. Time spent driving
 * leads to ShowAdsTimer, whose countdown ends in ShowADS; ShowBrivoADS uses the primary network
 * until brivo_failed is set, then the regional one. GetRewards is the payout end of the rewarded
 * path and pushes both clocks up.
 */
#include "ads/reclam_controller.h"

#include "ads/Reclam_contr_ya.h"
#include "ads/Reclam_contr_ya_rewarded.h"
#include "garage/Garage_controller.h"
#include "platform/adsdk/PrimaryAds.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/kit/CarCamera.h"
#include "platform/kit/CarController.h"
#include "platform/ui/Text.h"
#include "state/SavedKeys.h"
#include "state/Shared.h"

#include <cmath>

using engine::Debug;

void reclam_controller::Awake()
{
    Expose("ShowAdsTimer", &reclam_controller::ShowAdsTimer);
    Expose("SelectRU_Advertisements", &reclam_controller::SelectRU_Advertisements);
    Expose("SelectEN_Advertisements", &reclam_controller::SelectEN_Advertisements);
    Expose("First_Load_Rewarded_AD", &reclam_controller::First_Load_Rewarded_AD);
    Expose("ShowADS", &reclam_controller::ShowADS);
    Expose("ShowBrivoADS", &reclam_controller::ShowBrivoADS);
    Expose("ShowRewardedAD", &reclam_controller::ShowRewardedAD);
    Expose("GetRewards", &reclam_controller::GetRewards);
}

void reclam_controller::Start()
{
    engine::Ref<reclam_controller> self(this);
    adsdk::InitializationListener init;
    init.onInitializationComplete = [self]
    {
        if (self) Debug::Log("Primary ads: initialization complete");
    };
    init.onInitializationFailed = [self](adsdk::InitializationError e, const std::string& message)
    {
        if (!self) return;
        Debug::Log("Primary ads: initialization failed: " + adsdk::ToString(e) + " - " + message);
        // Set here or by a failed load, and nothing in this class clears it, so later ShowBrivoADS
        // calls go to the regional network.
        self->brivo_failed = true;
    };
    adsdk::PrimaryAds::Initialize(androidGameID, testMode, init);
    first_ads = true;
    LoadPrimary();
    // The show methods need less than 0.5 s left, so the first interstitial asked for through them
    // can appear about 16.5 s from here.
    global_timer = 17.0f;
    engine::SetActive(TextTimeOutAd, false);
    driving_time_to_ads = 30.0f;
}

void reclam_controller::LoadPrimary()
{
    engine::Ref<reclam_controller> self(this);
    adsdk::LoadListener load;
    // a loaded primary ad waits to be asked for: nothing shows it the moment it arrives
    load.onAdLoaded = [](const std::string&) {};
    load.onAdFailedToLoad =
        [self](const std::string& placement, adsdk::LoadError e, const std::string& message)
    {
        if (!self) return;
        Debug::Log("Error loading Ad Unit: " + placement + " - " + adsdk::ToString(e) + " - " + message);
        self->brivo_failed = true;
    };
    adsdk::PrimaryAds::Load(_video, load);
}

void reclam_controller::Update()
{
    const float dt = engine::Time::deltaTime();
    // May end a fraction below zero, as 0.010 less a 0.016 s frame gives -0.006; the next push of
    // 16 then starts from there.
    if (global_timer > 0.0f) global_timer -= dt;

    if (timer > 0.0f)
    {
        timer -= dt;
        // Rounded up, so 29.2 s left reads "Wait: 30" and the last part of a second still reads 1.
        if (text_whatchvideo)
            text_whatchvideo->text = "Wait: " + std::to_string(static_cast<int>(std::ceil(timer)));
    }
    else if (text_whatchvideo)
        text_whatchvideo->text = tovik_rewarded_video_ready ? "СМОТРЕТЬ" : "Недоступно";

    if (timer_show_ads_in_game)
    {
        // Starts from 5.0 whatever the name says. The rounding below shows 4 for both 4.5 and 3.5,
        // and 2 for 2.5.
        timer_3sec -= dt;
        // the nearest whole second, halves to the even one
        const long shown = std::lrint(timer_3sec);
        if (text_timeout_ads)
        {
            // A language value other than 0 or 1 leaves the label's text as it was.
            if (language_nomber == 0.0f)
                text_timeout_ads->text = std::to_string(shown) + " sec. before advertising is show";
            else if (language_nomber == 1.0f)
                text_timeout_ads->text = std::to_string(shown) + " сек. до показа рекламы";
        }
        if (timer_3sec <= 0.0f)
        {
            // ShowADS tests the cool-down again: a reward paid during the countdown adds 16 s, and
            // then the panel closes without an ad.
            ShowADS();
            engine::SetActive(TextTimeOutAd, false);
            timer_show_ads_in_game = false;
        }
    }

    if (shared::GameControl::driving && global_timer <= 0.0f)
    {
        // The followed car can change or be absent, so it is looked up anew on each of these
        // frames and tested before use.
        engine::GameObject* followed = car_camera ? car_camera->target() : nullptr;
        AIVehicleComponent = followed ? followed->getComponent<kit::CarController>() : nullptr;
        if (AIVehicleComponent && AIVehicleComponent->speedKmh() > 5.0f)
        {
            // Only time above 5 km/h counts; standing still or a running cool-down pauses this
            // clock without resetting it.
            driving_time_to_ads -= dt;
            if (driving_time_to_ads <= 0.0f)
            {
                ShowAdsTimer();
                // Reset at once, or the next frame would restart the countdown. With 55 drawn and
                // steady driving, 5 s pass in the countdown, 16 s in the cool-down and the
                // remaining 50 s after it, so the next panel comes about 71 s after this one.
                driving_time_to_ads = static_cast<float>(engine::Random::Range(55, 100)); // 55..99 s
            }
        }
    }
}

void reclam_controller::ShowAdsTimer()
{
    engine::SetActive(TextTimeOutAd, true);
    // Read at every countdown, so a language changed during play is picked up; with nothing saved
    // the text is English.
    language_nomber = engine::PlayerPrefs::GetFloat(keys::language, 0.0f);
    timer_show_ads_in_game = true;
    timer_3sec = 5.0f;
}

void reclam_controller::SelectRU_Advertisements()
{
    if (Reclam_contr_ya* y = ya()) y->RequestInterstitial_Ya();
    Debug::Log("Regional ads: home-region interstitial requested");
}

void reclam_controller::SelectEN_Advertisements()
{
    if (Reclam_contr_ya* y = ya()) y->RequestInterstitial_Ya_mediation();
    Debug::Log("Regional ads: mediation interstitial requested");
}

void reclam_controller::First_Load_Rewarded_AD()
{
    // Later calls do nothing, because after the first request the rewarded component renews its
    // own videos.
    if (!first_load_ad) return;
    if (Reclam_contr_ya_rewarded* r = ya_rewarded()) r->RequestRewarded_Ya();
    first_load_ad = false;
}

void reclam_controller::ShowADS()
{
    if (global_timer >= 0.5f) return;
    if (Reclam_contr_ya* y = ya()) y->ShowInterstitial_Ya();
    // Added even when no ad was loaded. From 0.4 left it becomes 16.4, so the next show is
    // possible about 15.9 s later.
    global_timer += kShowPush;
}

void reclam_controller::ShowBrivoADS()
{
    if (global_timer >= 0.5f) return;
    if (brivo_failed)
    {
        if (Reclam_contr_ya* y = ya()) y->ShowInterstitial_Ya();
    }
    else
    {
        engine::Ref<reclam_controller> self(this);
        adsdk::ShowListener show;
        show.onShowFailure = [](const std::string& placement, adsdk::ShowError e, const std::string& message)
        { Debug::Log("Error showing Ad Unit " + placement + ": " + adsdk::ToString(e) + " - " + message); };
        show.onShowStart = [](const std::string&) {};
        show.onShowClick = [](const std::string&) {};
        // A placement is loaded again only after its show completes, ready for the next
        // ShowBrivoADS.
        show.onShowComplete = [self](const std::string&, adsdk::ShowCompletionState)
        {
            if (self) self->LoadPrimary();
        };
        adsdk::PrimaryAds::Show(_video, show);
    }
    global_timer += kShowPush;
}

void reclam_controller::ShowRewardedAD()
{
    // The wait is added in GetRewards and not here, so a video closed early costs the player none.
    if (timer >= 0.5f) return;
    if (Reclam_contr_ya_rewarded* r = ya_rewarded()) r->ShowRewardedAd();
}

void reclam_controller::GetRewards()
{
    shared::Garage_controller::moneys += kReward;
    // Saved at once, before the texts are refreshed, so the payout does not depend on a garage
    // object being present.
    engine::PlayerPrefs::SetInt(keys::moneys_save, shared::Garage_controller::moneys);
    if (garage_controller)
        if (auto* g = garage_controller->getComponent<Garage_controller>()) g->InsertAllText();
    global_timer += kShowPush;
    timer += kRewardWait;
    // The sum in this text is fixed and does not follow kReward.
    Debug::Log("+400 moneys");
}

Reclam_contr_ya* reclam_controller::ya() const
{
    return gameObject().getComponent<Reclam_contr_ya>();
}

Reclam_contr_ya_rewarded* reclam_controller::ya_rewarded() const
{
    return gameObject().getComponent<Reclam_contr_ya_rewarded>();
}
