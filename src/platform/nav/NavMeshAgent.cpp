/*
 * Ties one walker to the crowd that the scene's Navigation owns: a destination is snapped to the
 * mesh, handed to the crowd as a move target, and progress is read back from the crowd's record of
 * the agent. Navigation gives out crowdIndex_ during its step, so a walker can have settings and a
 * destination before it is in the crowd. Until then the setters just store their values, which
 * addToCrowd and the step pass on.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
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
    nav_ = &scene().system<Navigation>();
    // Once a position has been written or warped to, lastPos_ keeps what detach or warp left in
    // it; before that the simulation starts from the transform.
    if (!haveWritten_) lastPos_ = transform().position();
    nav_->attach(this);
}

void NavMeshAgent::OnDisable()
{
    if (nav_) nav_->detach(this);
}

bool NavMeshAgent::setDestination(const Vector3& target)
{
    // Stored even when the call fails below; the earlier target_ and its path then stay in force.
    destination_ = target;
    Navigation& nav = scene().system<Navigation>();
    if (!nav.ensureBuilt()) return false;
    dtNavMeshQuery* q = nav.mesh().query();
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    // The search can succeed and still find no polygon in the box, which shows as a zero ref.
    if (dtStatusFailed(q->findNearestPoly(&target.x, kDestinationReach, &filter, &ref, nearest)) || !ref)
        return false;
    target_ = Vector3(nearest[0], nearest[1], nearest[2]);
    hasDestination_ = true;
    arrived_ = false;
    targetRequested_ = false;
    // Outside the crowd the cleared flag makes Navigation's next step send the target; while
    // stopped, setIsStopped(false) does.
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
    // target_ came from a wider search than the crowd's own box, so that reach is the fallback
    // when the small box finds nothing.
    if (!ref)
        crowd->getNavMeshQuery()->findNearestPoly(&target_.x, kDestinationReach, &filter, &ref, nearest);
    // A refused request leaves the flag false, and Navigation's step asks again.
    targetRequested_ = ref && crowd->requestMoveTarget(crowdIndex_, ref, &target_.x);
}

void NavMeshAgent::resetPath()
{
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
    // These are the states before a path is ready; a failed target is not pending.
    const unsigned char s = nav_->crowd()->getAgent(crowdIndex_)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMeshAgent::remainingDistance() const
{
    if (!hasDestination_) return 0.0f;
    const Vector3 pos = nextPosition();
    if (arrived_ || !nav_ || !nav_->crowd() || crowdIndex_ < 0) return engine::Distance(pos, target_);
    const dtCrowdAgent* ag = nav_->crowd()->getAgent(crowdIndex_);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0)
        return engine::Distance(pos, target_);
    // Along the corners the crowd steers by, which it works out once per step: while the end of the
    // path lies beyond them (or the path found so far falls short of the goal) the length is not
    // known, and infinite.
    if (ag->partial || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) return INFINITY;
    // With the agent at (0, 0, 0) and corners (3, 0, 4) and (3, 0, 10), the sum is 5 + 6 = 11.
    float d = 0.0f;
    const float* prev = ag->npos;
    for (int i = 0; i < ag->ncorners; ++i)
    {
        d += dtVdist(prev, &ag->cornerVerts[i * 3]);
        prev = &ag->cornerVerts[i * 3];
    }
    return d;
}

void NavMeshAgent::setIsStopped(bool stopped)
{
    if (stopped == stopped_) return;
    stopped_ = stopped;
    if (!nav_ || !nav_->crowd() || crowdIndex_ < 0) return;
    if (stopped)
    {
        const float zero[3] = {0.0f, 0.0f, 0.0f};
        // A velocity request takes the place of the move target in the crowd, so the target has to
        // be requested again on resuming.
        nav_->crowd()->requestMoveVelocity(crowdIndex_, zero);
        targetRequested_ = false;
    }
    else if (hasDestination_ && !arrived_)
        requestTarget();
}

bool NavMeshAgent::warp(const Vector3& position)
{
    lastPos_ = position;
    // With written_ at the new place, the next step does not take the jump for a move made by
    // something else.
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
    // addToCrowd starts from the transform while updatePosition_ is on and from lastPos_ while it
    // is off.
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
    // The crowd accepts an agent with no polygon near it but marks it invalid, so having an index
    // is not enough.
    return crowd->getAgent(crowdIndex_)->state != DT_CROWDAGENT_STATE_INVALID;
}

void NavMeshAgent::pushParams()
{
    if (!nav_ || !nav_->crowd() || crowdIndex_ < 0) return;
    dtCrowd* crowd = nav_->crowd();
    // Starting from the current parameters keeps the flags and separation weight that addToCrowd
    // set.
    dtCrowdAgentParams p = crowd->getAgent(crowdIndex_)->params;
    p.maxSpeed = speed_;
    p.maxAcceleration = acceleration_;
    p.radius = radius_;
    p.height = height_;
    // Same factors as in addToCrowd: a radius of 0.3 gives 3.6 m here and 9 m below.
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
        // Recorded as the agent's own write, or the step would see a moved body and follow it.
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
