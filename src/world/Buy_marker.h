// A house's buy marker in the street. Once a second it compares the wallet with the house's price
// and shows its green look (affordable) or its red one; a player stepping in opens the offer or
// the shortfall panel, and stepping out closes them.
#pragma once

#include "platform/engine/Component.h"

class Buy_marker : public engine::Component
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;

    int house_nomber = 0;             // 0..6
    GameObjectRef Houses_controller;  // carries HousesController
    GameObjectRef Marker_buy_yes;     // the look when the wallet holds the price
    GameObjectRef Marker_buy_nomoney; // the look when it does not
    bool buy_yes = false;             // the last money check passed

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;

private:
    engine::Routine Check_player_moneys();
    void StartMoneyCheck();
    void Report(int status);

    bool started_ = false;      // Start has run: the money check belongs to the marker from then on
    bool playerInside_ = false; // the player stands in the marker
};
