// A DetourCrowd of its own on the game's navigation mesh, holding copies of the game's agents
// (positions, parameters, targets): the bare library doing the crowd's work, for a benchmark to
// set beside the game's. Header-only: every bench/*.cpp is its own program.
#pragma once

#include "platform/nav/Navigation.h"

#include <recastnavigation/DetourCrowd.h>

#include <algorithm>

namespace bench_support
{

struct BareCrowd
{
    dtCrowd* crowd = nullptr;
    explicit BareCrowd(nav::Navigation& navigation)
    {
        dtCrowd* live = navigation.crowd();
        crowd = dtAllocCrowd();
        crowd->init(std::max(1, live->getAgentCount()), 2.0f, navigation.mesh().detourMesh());
        crowd->setObstacleAvoidanceParams(0, live->getObstacleAvoidanceParams(0));
        for (int i = 0; i < live->getAgentCount(); ++i)
        {
            const dtCrowdAgent* a = live->getAgent(i);
            if (!a->active) continue;
            dtCrowdAgentParams p = a->params;
            p.userData = nullptr;
            const int k = crowd->addAgent(a->npos, &p);
            if (k >= 0 && a->targetRef) crowd->requestMoveTarget(k, a->targetRef, a->targetPos);
        }
    }
    ~BareCrowd() { dtFreeCrowd(crowd); }
    BareCrowd(const BareCrowd&) = delete;
    BareCrowd& operator=(const BareCrowd&) = delete;
};

} // namespace bench_support
