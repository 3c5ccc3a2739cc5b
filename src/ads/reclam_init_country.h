// At the town's load, makes the first interstitial request from the ad unit of the player's
// region, as the start menu's country detection left it in "ads_ru_region".
#pragma once

#include "platform/engine/Component.h"

class reclam_init_country : public engine::Component
{
public:
    void Start() override;
};
