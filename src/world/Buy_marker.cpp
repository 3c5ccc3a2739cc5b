#include "world/Buy_marker.h"

#include "garage/Garage_controller.h"
#include "world/HousesController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"

namespace
{
void Show(const engine::Ref<engine::GameObject>& o, bool shown)
{
    if (engine::GameObject* g = o.get(); g && g->activeSelf() != shown) g->setActive(shown);
}
} // namespace

void Buy_marker::Awake()
{
    RegisterRoutine("Check_player_moneys", &Buy_marker::Check_player_moneys);
}

void Buy_marker::Start()
{
    Show(Marker_buy_yes, false);
    Show(Marker_buy_nomoney, false);
    buy_yes = false;
    started_ = true;
    StartMoneyCheck();
}

void Buy_marker::OnEnable()
{
    // a marker hidden for a mission stops its routines with it; shown again, it checks again
    if (started_) StartMoneyCheck();
}

void Buy_marker::OnDisable()
{
    // the marker goes (bought, or a mission began) with the player standing in it: that is leaving
    // it, so its panel does not stay open on a marker that is no longer there
    if (playerInside_ && !scene().tearingDown()) Report(2);
    playerInside_ = false;
}

void Buy_marker::StartMoneyCheck()
{
    if (!IsRoutineRunning("Check_player_moneys")) StartRoutine("Check_player_moneys");
}

engine::Routine Buy_marker::Check_player_moneys()
{
    co_await engine::WaitSeconds{1.0f};
    for (;;)
    {
        const HousesController* houses =
            Houses_controller ? Houses_controller->getComponent<HousesController>() : nullptr;
        const int price = houses ? houses->Price(house_nomber) : 0;
        buy_yes = Garage_controller::moneys >= price;
        Show(Marker_buy_nomoney, !buy_yes);
        Show(Marker_buy_yes, buy_yes);
        co_await engine::WaitSeconds{1.0f};
    }
}

void Buy_marker::Report(int status)
{
    if (engine::GameObject* o = Houses_controller.get())
        if (auto* houses = o->getComponent<HousesController>())
            houses->House_controller_status(house_nomber, status);
}

void Buy_marker::OnTriggerEnter(physics::Collider& other)
{
    if (!other.gameObject().compareTag("Player")) return;
    playerInside_ = true;
    Report(buy_yes ? 1 : 0);
}

void Buy_marker::OnTriggerExit(physics::Collider& other)
{
    if (!other.gameObject().compareTag("Player")) return;
    playerInside_ = false;
    Report(2);
}
