// When interstitials are shown and by which network: the primary network's set-up and answers,
// the two cool-downs, the driving-time ad with its five-second countdown, the rewarded payout of
// 400 money and the watch-video caption. It sits on the town's ad object with rotator_reclam,
// Reclam_contr_ya, Reclam_contr_ya_rewarded and reclam_init_country.
#pragma once

#include "platform/engine/Component.h"

#include <string>

namespace ui
{
class Text;
}
namespace kit
{
class CarCamera;
class CarController;
} // namespace kit

class Reclam_contr_ya;
class Reclam_contr_ya_rewarded;

class reclam_controller : public engine::Component
{
public:
    static constexpr int kReward = 400;       // money paid for a rewarded video, whatever the network says
    static constexpr float kShowPush = 16.0f; // each show or reward holds the next interstitial off
    static constexpr float kRewardWait = 30.0f;

    std::string _video = "main_interstitial_android"; // the primary network's placement
    std::string androidGameID = "kelmirad-house-ads";
    bool testMode = false;
    engine::Ref<engine::GameObject> garage_controller; // its texts are refreshed after a reward
    engine::Ref<engine::GameObject> TextTimeOutAd;     // the panel shown before a driving-time ad
    engine::Ref<ui::Text> text_whatchvideo;            // caption of the watch-video button
    engine::Ref<ui::Text> text_timeout_ads;            // the countdown's words inside TextTimeOutAd
    bool tovik_rewarded_video_ready = false;           // a regional rewarded ad has loaded
    float global_timer = 0.0f;                         // interstitial cool-down, s
    float timer = 0.0f;                                // rewarded cool-down, s
    bool first_ads = false;    // show the first regional interstitial as soon as it loads
    bool first_load_ad = true; // the first rewarded request is still to be made
    bool brivo_failed = false; // the primary network failed: its shows go to the regional one
    bool timer_show_ads_in_game = false;
    float timer_3sec = 0.0f;
    float language_nomber = 0.0f;
    float driving_time_to_ads = 30.0f;
    engine::Ref<kit::CarController> AIVehicleComponent; // the followed car, looked up while driving
    engine::Ref<kit::CarCamera> car_camera;             // the kit's car camera, whose car is followed

    void ShowAdsTimer();
    void SelectRU_Advertisements();
    void SelectEN_Advertisements();
    void First_Load_Rewarded_AD();
    void ShowADS();
    void ShowBrivoADS();
    void ShowRewardedAD();
    void GetRewards();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Reclam_contr_ya* ya() const;
    Reclam_contr_ya_rewarded* ya_rewarded() const;
    void LoadPrimary();
};
