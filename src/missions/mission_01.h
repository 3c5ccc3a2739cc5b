// The intro mission: from the station by bus to the car park, by car to the new home by the sea,
// and a look round it. Its steps: the station's bus stop (the bus ride's cutscene follows), the
// car, the home's door (the player goes in), and the room (the closing cutscene). The two buses
// are the template's: the one at the station drives off once the player has ridden it, and the
// one at the car park leaves a little later.
#pragma once

#include "missions/story_mission.h"

class mission_01 : public story_mission
{
public:
    static constexpr float kSecondBusWait = 12.0f; // the car park's bus leaves this long after the ride
    static constexpr float kSecondBusLife = 20.0f; // and is gone this long after it left

    bool showUImissionPanel_after_cutscene = false; // ring the task in once no cutscene plays
    GameObjectRef Autobus_1;                        // waits at the station's stop
    GameObjectRef Autobus_2;                        // stands at the car park's stop after the ride

    void MissionTrigger(int trigger_value) override;
    void Update() override;

protected:
    void MissionStart() override;
    Spot EndPoint() const override;
    void MoreCleanUp() override;

private:
    engine::Routine Move_autobus2();
    void SwitchOnDriver(const GameObjectRef& bus);
    void Close(); // the last checkpoint
};
