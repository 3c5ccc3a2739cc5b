#include "missions/Mission_controller.h"

#include "platform/engine/Shared.h"

bool Mission_controller::intro_mission = false;
bool Mission_controller::MissionActive = false;
bool Mission_controller::end_cutscene = false;

KEL_SHARED(Mission_controller, intro_mission);
KEL_SHARED(Mission_controller, MissionActive);
KEL_SHARED(Mission_controller, end_cutscene);
