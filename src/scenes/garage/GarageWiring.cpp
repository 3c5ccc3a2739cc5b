// The garage's step of the town's wiring: after the car, the kit and the control bridge.
#include "scenes/garage/GarageScene.h"
#include "scenes/town/TownWiring.h"

KEL_TOWN_WIRING(500, "garage", [](engine::Scene& scene) { garage_scene::Build(scene); });
