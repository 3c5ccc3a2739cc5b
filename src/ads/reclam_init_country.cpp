#include "ads/reclam_init_country.h"

#include "state/SavedKeys.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Prefs.h"

void reclam_init_country::Start()
{
    // A town loaded before this visit's country check has finished uses the previous answer.
    if (engine::PlayerPrefs::HasKey(keys::ads_ru_region))
    {
        regional_ad_unit = kHomeRegionUnit;
        engine::Debug::Log("ads: the regional network is asked from its home-region unit");
    }
    else
    {
        regional_ad_unit = kMediationUnit;
        engine::Debug::Log("ads: the regional network is asked from its mediation unit");
    }
}
