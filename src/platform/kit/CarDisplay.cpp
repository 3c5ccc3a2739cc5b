/*
 * Each frame the display settles which car to report, reads its speed and passes the results to
 * the panel, the text and the get-out button. The two static helpers hold the rounding and the
 * offer rule and touch no state.
 */
#include "platform/kit/CarDisplay.h"

#include "platform/kit/CarCamera.h"
#include "platform/kit/CarController.h"
#include "platform/kit/GameLink.h"
#include "platform/kit/TrafficManager.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace kit
{

std::string CarDisplay::SpeedLabel(float kmh, bool russian)
{
    // The cast drops the fraction, so 57.9 shows as 57. NaN and infinity become 0 first, because
    // casting them to long is undefined.
    const long whole = std::isfinite(kmh) && kmh > 0.0f ? static_cast<long>(kmh) : 0L;
    return std::to_string(whole) + (russian ? " км/ч" : " km/h");
}

bool CarDisplay::GetOutOffered(float kmh, bool leavingAllowed)
{
    return leavingAllowed && kmh < kGetOutBelowKmh;
}

void CarDisplay::Update()
{
    const GameLink& link = GameLink::current();
    CarController* c = car.get();
    if (!c)
        if (TrafficManager* tm = TrafficManager::instance())
            if (CarCamera* cam = tm->carCamera.get())
                if (engine::GameObject* t = cam->target()) c = t->getComponent<CarController>();
    const float kmh = c ? c->speedKmh() : 0.0f;
    const bool driving = link.isDriving();
    engine::SetActive(panel, driving);
    if (speedText) speedText->text = SpeedLabel(kmh, link.russian());
    if (getOutButton) engine::SetActive(getOutButton, GetOutOffered(kmh, link.leavingAllowed()));
}

} // namespace kit
