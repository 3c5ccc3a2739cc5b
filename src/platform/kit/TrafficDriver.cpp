/*
 * Drives one car from the physics step by working through a short queue of stops. FixedUpdate
 * builds the queue, drops the stops the car has passed and refills it from the route or the road
 * graph. It then takes the lowest speed that the road, the bends and the probe ahead allow, and
 * steers at a point further along the same queue. stops_ and routeIndex_ run in parallel, so a
 * change to one needs the same change to the other. Setting or clearing a route only resets flags;
 * the next physics step rebuilds the queue from where the car then stands.
 */
#include "platform/kit/TrafficDriver.h"

#include "platform/kit/CarController.h"
#include "platform/kit/TrafficManager.h"
#include "platform/kit/WaypointGraph.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Queries.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

namespace kit
{
namespace
{
// bendLimit plans a standstill at the last queued stop, so the queue has to reach beyond the car's
// braking distance: from 45 km/h (12.5 m/s) at 3.5 m/s² that is 12.5² / 7, about 22 m.
constexpr int kQueued = 6; // stops kept ahead of the car

// The change of heading at b, measured on the ground plane so that slopes do not count as bends: 0
// is straight on, 90 a right angle, 180 straight back. Two points in the same place give 0.
float TurnDegrees(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c)
{
    engine::Vector3 u{b.x - a.x, 0, b.z - a.z}, v{c.x - b.x, 0, c.z - b.z};
    const float lu = engine::Magnitude(u), lv = engine::Magnitude(v);
    if (lu < 1e-3f || lv < 1e-3f) return 0.0f;
    // Rounding can carry the quotient just past 1, where acos would return NaN.
    return std::acos(std::clamp(glm::dot(u, v) / (lu * lv), -1.0f, 1.0f)) * engine::kRad2Deg;
}
} // namespace

CarController* TrafficDriver::car() const
{
    return gameObject().getComponent<CarController>();
}

const WaypointGraph* TrafficDriver::roads() const
{
    if (graph) return graph.get();
    if (TrafficManager* tm = TrafficManager::instance()) return tm->graph.get();
    return nullptr;
}

void TrafficDriver::setRoute(std::vector<engine::Vector3> points, bool loop)
{
    route_ = std::move(points);
    loopRoute_ = loop;
    started_ = false;
    finished_ = false;
}

void TrafficDriver::clearRoute()
{
    route_.clear();
    started_ = false;
    finished_ = false;
}

void TrafficDriver::OnEnable()
{
    if (CarController* c = car()) c->setDriver(Driver::Ai);
}

void TrafficDriver::OnDisable()
{
    // Only an AI driver is removed, so a car that someone else has taken over keeps its driver.
    if (CarController* c = car(); c && c->driver() == Driver::Ai) c->setDriver(Driver::None);
}

void TrafficDriver::Start()
{
    front_ = 0.0f;
    // The foremost face of the solid boxes on this object, along its own z: a box centred at 0.2
    // and 4.4 long gives 0.2 + 2.2 = 2.4 m.
    for (auto* box : gameObject().getComponents<physics::BoxCollider>())
        if (!box->isTrigger()) front_ = std::max(front_, box->center().z + box->size().z * 0.5f);
    if (front_ <= 0.0f) front_ = 2.0f;
    if (CarController* c = car(); c && isActiveAndEnabled()) c->setDriver(Driver::Ai);
}

// Leaves either two stops, one behind and one ahead, or none. With none started_ stays false, so
// FixedUpdate holds the car and tries again at each step.
void TrafficDriver::begin()
{
    stops_.clear();
    routeIndex_.clear();
    finished_ = false;
    const engine::Vector3 p = transform().position();
    const engine::Vector3 f = transform().forward();
    if (!route_.empty())
    {
        // The car's own position stands in as the stop behind, which makes the way to the first
        // route point an ordinary stretch of lane.
        stops_.push_back({p, 50.0f, -1});
        routeIndex_.push_back(-1);
        stops_.push_back({route_[0], 50.0f, -1});
        routeIndex_.push_back(0);
    }
    else if (const WaypointGraph* g = roads())
    {
        // the nearest lane that runs the way the car faces
        float best = 1e9f;
        int from = -1, to = -1;
        for (int i = 0; i < g->size(); ++i)
            for (int n : g->node(i).next)
            {
                const engine::Vector3 a = g->node(i).position, b = g->node(n).position;
                const engine::Vector3 ab = b - a;
                const float len2 = glm::dot(ab, ab);
                const float t = len2 > 1e-6f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
                float d = engine::Distance(p, a + ab * t);
                // The penalty is in metres: a lane running the car's way 10 m off beats an
                // oncoming one 2 m off, which counts as 52.
                if (glm::dot(ab, f) < 0.0f) d += 50.0f; // against the traffic: only if nothing else is near
                if (d < best) best = d, from = i, to = n;
            }
        if (from < 0) return;
        stops_.push_back({g->node(from).position, g->node(from).speedKmh, from});
        stops_.push_back({g->node(to).position, g->node(to).speedKmh, to});
        routeIndex_ = {-1, -1};
    }
    else
        return;
    started_ = true;
    extend();
}

// Finds the stop after the given one, or returns false where the route or road ends. On success it
// has already appended to routeIndex_, so the caller must append the stop to stops_ to keep the
// two in step.
bool TrafficDriver::nextStop(const Stop& from, Stop& out, int routeIndex)
{
    if (!route_.empty())
    {
        int next = routeIndex + 1;
        if (next >= static_cast<int>(route_.size()))
        {
            if (!loopRoute_) return false;
            next = 0;
        }
        out = {route_[next], 50.0f, -1};
        routeIndex_.push_back(next);
        return true;
    }
    const WaypointGraph* g = roads();
    if (!g || from.node < 0 || from.node >= g->size()) return false;
    std::vector<int> choices = g->node(from.node).next;
    if (choices.empty()) return false;
    // no U-turn where the road goes on some other way
    if (stops_.size() >= 2 && choices.size() > 1)
    {
        // The stop before the last is where the car would come from: after 2 then 5, with 2 and 7
        // to choose from, only 7 is left. A sole exit is kept even if it leads back.
        const int back = stops_[stops_.size() - 2].node;
        std::erase(choices, back);
    }
    const int pick = choices[engine::Random::Range(0, static_cast<int>(choices.size()))];
    out = {g->node(pick).position, g->node(pick).speedKmh, pick};
    routeIndex_.push_back(-1);
    return true;
}

void TrafficDriver::extend()
{
    while (static_cast<int>(stops_.size()) < kQueued)
    {
        Stop s;
        if (!nextStop(stops_.back(), s, routeIndex_.back())) break;
        stops_.push_back(s);
    }
}

// Projects the car onto the stretch between the first two stops, then walks lookAhead metres along
// the queue from there. With 3 m left before a bend and 5 m to look, the point lies 2 m beyond the
// bend. Needs at least two stops.
engine::Vector3 TrafficDriver::aimPoint(float lookAhead) const
{
    const engine::Vector3 p = transform().position();
    const engine::Vector3 a = stops_[0].position, b = stops_[1].position;
    const engine::Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-6f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 1.0f;
    engine::Vector3 at = a + ab * t;
    float left = lookAhead;
    for (size_t i = 1; i < stops_.size(); ++i)
    {
        const engine::Vector3 to = stops_[i].position;
        const float d = engine::Distance(at, to);
        if (d >= left) return at + (to - at) * (left / std::max(d, 1e-4f));
        left -= d;
        at = to;
    }
    return at; // the end of the road: aim at it
}

// The highest speed from which comfortDecel can still bring the car down to each stop's own speed
// in time, by v² + 2·a·d. For a right-angle bend 10 m ahead taken at 18 km/h (5 m/s) that is
// sqrt(25 + 70), about 9.7 m/s or 35 km/h.
float TrafficDriver::bendLimit(float speed) const
{
    const engine::Vector3 p = transform().position();
    float limit = 1e9f;
    float dist = engine::Distance(p, stops_[1].position);
    for (size_t i = 1; i < stops_.size(); ++i)
    {
        if (i > 1) dist += engine::Distance(stops_[i - 1].position, stops_[i].position);
        if (dist > 80.0f) break;
        float v;
        if (i + 1 < stops_.size())
        {
            const float turn =
                TurnDegrees(stops_[i - 1].position, stops_[i].position, stops_[i + 1].position);
            const float cruise = std::min(cruiseSpeed, stops_[i].speedKmh);
            v = engine::Lerp(cruise, cornerSpeed, turn / 90.0f) / 3.6f;
        }
        else
        {
            // nothing after this stop: the road or the route ends here
            v = 0.0f;
            // Aims to stand one metre short of the end.
            dist = std::max(0.0f, dist - 1.0f);
        }
        limit = std::min(limit, std::sqrt(v * v + 2.0f * comfortDecel * dist));
    }
    (void)speed;
    return limit;
}

// Sweeps a sphere towards the aim point, so the probe follows the lane into a bend. Hits on the
// car itself or on the ground are stepped over, for up to four casts, and 1e9 means nothing was
// found. It writes lead_ only when it finds an obstacle, so the caller clears that first.
float TrafficDriver::scanAhead(float speed)
{
    CarController* c = car();
    physics::Rigidbody* own = c ? c->body() : nullptr;
    const engine::Transform& t = transform();
    const engine::Vector3 up = t.up();
    const engine::Vector3 aim = aimPoint(std::max(minLookAhead, front_ + 2.0f));
    engine::Vector3 dir = engine::ProjectOnPlane(aim - t.position(), up);
    dir = engine::Magnitude(dir) > 1e-3f ? engine::Normalized(dir) : t.forward();
    const float radius = 0.75f;
    engine::Vector3 from = t.position() + t.forward() * (front_ - radius + 0.2f) + up * 0.85f;
    // Braking distance plus the gap and 10 m to spare: at 12.5 m/s about 22.3 + 4 + 10 = 36 m.
    const float range = std::max(12.0f, speed * speed / (2.0f * comfortDecel) + stopGap + 10.0f);
    float travelled = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        physics::RaycastHit hit;
        if (!physics::SphereCast(from, radius, dir, range - travelled, hit, obstacleMask,
                                 physics::QueryTriggers::Ignore))
            return 1e9f;
        const bool self = own && hit.rigidbody == own;
        // A dot product above 0.8 means a surface tilted less than about 37 degrees from the car's
        // own floor.
        const bool ground = glm::dot(hit.normal, up) > 0.8f && !hit.rigidbody; // the road rising ahead
        if (!self && !ground)
        {
            lead_ = hit.rigidbody ? glm::dot(hit.rigidbody->velocity(), dir) : 0.0f;
            return travelled + hit.distance + radius - 0.2f;
        }
        const float step = hit.distance + 0.3f;
        travelled += step;
        from += dir * step;
    }
    return 1e9f;
}

void TrafficDriver::FixedUpdate()
{
    CarController* c = car();
    if (!c) return;
    // Claims the car back at every step, so to hand it to another driver this component must be
    // disabled first.
    if (c->driver() != Driver::Ai) c->setDriver(Driver::Ai);
    if (!started_) begin();
    if (stops_.size() < 2)
    {
        finished_ = true;
        target_ = 0.0f;
        c->setAiInput(0.0f, 0.0f, true);
        return;
    }

    // passed the next stop: it becomes the one behind
    const engine::Vector3 p = transform().position();
    // One step may pass several closely spaced stops, hence the loop. The final pair is never
    // dropped, because aimPoint and bendLimit read stops_[1].
    while (stops_.size() >= 2)
    {
        const engine::Vector3 a = stops_[0].position, b = stops_[1].position;
        const engine::Vector3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 1e-6f ? glm::dot(p - a, ab) / len2 : 1.0f;
        const bool last = stops_.size() == 2;
        if ((t >= 1.0f || engine::Distance(p, b) < 1.5f) && !last)
        {
            stops_.erase(stops_.begin());
            routeIndex_.erase(routeIndex_.begin());
            extend();
        }
        else
            break;
    }

    const float v = c->forwardSpeedKmh() / 3.6f;
    const float speed = std::max(0.0f, v);
    lead_ = 0.0f;
    obstacle_ = scanAhead(speed);

    float target = std::min(cruiseSpeed, stops_[0].speedKmh) / 3.6f;
    target = std::min(target, bendLimit(speed));
    if (obstacle_ < 1e8f)
    {
        const float room = std::max(0.0f, obstacle_ - stopGap);
        // The speed that can be braked to nothing within the room left: an obstacle at 11 m leaves
        // 7 m, so sqrt(2 · 3.5 · 7) = 7 m/s.
        float allowed = std::sqrt(2.0f * comfortDecel * room);
        const float lead = std::max(0.0f, lead_);
        // The gap grows by 1.3 s of the leader's speed. Behind a car doing 5 m/s it is 4 + 6.5 =
        // 10.5 m, so at 8 m the limit is 5 - 2.5 · 0.4 = 4 m/s.
        const float wantedGap = stopGap + 1.3f * lead;
        // behind a moving car: match its speed, closing or opening the gap gently
        if (lead > 0.5f) allowed = std::min(allowed, std::max(0.0f, lead + (obstacle_ - wantedGap) * 0.4f));
        target = std::min(target, allowed);
    }
    // A looping route has no end. loopRoute_ counts only while there is a route, since clearRoute
    // leaves it as it was.
    const bool end = stops_.size() == 2 && engine::Distance(p, stops_[1].position) < 2.5f &&
                     !(route_.empty() ? false : loopRoute_);
    if (end && speed < 0.5f) finished_ = true;
    target_ = target * 3.6f;

    // steering: aim at a point down the lane, further at speed (pure pursuit)
    const float look = std::max(minLookAhead, speed * 0.9f);
    const engine::Vector3 aim = aimPoint(look);
    const engine::Vector3 local = transform().inverseTransformPoint(aim);
    // The floor on z keeps the angle below 90 degrees even when the point is beside or behind the
    // car.
    const float alpha = std::atan2(local.x, std::max(local.z, 0.1f));
    float wheelBase = 2.5f;
    if (c->wheels[CarController::kFR] && c->wheels[CarController::kBR])
        wheelBase = engine::Distance(c->wheels[CarController::kFR]->transform().localPosition(),
                                     c->wheels[CarController::kBR]->transform().localPosition());
    // The wheel angle whose arc passes through the aim point: a 2.5 m wheelbase, 5 m of look-ahead
    // and a 30 degree bearing give atan(0.5), about 27 degrees.
    const float wheel =
        std::atan(2.0f * wheelBase * std::sin(alpha) / std::max(look, 1.0f)) * engine::kRad2Deg;
    const float steer = wheel / std::max(1.0f, c->steerLock());

    // speed: pull towards the target, brake when well above it, hold still at a stop
    float throttle = 0.0f;
    bool hold = false;
    // Up to 1 m/s too fast the car just coasts, which keeps it from flicking between throttle and
    // brake around the target.
    const float err = target - v;
    if (target < 0.3f)
    {
        throttle = v > 0.7f ? -1.0f : 0.0f; // never so slow that the pedal turns into reverse
        hold = v <= 0.7f;
    }
    else if (err > 0.0f)
        throttle = std::clamp(err * 0.6f, 0.0f, 1.0f);
    else if (err < -1.0f)
        throttle = std::clamp(err * 0.35f, -1.0f, 0.0f);
    c->setAiInput(throttle, steer, hold);
}

} // namespace kit
