// The driver of a traffic car (or a scripted bus): it keeps to its lane on the road graph
// (turning at random where roads fork) or drives a given route, slows for bends, keeps its
// distance from whatever is ahead and stops for obstacles, people and the player. Enabling the
// component switches the driver on; disabling it parks the car on its brakes.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kit
{

class CarController;
class WaypointGraph;

class TrafficDriver : public engine::Component
{
public:
    float cruiseSpeed = 45.0f; // km/h on an open road, below the road's own limit
    float cornerSpeed = 18.0f; // km/h through a right-angle turn
    float stopGap = 4.0f;      // metres left between the bumper and what it stops for
    float comfortDecel = 3.5f; // m/s² planned braking
    float minLookAhead = 5.0f; // metres of the lane ahead the steering aims at, at a crawl
    uint32_t obstacleMask = 0xffffffffu & ~(1u << 2);
    std::shared_ptr<WaypointGraph> graph; // null: the traffic manager's

    // A fixed route instead of the graph (a bus line); the car stops at its end unless it loops.
    void setRoute(std::vector<engine::Vector3> points, bool loop = false);
    void clearRoute();
    bool onRoute() const { return !route_.empty(); }
    bool finished() const { return finished_; }          // at the end of its route, or of a dead-end road
    float obstacleDistance() const { return obstacle_; } // metres to what is ahead, infinite when clear
    float targetSpeed() const { return target_; }        // km/h it is aiming for now
    CarController* car() const;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;

private:
    struct Stop
    {
        engine::Vector3 position;
        float speedKmh;
        int node; // graph node, -1 on a route
    };
    const WaypointGraph* roads() const;
    void begin();  // first stops, from where the car stands
    void extend(); // keeps a few stops queued ahead
    bool nextStop(const Stop& from, Stop& out, int routeIndex);
    engine::Vector3 aimPoint(float lookAhead) const;
    float bendLimit(float speed) const; // the speed the bends ahead allow now, m/s
    float scanAhead(float speed);       // distance to the nearest obstacle, metres
    std::vector<Stop> stops_;           // stops_[0] is behind the car, stops_[1] the next one
    std::vector<int> routeIndex_;       // per stop on a route: its index in route_
    std::vector<engine::Vector3> route_;
    bool loopRoute_ = false;
    bool started_ = false;
    bool finished_ = false;
    float obstacle_ = 1e9f;
    float target_ = 0.0f;
    float lead_ = 0.0f;  // speed of the body ahead along our way, m/s
    float front_ = 2.0f; // bumper distance ahead of the car's origin
};

} // namespace kit
