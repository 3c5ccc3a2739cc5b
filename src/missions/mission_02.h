// The townsman's errands: Taras phones the new neighbour over to his yard on Market Street, puts
// down his broom to talk and sends the player to the postman with his parcel, up on the hill past
// Hill Road; the closing cutscene is the view from the hill. Its steps: the yard (the talk's
// cutscene follows, and the mission waits for its end) and the postman on the hill.
#pragma once

#include "missions/story_mission.h"

class mission_02 : public story_mission
{
public:
    bool waiting_to_end_cutscene = false; // a conversation cutscene plays; its end moves on
    int current_nomber_trigger = 0;       // the checkpoint whose cutscene is awaited

    GameObjectRef ManTaras;      // the townsman
    GameObjectRef ManTarasMetla; // his broom
    GameObjectRef ManMail;       // the postman

    void MissionTrigger(int trigger_value) override;
    void Update() override;

protected:
    void MissionStart() override;
    Spot EndPoint() const override;
    virtual void AfterTalk();                    // the conversation's cutscene is over
    virtual bool Sweeps() const { return true; } // Taras sweeps his yard with the broom

    void FindParts();
};
