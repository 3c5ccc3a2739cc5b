// The kit's shared traffic manager: the car camera, the player object that traffic, spawning
// and distance culling measure from, the road graph, and the live pedestrians and traffic
// cars. One per town scene; TrafficManager::instance() finds it.
#pragma once

#include "platform/engine/Component.h"

#include <memory>
#include <vector>

namespace kit
{

class CarCamera;
class WaypointGraph;

class TrafficManager : public engine::Component
{
public:
    engine::Ref<CarCamera> carCamera; // the car-following camera, enabled exactly while the player drives
    engine::Ref<engine::GameObject>
        player; // the object traffic measures from (the player; in the car it rides along)
    std::shared_ptr<WaypointGraph> graph; // the roads; null: no traffic driving

    static TrafficManager* instance(); // the live one, or null

    // Live counts. The spawner registers what it makes; the counts follow the objects, so one
    // that is destroyed (run over, culled far away, removed by a script) drops out by itself.
    void registerHuman(engine::GameObject* o);
    void registerCar(engine::GameObject* o);
    int liveHumans() const;
    int liveCars() const;
    std::vector<engine::GameObject*> humans() const;
    std::vector<engine::GameObject*> cars() const;

    void Awake() override;
    void Start() override; // the car camera starts switched off unless the player is already driving
    void OnDestroy() override;

private:
    std::vector<engine::Ref<engine::GameObject>> humans_, cars_;
};

} // namespace kit
