// The story's missions: start, completion, rewards and failure.
#pragma once

#include "platform/engine/Component.h"

class Mission_controller : public engine::Component
{
public:
    // Process-wide values: they live for the whole run; a scene load does not reset them.
    static bool intro_mission; // true while the intro mission has not been completed
    static bool MissionActive; // a mission is running
    static bool end_cutscene;  // the last cutscene has ended
};
