// Keeps the streets around the player alive: a set number of traffic cars on the road graph
// and of pedestrians beside it. New ones appear out of sight between spawnMin and spawnMax from
// the player; the spawner's own ones that are farther than despawnDistance and out of sight
// go. It does nothing while the traffic manager has no player. The templates are the scene
// builder's (a traffic car carries a CarController and a TrafficDriver; one without a driver
// gets one).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"

#include <functional>
#include <vector>

namespace kit
{

class TrafficSpawner : public engine::Component
{
public:
    std::vector<engine::Template> carTemplates;
    std::vector<engine::Template> humanTemplates;
    int carCount = 8;       // traffic cars kept around the player
    int humanCount = 12;    // pedestrians kept around the player
    float spawnMin = 70.0f; // metres from the player
    float spawnMax = 170.0f;
    float despawnDistance = 230.0f;
    float checkInterval = 1.0f;                    // seconds between checks
    int maxPerCheck = 2;                           // of each kind, so a fresh town fills over a few seconds
    std::vector<engine::Vector3> humanSpawnPoints; // pavements; empty: beside the road graph's lanes
    // Refines or refuses a pedestrian's place (e.g. the nearest point on the navigation mesh).
    std::function<bool(engine::Vector3&)> placeHuman;

    void step(); // one check: top up and thin out (the routine calls it every checkInterval)
    // Keeps at most n traffic cars from now on, removing the newest beyond that at once (seen or
    // not): a quiet road for a test drive or a scripted scene.
    void Keep_cars(int n);
    int spawnedCars() const;
    int spawnedHumans() const;

    void Awake() override;
    void Start() override;

private:
    engine::Routine Keep_traffic();
    bool spawnCar(const engine::Vector3& player);
    bool spawnHuman(const engine::Vector3& player);
    void despawn(const engine::Vector3& player);
    std::vector<engine::Ref<engine::GameObject>> cars_, humans_;
};

bool SeenByAnyCamera(engine::GameObject& o); // any of its renderers is on some enabled camera's screen
bool PointSeenByAnyCamera(const engine::Vector3& p, float radius);

} // namespace kit
