#include "player/GameControl.h"

#include "engine/Shared.h"

engine::Ref<GameControl> GameControl::manager;
float GameControl::accelFwd = 0.0f;
float GameControl::accelBack = 0.0f;
float GameControl::steerAmount = 0.0f;
bool GameControl::shift = false;
bool GameControl::brake = false;
bool GameControl::driving = false;
bool GameControl::jump = false;

KEL_SHARED(GameControl, manager);
KEL_SHARED(GameControl, accelFwd);
KEL_SHARED(GameControl, accelBack);
KEL_SHARED(GameControl, steerAmount);
KEL_SHARED(GameControl, shift);
KEL_SHARED(GameControl, brake);
KEL_SHARED(GameControl, driving);
KEL_SHARED(GameControl, jump);
