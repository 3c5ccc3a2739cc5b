#include "world/HousesController.h"

#include "garage/Garage_controller.h"
#include "missions/Mission_controller.h"
#include "state/SavedKeys.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/Text.h"

#include <string>

using engine::PlayerPrefs;

namespace
{
void Show(const engine::Ref<engine::GameObject>& o, bool shown)
{
    if (engine::GameObject* g = o.get(); g && g->activeSelf() != shown) g->setActive(shown);
}

void Show(const std::vector<engine::Ref<engine::GameObject>>& list, size_t at, bool shown)
{
    if (at < list.size()) Show(list[at], shown);
}

void SetText(const engine::Ref<ui::Text>& t, const std::string& s)
{
    if (ui::Text* text = t.get()) text->text = s;
}
} // namespace

void HousesController::Awake()
{
    Expose("Check_purchased_houses", &HousesController::Check_purchased_houses);
    Expose("Button_buy_house", &HousesController::Button_buy_house);
}

void HousesController::Start()
{
    Check_purchased_houses();
    Show(PanelBuyHouse, false);
    Show(PanelNoMoney, false);
}

int HousesController::Price(int house) const
{
    return house >= 0 && house < static_cast<int>(houses_price.size()) ? houses_price[house] : 0;
}

void HousesController::Check_purchased_houses()
{
    if (Mission_controller::intro_mission) // the story has not let the player go yet
    {
        for (const auto& m : marker_tp_icon_my_house)
            Show(m, false);
        for (const auto& m : marker_buy_house)
            Show(m, false);
        for (const auto& m : marker_exit_house)
            Show(m, false);
        return;
    }
    Show(marker_tp_icon_my_house, 0, true); // the home is always the player's
    for (const auto& m : marker_exit_house)
        Show(m, true);
    for (int n = 0; n < kHousesForSale; ++n)
    {
        const bool owned = PlayerPrefs::HasKey(keys::house_purchased[n]);
        Show(marker_tp_icon_my_house, n + 1, owned);
        Show(marker_buy_house, n, !owned);
    }
    if (Mission_controller::MissionActive)
        for (const auto& m : marker_buy_house)
            Show(m, false);
}

void HousesController::House_controller_status(int price_nomber, int buy_yes)
{
    const float language = PlayerPrefs::GetFloat(keys::language, 0.0f);
    const std::string price = std::to_string(Price(price_nomber));
    if (language == 0.0f)
    {
        SetText(TextBuyHouse, "Buy this house for: " + price + "?");
        SetText(TextButtonBuy, "Buy");
        SetText(TextNoMoney, "Not enough money (" + price + ")");
    }
    else if (language == 1.0f)
    {
        SetText(TextBuyHouse, "Купить недвижимость за: " + price + "?");
        SetText(TextButtonBuy, "Купить");
        SetText(TextNoMoney, "Не хватает денег (" + price + ")");
    }
    if (buy_yes == 1)
    {
        Show(PanelBuyHouse, true);
        Show(PanelNoMoney, false);
    }
    else if (buy_yes == 0)
    {
        Show(PanelBuyHouse, false);
        Show(PanelNoMoney, true);
    }
    else if (buy_yes == 2)
    {
        Show(PanelBuyHouse, false);
        Show(PanelNoMoney, false);
    }
    current_house_purchased = price_nomber;
}

void HousesController::Button_buy_house()
{
    const int n = current_house_purchased;
    if (n < 0 || n >= kHousesForSale) return; // no house of ours: nothing to sell
    const int price = Price(n);
    // the offer showed after the marker's last money check, up to a second ago; money spent since
    // (a tuning bought, a fine) is looked at again here, so the wallet never goes below zero
    if (Garage_controller::moneys < price)
    {
        House_controller_status(n, 0);
        return;
    }
    Show(marker_tp_icon_my_house, static_cast<size_t>(n) + 1, true);
    Show(marker_buy_house, static_cast<size_t>(n), false);
    Garage_controller::moneys -= price;
    PlayerPrefs::SetInt(keys::moneys_save, Garage_controller::moneys);
    PlayerPrefs::SetInt(keys::house_purchased[n], 1);
    if (engine::GameObject* g = GarageController.get())
        if (auto* garage = g->getComponent<Garage_controller>()) garage->GiveDropToMe(7);
    Check_purchased_houses();
    // the house is the player's and its buy marker has gone from under the player's feet, so the
    // offer closes with it
    Show(PanelBuyHouse, false);
    Show(PanelNoMoney, false);
}
