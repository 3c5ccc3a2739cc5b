#include "ads/rotator_reclam.h"

#include "ads/reclam_controller.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

#include <string>

// The process-wide values of rotator_reclam are defined and registered with the others in state/Shared.cpp.

using engine::Debug;

void rotator_reclam::Awake()
{
    Expose("Reclam_Get_in_car", &rotator_reclam::Reclam_Get_in_car);
}

void rotator_reclam::Start()
{
    reclam_on_easy = false;
    reclam_on_car = false;
    reclam_on_hard = false;
    no_ads = engine::Device::SystemMemoryMB() <= kLowMemoryMB;
}

void rotator_reclam::Reclam_Get_in_car()
{
    reclam_on_car = true;
}

void rotator_reclam::Update()
{
    if (no_ads) return;
    reclam_controller* ads = controller();
    // the draws below take every value of their ranges: 1 in 3 for the car, 30/29/41 in 100 for
    // a garage action, 11 in 100 primary for leaving the garage
    if (reclam_on_car)
    {
        random_easy_reclam = engine::Random::Range(1, 4);
        Debug::Log("ADS Random get in car" + std::to_string(random_easy_reclam));
        if (random_easy_reclam == 2)
        {
            if (ads) ads->ShowADS();
            Debug::Log("ads_get_in_car");
        }
        reclam_on_car = false;
    }
    if (reclam_on_easy)
    {
        random_easy_reclam = engine::Random::Range(0, 100);
        Debug::Log(std::to_string(random_easy_reclam));
        if (random_easy_reclam < 30 && ads) ads->ShowADS();
        if (random_easy_reclam > 70 && ads) ads->ShowBrivoADS();
        reclam_on_easy = false;
    }
    if (reclam_on_hard)
    {
        random_hard_reclam = engine::Random::Range(0, 100);
        if (ads)
        {
            if (random_hard_reclam <= 10)
                ads->ShowBrivoADS();
            else
                ads->ShowADS();
        }
        reclam_on_hard = false;
    }
}

reclam_controller* rotator_reclam::controller() const
{
    return gameObject().getComponent<reclam_controller>();
}
