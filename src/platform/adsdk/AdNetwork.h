// What the two ad networks share: their event delivery, on the main thread at the start of a
// frame, and the one full-screen ad overlay. Not for game code; the game talks to PrimaryAds.h
// and RegionalAds.h.
#pragma once

#include <functional>
#include <string>

namespace adsdk::detail
{

// Runs `event` on the main thread at the start of the first frame that begins `delaySeconds` of
// real time from now (ads run on real time: the game is paused under them).
void Post(float delaySeconds, std::function<void()> event);
// The same, once `ready` also holds (a connectivity probe has answered).
void PostWhen(float delaySeconds, std::function<bool()> ready, std::function<void()> event);
float LoadLatency(); // how long a load takes to answer, real seconds

enum class AdKind
{
    Interstitial,
    Rewarded
};

struct OverlayCallbacks
{
    std::function<void()> clicked;      // "Learn more" tapped
    std::function<void()> rewardEarned; // a rewarded video played to its end
    std::function<void(bool)> closed;   // the player closed it; true when watched to the end
};

inline constexpr float kInterstitialCloseAfter = 3.0f; // real seconds before the close button shows
inline constexpr float kRewardedCloseAfter = 5.0f;     // a rewarded video can be left after 5 s, unpaid
inline constexpr float kRewardedLength = 10.0f;        // and pays once it has played this long

bool OverlayShowing();
// Opens the overlay over the active scene with the game paused and silent; false (nothing
// opened) when an ad is already up or no scene plays. `card` picks one of the house ads.
bool OpenOverlay(AdKind kind, int card, OverlayCallbacks callbacks, std::string* whyNot);
int NextCard();       // the house ads take turns
bool RussianDevice(); // the ads speak the device's language

} // namespace adsdk::detail
