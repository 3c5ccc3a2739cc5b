/*
 * Wipes the preferences for a new game and brings loaded wallet numbers into range.
 */
#include "state/SavedState.h"

#include "state/SavedKeys.h"
#include "platform/engine/Prefs.h"

#include <algorithm>

namespace state
{

void NewGameWipe(bool adsRuRegion)
{
    using engine::PlayerPrefs;
    // Read before DeleteAll removes the key; only its presence is kept, since it is rewritten as
    // 1.
    const bool keepNoRating = PlayerPrefs::HasKey(keys::no_rating_save);
    PlayerPrefs::DeleteAll();
    if (keepNoRating) PlayerPrefs::SetInt(keys::no_rating_save, 1);
    if (adsRuRegion) PlayerPrefs::SetFloat(keys::ads_ru_region, 1.0f);
}

int CleanMoney(int stored)
{
    return std::max(0, stored);
}
int CleanSecretPacks(int stored)
{
    return std::clamp(stored, 0, 20);
}

} // namespace state
