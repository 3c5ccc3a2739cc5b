// The seven houses for sale and the home. It shows the house markers from the saved purchases
// and the story's state (none before the intro is done, no buy markers during a mission), fills
// and opens the offer and shortfall panels for the buy marker the player stands in, and sells the
// house: the price leaves the wallet, the purchase is saved and the garage shows the bought-house
// notice.
#pragma once

#include "platform/engine/Component.h"

#include <vector>

namespace ui
{
class Text;
}

class HousesController : public engine::Component
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<ui::Text>;

    static constexpr int kHousesForSale = 7;

    GameObjectRef GarageController;                     // carries Garage_controller
    std::vector<GameObjectRef> marker_tp_icon_my_house; // 0 the home, n + 1 house n
    std::vector<GameObjectRef> marker_buy_house;        // house n's buy marker
    std::vector<GameObjectRef> marker_exit_house;       // the exit markers inside the houses
    std::vector<int> houses_price;                      // house n's money price
    GameObjectRef PanelBuyHouse;                        // the offer, with the buy button
    GameObjectRef PanelNoMoney;                         // the shortfall
    TextRef TextBuyHouse, TextButtonBuy, TextNoMoney;   // the offer, the button label, the shortfall
    int current_house_purchased = 0;                    // the house whose marker was last entered or left

    void Check_purchased_houses();                               // every marker from the saves and the story
    void House_controller_status(int price_nomber, int buy_yes); // 1 offer, 0 shortfall, 2 close both
    void Button_buy_house();                                     // the offer's buy button

    int Price(int house) const; // house n's price; 0 for a house the scene gave none

    void Awake() override;
    void Start() override;
};
