#include "platform/nav/NavMeshObstacle.h"

#include "platform/engine/Scene.h"
#include "platform/nav/Navigation.h"

#include <algorithm>

namespace nav
{

void NavMeshObstacle::OnEnable()
{
    nav_ = &scene().system<Navigation>();
    lastTime_ = -1.0; // no velocity from a place it had before it was switched off
    nav_->attach(this);
}

void NavMeshObstacle::OnDisable()
{
    if (nav_) nav_->detach(this);
}

void NavMeshObstacle::setRadius(float metres)
{
    radius_ = std::max(0.01f, metres);
    pushParams();
}

void NavMeshObstacle::setHeight(float metres)
{
    height_ = std::max(0.1f, metres);
    pushParams();
}

void NavMeshObstacle::pushParams()
{
    if (nav_ && crowdIndex_ >= 0) nav_->pushObstacleParams(*this);
}

} // namespace nav
