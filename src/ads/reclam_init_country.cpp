#include "ads/reclam_init_country.h"

#include "ads/reclam_controller.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "state/SavedKeys.h"

void reclam_init_country::Start()
{
    reclam_controller* ads = gameObject().getComponent<reclam_controller>();
    if (!ads) return;
    if (engine::PlayerPrefs::HasKey(keys::ads_ru_region))
        ads->SelectRU_Advertisements();
    else
        ads->SelectEN_Advertisements();
}
