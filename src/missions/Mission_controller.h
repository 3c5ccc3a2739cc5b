// The story's missions: start, completion, rewards and failure.
#pragma once

#include "platform/engine/Component.h"
#include "state/Shared.h"

// Its process-wide values (intro_mission, MissionActive, end_cutscene) come from shared::Mission_controller.
class Mission_controller : public engine::Component, public shared::Mission_controller
{
};
