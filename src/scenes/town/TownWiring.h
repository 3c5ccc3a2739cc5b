// The town's game wiring: after the content is built, each subsystem hangs its components on the
// objects the content placed. A subsystem registers one step in its own file; the steps run in
// order, so later ones can rely on what earlier ones made.
//
//   100 the player's car and the two characters placed from their templates
//   200 the vehicle kit: cameras, traffic manager, player input, get-in handling, traffic
//   300 the control bridge and the driving HUD
//   400 the character's locomotion and the street and interior lights
//   500 the garage: wallet, upgrades, tuning, menus
//   600 the town controller
//   700 coins, drops, packs and houses
//   800 missions, prompts, minimap, props, pedestrians, train, ads
#pragma once

#include <functional>

namespace engine
{
class Scene;
}

namespace town
{

using WiringStep = std::function<void(engine::Scene&)>;

struct WiringRegistrar
{
    WiringRegistrar(int order, const char* name, WiringStep step);
};

void RunWiring(engine::Scene& scene); // every registered step, in order

} // namespace town

#define KEL_TOWN_WIRING_CAT2(a, b) a##b
#define KEL_TOWN_WIRING_CAT(a, b) KEL_TOWN_WIRING_CAT2(a, b)
// KEL_TOWN_WIRING(300, "control bridge", WireControlBridge);
#define KEL_TOWN_WIRING(order, name, step)                                                                   \
    static ::town::WiringRegistrar KEL_TOWN_WIRING_CAT(kelTownWiring_, __LINE__)(order, name, step)
