#include "platform/nav/NavMeshAgent.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/nav/Navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cmath>

namespace nav
{

namespace
{
// How far from the mesh a destination may lie and still be taken (the nearest mesh point is used).
constexpr float kDestinationReach[3] = {4.0f, 8.0f, 4.0f};
} // namespace

void NavMeshAgent::OnEnable()
{
    distStep_ = -1;
    nav_ = &scene().system<Navigation>();
    if (!haveWritten_) lastPos_ = transform().position();
    nav_->attach(this);
}

void NavMeshAgent::OnDisable()
{
    distStep_ = -1;
    if (nav_) nav_->detach(this);
}

bool NavMeshAgent::setDestination(const Vector3& target)
{
    destination_ = target;
    Navigation& nav = scene().system<Navigation>();
    if (!nav.ensureBuilt()) return false;
    dtNavMeshQuery* q = nav.mesh().query();
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(q->findNearestPoly(&target.x, kDestinationReach, &filter, &ref, nearest)) || !ref)
        return false;
    target_ = Vector3(nearest[0], nearest[1], nearest[2]);
    hasDestination_ = true;
    arrived_ = false;
    targetRequested_ = false;
    distStep_ = -1;
    if (crowdIndex_ >= 0 && !stopped_) requestTarget();
    return true;
}

void NavMeshAgent::requestTarget()
{
    if (!nav_ || !nav_->crowd() || crowdIndex_ < 0) return;
    dtCrowd* crowd = nav_->crowd();
    dtPolyRef ref = 0;
    float nearest[3];
    dtQueryFilter filter;
    crowd->getNavMeshQuery()->findNearestPoly(&target_.x, crowd->getQueryHalfExtents(), &filter, &ref,
                                              nearest);
    if (!ref)
        crowd->getNavMeshQuery()->findNearestPoly(&target_.x, kDestinationReach, &filter, &ref, nearest);
    targetRequested_ = ref && crowd->requestMoveTarget(crowdIndex_, ref, &target_.x);
}

void NavMeshAgent::resetPath()
{
    distStep_ = -1;
    hasDestination_ = false;
    arrived_ = false;
    targetRequested_ = false;
    if (nav_ && nav_->crowd() && crowdIndex_ >= 0) nav_->crowd()->resetMoveTarget(crowdIndex_);
}

bool NavMeshAgent::pathPending() const
{
    if (!hasDestination_ || arrived_ || stopped_) return false;
    if (!targetRequested_) return true;
    if (!nav_ || !nav_->crowd() || crowdIndex_ < 0) return true;
    const unsigned char s = nav_->crowd()->getAgent(crowdIndex_)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMeshAgent::remainingDistance() const
{
    if (!hasDestination_) return 0.0f;
    const Vector3 pos = nextPosition();
    if (arrived_ || !nav_ || !nav_->crowd() || crowdIndex_ < 0) return engine::Distance(pos, target_);
    // Worked out once per crowd step at most: the crowd is what moves the agent along its path.
    if (distStep_ == nav_->crowdSteps()) return distCache_;
    const dtCrowdAgent* ag = nav_->crowd()->getAgent(crowdIndex_);
    float d = engine::Distance(pos, target_);
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0)
    {
        // Measured along the corridor's straight path, as far as its next few corners: a path that
        // turns more often than that before its end is still long, and its length is not known
        // (infinite), so a walker on a long way across town costs no more than one near its goal.
        float pts[kKnownCorners * 3];
        int n = 0;
        nav_->crowd()->getNavMeshQuery()->findStraightPath(
            ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(), pts,
            nullptr, nullptr, &n, kKnownCorners);
        if (n > 0)
        {
            d = 0.0f;
            const float* prev = ag->npos;
            for (int i = 0; i < n; ++i)
            {
                d += dtVdist(prev, &pts[i * 3]);
                prev = &pts[i * 3];
            }
            if (ag->partial || n == kKnownCorners) d = INFINITY; // the end is not reached by this path
        }
    }
    distStep_ = nav_->crowdSteps();
    distCache_ = d;
    return d;
}

void NavMeshAgent::setIsStopped(bool stopped)
{
    if (stopped == stopped_) return;
    stopped_ = stopped;
    distStep_ = -1;
    if (!nav_ || !nav_->crowd() || crowdIndex_ < 0) return;
    if (stopped)
    {
        const float zero[3] = {0.0f, 0.0f, 0.0f};
        nav_->crowd()->requestMoveVelocity(crowdIndex_, zero);
        targetRequested_ = false;
    }
    else if (hasDestination_ && !arrived_)
        requestTarget();
}

bool NavMeshAgent::warp(const Vector3& position)
{
    distStep_ = -1;
    lastPos_ = position;
    written_ = position;
    haveWritten_ = true;
    bodyHoldsHeight_ = false;
    followUntil_ = -1.0;
    if (updatePosition_) transform().setPosition(position);
    if (!nav_ || !nav_->crowd() || crowdIndex_ < 0) return true;
    dtCrowd* crowd = nav_->crowd();
    crowd->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
    const bool keepUpdate = updatePosition_;
    updatePosition_ = false; // place the crowd agent at lastPos_
    nav_->addToCrowd(*this);
    updatePosition_ = keepUpdate;
    if (crowdIndex_ < 0) return false;
    if (stopped_)
    {
        const float zero[3] = {0.0f, 0.0f, 0.0f};
        crowd->requestMoveVelocity(crowdIndex_, zero);
    }
    else if (hasDestination_ && !arrived_)
        requestTarget();
    return crowd->getAgent(crowdIndex_)->state != DT_CROWDAGENT_STATE_INVALID;
}

void NavMeshAgent::pushParams()
{
    if (!nav_ || !nav_->crowd() || crowdIndex_ < 0) return;
    dtCrowd* crowd = nav_->crowd();
    dtCrowdAgentParams p = crowd->getAgent(crowdIndex_)->params;
    p.maxSpeed = speed_;
    p.maxAcceleration = acceleration_;
    p.radius = radius_;
    p.height = height_;
    p.collisionQueryRange = radius_ * 12.0f;
    p.pathOptimizationRange = radius_ * 30.0f;
    crowd->updateAgentParameters(crowdIndex_, &p);
}

void NavMeshAgent::setSpeed(float v)
{
    speed_ = std::max(0.0f, v);
    pushParams();
}

void NavMeshAgent::setAcceleration(float a)
{
    acceleration_ = std::max(0.0f, a);
    pushParams();
}

void NavMeshAgent::setRadius(float r)
{
    radius_ = std::max(0.01f, r);
    pushParams();
}

void NavMeshAgent::setHeight(float h)
{
    height_ = std::max(0.1f, h);
    pushParams();
}

void NavMeshAgent::setUpdatePosition(bool on)
{
    if (on == updatePosition_) return;
    updatePosition_ = on;
    if (on)
    {
        // Taking the body back: it starts where the simulation is.
        const Vector3 p = nextPosition();
        transform().setPosition(p);
        written_ = p;
        haveWritten_ = true;
        followUntil_ = -1.0;
    }
}

Vector3 NavMeshAgent::desiredVelocity() const
{
    if (!nav_ || !nav_->crowd() || crowdIndex_ < 0) return Vector3(0.0f);
    const float* v = nav_->crowd()->getAgent(crowdIndex_)->nvel;
    return Vector3(v[0], v[1], v[2]);
}

Vector3 NavMeshAgent::velocity() const
{
    if (!nav_ || !nav_->crowd() || crowdIndex_ < 0) return Vector3(0.0f);
    const float* v = nav_->crowd()->getAgent(crowdIndex_)->vel;
    return Vector3(v[0], v[1], v[2]);
}

Vector3 NavMeshAgent::nextPosition() const
{
    if (!nav_ || !nav_->crowd() || crowdIndex_ < 0)
        return updatePosition_ ? transform().position() : lastPos_;
    const float* p = nav_->crowd()->getAgent(crowdIndex_)->npos;
    return Vector3(p[0], p[1], p[2]);
}

} // namespace nav
