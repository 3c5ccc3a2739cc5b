#include "platform/nav/Navigation.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameProfile.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSource.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace nav
{

namespace
{
constexpr float kMaxAgentRadius = 2.0f;
constexpr float kFollowSeconds = 0.25f; // a body moved by others within this long leads its agent
constexpr float kTeleport = 2.0f;       // a body that jumps further than this is warped, not walked
constexpr float kHeightSlack = 0.35f; // how far a body's own height may differ from the mesh's (kerbs, steps)
constexpr float kObstacleTopSpeed = 15.0f; // faster than this between two steps is a jump, not a walk
constexpr float kObstacleReachUp = 1.0f;   // how far above or below the mesh an obstacle still stands on it
constexpr float kObstacleSlip = 0.1f; // an obstacle its corridor cannot follow this closely is placed anew

dtCrowdAgentParams ObstacleParams(const NavMeshObstacle& o)
{
    // Never steered: no path, no avoidance of its own, and it takes any velocity at once.
    dtCrowdAgentParams p{};
    p.radius = std::min(o.radius(), kMaxAgentRadius);
    p.height = o.height();
    p.maxAcceleration = 1e4f;
    p.maxSpeed = kObstacleTopSpeed;
    p.collisionQueryRange = p.radius;
    p.pathOptimizationRange = p.radius;
    p.separationWeight = 0.0f;
    p.updateFlags = 0;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}
} // namespace

Navigation::Navigation(engine::Scene& scene) : scene_(scene) {}

Navigation::~Navigation()
{
    for (NavMeshAgent* a : agents_)
    {
        a->crowdIndex_ = -1;
        a->nav_ = nullptr;
    }
    for (NavMeshObstacle* o : obstacles_)
    {
        o->crowdIndex_ = -1;
        o->nav_ = nullptr;
    }
    if (crowd_) dtFreeCrowd(crowd_);
}

std::string Navigation::CacheDir()
{
    const std::string& d = engine::Application::dataDir();
    return d.empty() ? std::string() : (std::filesystem::path(d) / "navcache").string();
}

NavMeshGeometry Navigation::gatherSources() const
{
    NavMeshGeometry g;
    for (NavMeshSource* s : scene_.findObjectsOfType<NavMeshSource>(false))
        if (s->enabled()) s->appendTo(g);
    return g;
}

bool Navigation::build()
{
    return build(gatherSources());
}

bool Navigation::build(const NavMeshGeometry& geometry)
{
    triedBuild_ = true;
    sourcesChanged_ = false;
    resetCrowd(); // the crowd points into the old mesh
    triangulated_ = false;
    const bool ok = mesh_.build(geometry, settings_, cache_ ? CacheDir() : std::string());
    if (ok)
        engine::Debug::Log("Navigation: " + std::to_string(mesh_.tileCount()) + " tiles, " +
                           std::to_string(mesh_.polygonCount()) + " polygons" +
                           (mesh_.source() == NavBuildSource::Cache ? " (from the cache)" : ""));
    return ok;
}

bool Navigation::ensureBuilt()
{
    if (!mesh_.valid() && !triedBuild_ && sourcesChanged_) build();
    return mesh_.valid();
}

bool Navigation::samplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit)
{
    if (!ensureBuilt())
    {
        hit = NavMeshHit{};
        hit.position = point;
        hit.distance = INFINITY;
        return false;
    }
    return mesh_.samplePosition(point, maxDistance, areaMask, hit);
}

const NavMeshTriangulation& Navigation::triangulation()
{
    ensureBuilt();
    if (!triangulated_)
    {
        triangulation_ = mesh_.triangulation();
        triangulated_ = true;
    }
    return triangulation_;
}

int Navigation::agentCount() const
{
    return static_cast<int>(agents_.size());
}

void Navigation::attach(NavMeshAgent* agent)
{
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void Navigation::detach(NavMeshAgent* agent)
{
    if (crowd_ && agent->crowdIndex_ >= 0)
    {
        agent->lastPos_ = agent->nextPosition();
        crowd_->removeAgent(agent->crowdIndex_);
    }
    agent->crowdIndex_ = -1;
    agent->targetRequested_ = false;
    agents_.erase(std::remove(agents_.begin(), agents_.end(), agent), agents_.end());
}

void Navigation::attach(NavMeshObstacle* obstacle)
{
    if (std::find(obstacles_.begin(), obstacles_.end(), obstacle) == obstacles_.end())
        obstacles_.push_back(obstacle);
}

void Navigation::detach(NavMeshObstacle* obstacle)
{
    if (crowd_ && obstacle->crowdIndex_ >= 0) crowd_->removeAgent(obstacle->crowdIndex_);
    obstacle->crowdIndex_ = -1;
    obstacles_.erase(std::remove(obstacles_.begin(), obstacles_.end(), obstacle), obstacles_.end());
}

void Navigation::pushObstacleParams(NavMeshObstacle& o)
{
    if (!crowd_ || o.crowdIndex_ < 0) return;
    const dtCrowdAgentParams p = ObstacleParams(o);
    crowd_->updateAgentParameters(o.crowdIndex_, &p);
}

void Navigation::placeObstacles(double now)
{
    const dtNavMeshQuery* q = crowd_->getNavMeshQuery();
    const dtQueryFilter* filter = crowd_->getFilter(0);
    for (NavMeshObstacle* o : obstacles_)
    {
        const Vector3 body = o->transform().position();
        // Its velocity across the ground since the last step; none after a gap or a jump.
        Vector3 v(0.0f);
        const double since = now - o->lastTime_;
        if (o->lastTime_ >= 0.0 && since > 1e-4 && since < 0.2)
            v = (body - o->last_) / static_cast<float>(since);
        v.y = 0.0f;
        if (engine::Magnitude(v) > kObstacleTopSpeed) v = Vector3(0.0f);
        o->last_ = body;
        o->lastTime_ = now;

        // It stands on the mesh where the mesh lies within its radius of it, across the ground.
        const float r = std::min(o->radius_, kMaxAgentRadius);
        const float extents[3] = {r, kObstacleReachUp, r};
        dtPolyRef ref = 0;
        float at[3] = {body.x, body.y, body.z};
        q->findNearestPoly(&body.x, extents, filter, &ref, at);
        const float dx = at[0] - body.x, dz = at[2] - body.z;
        if (!ref || dx * dx + dz * dz > r * r)
        {
            if (o->crowdIndex_ >= 0) crowd_->removeAgent(o->crowdIndex_);
            o->crowdIndex_ = -1;
            o->velocity_ = Vector3(0.0f);
            continue;
        }
        o->velocity_ = v;
        if (o->crowdIndex_ >= 0)
        {
            dtCrowdAgent* ag = crowd_->getEditableAgent(o->crowdIndex_);
            ag->corridor.movePosition(at, const_cast<dtNavMeshQuery*>(q), filter);
            dtVcopy(ag->npos, ag->corridor.getPos());
            if (dtVdist2D(ag->npos, at) > kObstacleSlip)
            {
                crowd_->removeAgent(o->crowdIndex_); // it jumped, or went where its corridor cannot slide
                o->crowdIndex_ = -1;
            }
        }
        if (o->crowdIndex_ < 0)
        {
            const dtCrowdAgentParams p = ObstacleParams(*o);
            o->crowdIndex_ = crowd_->addAgent(at, &p);
            if (o->crowdIndex_ < 0) continue;
        }
        // The walkers' avoidance reads this step's velocity; the crowd moves it along, and the next
        // step puts it back where its object is.
        crowd_->requestMoveVelocity(o->crowdIndex_, &v.x);
        dtCrowdAgent* ag = crowd_->getEditableAgent(o->crowdIndex_);
        dtVcopy(ag->vel, &v.x);
        dtVcopy(ag->dvel, &v.x);
        dtVcopy(ag->nvel, &v.x);
    }
}

void Navigation::resetCrowd()
{
    for (NavMeshAgent* a : agents_)
    {
        if (a->crowdIndex_ >= 0) a->lastPos_ = a->nextPosition();
        a->crowdIndex_ = -1;
        a->targetRequested_ = false;
    }
    for (NavMeshObstacle* o : obstacles_)
        o->crowdIndex_ = -1;
    if (crowd_) dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    capacity_ = 0;
}

bool Navigation::ensureCrowd(int wanted)
{
    if (crowd_ && wanted <= capacity_) return true;
    if (!mesh_.valid()) return false;
    int cap = std::max(64, capacity_);
    while (cap < wanted)
        cap *= 2;
    resetCrowd(); // a larger crowd takes every agent again, each keeping its destination
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(cap, kMaxAgentRadius, mesh_.detourMesh()))
    {
        engine::Debug::LogError("Navigation: the crowd could not be made");
        if (crowd_) dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return false;
    }
    capacity_ = cap;
    // Medium avoidance quality: people on pavements need no more, and it keeps 100 walkers cheap.
    dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(0);
    p.velBias = 0.5f;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(0, &p);
    return true;
}

void Navigation::addToCrowd(NavMeshAgent& a)
{
    const Vector3 at = a.updatePosition_ ? a.transform().position() : a.lastPos_;
    dtCrowdAgentParams p{};
    p.radius = std::min(a.radius_, kMaxAgentRadius);
    p.height = a.height_;
    p.maxAcceleration = a.acceleration_;
    p.maxSpeed = a.speed_;
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = &a;
    // Agents placed off the mesh snap to the nearest point within a generous box.
    NavMeshHit hit;
    Vector3 place = at;
    if (mesh_.samplePosition(at, std::max(2.0f, a.height_ * 2.0f), kAllAreas, hit)) place = hit.position;
    a.crowdIndex_ = crowd_->addAgent(&place.x, &p);
    if (a.crowdIndex_ < 0) return;
    if (a.updatePosition_ && !a.haveWritten_)
    {
        a.written_ = at;
        a.haveWritten_ = true;
    }
    a.targetRequested_ = false;
    a.haveSimulated_ = false; // its first step places the body
}

void Navigation::animate(float dt)
{
    if (agents_.empty()) return;
    engine::ScopedPhase crowd(engine::FramePhase::Crowd);
    if (!ensureBuilt()) return;
    if (!ensureCrowd(static_cast<int>(agents_.size() + obstacles_.size()))) return;
    const double now = engine::Time::timeAsDouble();
    const dtNavMeshQuery* q = crowd_->getNavMeshQuery();
    const dtQueryFilter* filter = crowd_->getFilter(0);

    for (NavMeshAgent* a : agents_)
    {
        if (a->crowdIndex_ < 0) addToCrowd(*a);
        if (a->crowdIndex_ < 0) continue;
        dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
        if (a->updatePosition_)
        {
            const Vector3 body = a->transform().position();
            // A body whose height something else changed (its physics resting it on the ground, which
            // the mesh only approximates) keeps that height from then on; only its walk is the agent's.
            if (std::fabs(body.y - a->written_.y) > 1e-3f && std::fabs(body.y - a->written_.y) < kHeightSlack)
                a->bodyHoldsHeight_ = true;
            const Vector3 step = body - a->written_;
            const bool moved = std::sqrt(step.x * step.x + step.z * step.z) > 1e-3f ||
                               (!a->bodyHoldsHeight_ && std::fabs(step.y) > 1e-3f) ||
                               std::fabs(step.y) >= kHeightSlack;
            if (moved) a->followUntil_ = now + kFollowSeconds;
            if (moved && engine::Distance(body, Vector3(ag->npos[0], ag->npos[1], ag->npos[2])) > kTeleport)
            {
                a->warp(body);
                ag = crowd_->getEditableAgent(a->crowdIndex_);
            }
            else if ((moved || now < a->followUntil_) && ag->corridor.getPathCount() > 0)
            {
                // The body leads: slide the agent to it along the mesh surface.
                ag->corridor.movePosition(&body.x, const_cast<dtNavMeshQuery*>(q), filter);
                dtVcopy(ag->npos, ag->corridor.getPos());
                a->written_ = body;
            }
        }
        if (a->hasDestination_ && !a->targetRequested_ && !a->stopped_ && !a->arrived_) a->requestTarget();
    }
    placeObstacles(now);

    crowd_->update(dt, nullptr);

    for (NavMeshAgent* a : agents_)
    {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
        const Vector3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
        // Arrival: within the stopping distance of the end of the path, the agent stops steering.
        if (a->hasDestination_ && !a->arrived_ && !a->stopped_ &&
            ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0 &&
            (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        {
            float d = 0.0f;
            Vector3 from = pos;
            for (int i = 0; i < ag->ncorners; ++i)
            {
                const Vector3 c(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1],
                                ag->cornerVerts[i * 3 + 2]);
                d += engine::Distance(from, c);
                from = c;
            }
            // A partial path ends short of the goal; the crowd replans from there, so that is no arrival.
            const Vector3 end(ag->cornerVerts[(ag->ncorners - 1) * 3],
                              ag->cornerVerts[(ag->ncorners - 1) * 3 + 1],
                              ag->cornerVerts[(ag->ncorners - 1) * 3 + 2]);
            if (d <= std::max(a->stoppingDistance_, 0.05f) && engine::Distance(end, a->target_) < 0.5f)
            {
                a->arrived_ = true;
                crowd_->resetMoveTarget(a->crowdIndex_);
            }
        }
        // Only a moving agent writes: one standing still leaves a resting body to its physics, which
        // may hold it a little off the mesh's approximate surface without the two fighting.
        const bool simulatedMove = !a->haveSimulated_ || engine::Distance(pos, a->simulated_) > 1e-4f;
        a->simulated_ = pos;
        a->haveSimulated_ = true;
        if (a->updatePosition_ && now >= a->followUntil_ && simulatedMove)
        {
            Vector3 to = pos;
            const float bodyY = a->transform().position().y;
            if (a->bodyHoldsHeight_ && std::fabs(bodyY - pos.y) < kHeightSlack) to.y = bodyY;
            a->transform().setPosition(to);
            a->written_ = to;
        }
        if (a->updateRotation_)
        {
            const Vector3 v(ag->vel[0], 0.0f, ag->vel[2]);
            if (engine::Magnitude(v) > 0.1f)
            {
                engine::Transform& t = a->transform();
                t.setRotation(
                    engine::RotateTowards(t.rotation(), engine::LookRotation(v), a->angularSpeed_ * dt));
            }
        }
    }
}

bool SamplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit)
{
    engine::Scene* s = engine::Application::activeScene();
    if (!s)
    {
        hit = NavMeshHit{};
        return false;
    }
    return s->system<Navigation>().samplePosition(point, maxDistance, areaMask, hit);
}

const NavMeshTriangulation& CalculateTriangulation()
{
    static const NavMeshTriangulation none;
    engine::Scene* s = engine::Application::activeScene();
    return s ? s->system<Navigation>().triangulation() : none;
}

} // namespace nav
