#include "garage/Garage_controller.h"

#include "engine/Shared.h"

int Garage_controller::moneys = 0;
int Garage_controller::gold_parts = 0;
int Garage_controller::secretpack = 0;
int Garage_controller::secretpack_maxcount = 0;
int Garage_controller::game_quality = 1;

KEL_SHARED(Garage_controller, moneys);
KEL_SHARED(Garage_controller, gold_parts);
KEL_SHARED(Garage_controller, secretpack);
KEL_SHARED(Garage_controller, secretpack_maxcount);
KEL_SHARED(Garage_controller, game_quality);
