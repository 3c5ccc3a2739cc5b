// Turns the ad requests raised elsewhere (getting into the car, garage menu actions, leaving the
// garage) into random ad decisions on the next frame. Devices with 2000 MB of memory or less get
// none of these ads.
#pragma once

#include "platform/engine/Component.h"
#include "state/Shared.h"

class reclam_controller;

// Its process-wide values (reclam_on_easy, reclam_on_hard, no_ads) come from shared::rotator_reclam.
class rotator_reclam : public engine::Component, public shared::rotator_reclam
{
public:
    static constexpr int kLowMemoryMB = 2000;

    bool reclam_on_car = false; // getting into the car asks for an ad
    int random_easy_reclam = 0; // the last draw for a car or "easy" request
    int random_hard_reclam = 0; // the last draw for a "hard" request

    void Reclam_Get_in_car();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    reclam_controller* controller() const;
};
