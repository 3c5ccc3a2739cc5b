// Taras's second errand: the player walks in at his yard gate, Taras is already talking, and the
// same yard, talk and hill follow as in his first errand, without the broom and the postman. The
// template's other people and the bandits' car stay hidden throughout.
#pragma once

#include "missions/mission_02.h"

class mission_03 : public mission_02
{
public:
    GameObjectRef ManVlad, ManBandit_1, ManBandit_2, ManBandit_3, CarBandit;

protected:
    void MissionStart() override;
    void AfterTalk() override;
    bool Sweeps() const override { return false; }
};
