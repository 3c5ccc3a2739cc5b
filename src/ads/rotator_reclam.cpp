#include "ads/rotator_reclam.h"

#include "platform/engine/Shared.h"

bool rotator_reclam::reclam_on_easy = false;
bool rotator_reclam::reclam_on_hard = false;
bool rotator_reclam::no_ads = false;

KEL_SHARED(rotator_reclam, reclam_on_easy);
KEL_SHARED(rotator_reclam, reclam_on_hard);
KEL_SHARED(rotator_reclam, no_ads);
