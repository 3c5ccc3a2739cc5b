// The town's choice of the regional ad network's interstitial unit, made once as the town loads
// from the region the country check remembered: the home-region unit when "ads_ru_region" exists,
// the mediation unit otherwise. It lives on the town's ad object; the choice is kept in
// shared::reclam_init_country::regional_ad_unit for the ad controller to request from.
#pragma once

#include "platform/engine/Component.h"
#include "state/Shared.h"

class reclam_init_country : public engine::Component, public shared::reclam_init_country
{
public:
    void Start() override;
};
