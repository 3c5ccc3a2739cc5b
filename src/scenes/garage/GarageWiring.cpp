/*
 * Builds the garage from the town's parts; a null result becomes false.
 */
#include "scenes/garage/GarageScene.h"
#include "scenes/town/TownWiring.h"

namespace garage_scene
{

bool WireGarage(town::TownParts& t)
{
    return Build(t.scene, {t.mainCamera, t.car, t.hud.canvas, &t.hud}) != nullptr;
}

} // namespace garage_scene
