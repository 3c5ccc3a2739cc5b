/*
 * A looping routine copies the shared driving flag onto the smoke object; it waits first, so the
 * object's initial state holds until the first check.
 */
#include "player/Exhaust_Gas_control.h"

#include "state/Shared.h"

#include "platform/engine/GameObject.h"

void Exhaust_Gas_control::Start()
{
    RegisterRoutine("Exhaust_work", &Exhaust_Gas_control::Exhaust_work);
    StartRoutine("Exhaust_work");
}

engine::Routine Exhaust_Gas_control::Exhaust_work()
{
    for (;;)
    {
        co_await engine::WaitSeconds(kCheckEvery);
        engine::SetActive(normalExhaustGas1, shared::GameControl::driving);
    }
}
