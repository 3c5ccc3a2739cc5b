/*
 * Keeps the shared lists of pedestrians and cars, reached through one file-level reference that
 * Awake sets and OnDestroy clears. Registering prunes dead entries from a list, while the counts
 * and the returned lists merely skip them, so nobody has to unregister a destroyed object.
 */
#include "platform/kit/TrafficManager.h"

#include "platform/kit/CarCamera.h"
#include "platform/kit/GameLink.h"

#include "platform/engine/GameObject.h"

#include <algorithm>

namespace kit
{
namespace
{
engine::Ref<TrafficManager> gInstance;

int Count(const std::vector<engine::Ref<engine::GameObject>>& list)
{
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const auto& r) { return r && !r->destroyed(); }));
}

std::vector<engine::GameObject*> Live(const std::vector<engine::Ref<engine::GameObject>>& list)
{
    std::vector<engine::GameObject*> out;
    for (const auto& r : list)
        if (r && !r->destroyed()) out.push_back(r.get());
    return out;
}

// Null is ignored, and an object registered twice is still counted once. Pruning here keeps the
// list from growing as cars and walkers come and go.
void Add(std::vector<engine::Ref<engine::GameObject>>& list, engine::GameObject* o)
{
    if (!o) return;
    std::erase_if(list, [](const auto& r) { return !r || r->destroyed(); });
    if (std::none_of(list.begin(), list.end(), [o](const auto& r) { return r.get() == o; }))
        list.emplace_back(o);
}
} // namespace

TrafficManager* TrafficManager::instance()
{
    return gInstance.get();
}

void TrafficManager::Awake()
{
    // The latest manager to wake takes over from any earlier one.
    gInstance = this;
}

void TrafficManager::Start()
{
    // the car camera is on exactly while the player drives; getting in switches it on
    if (CarCamera* cam = carCamera.get(); cam && !GameLink::current().isDriving()) cam->setEnabled(false);
}

void TrafficManager::OnDestroy()
{
    // A newer manager may already have taken the place, and the old one's end must not clear it.
    if (gInstance.get() == this) gInstance = nullptr;
}

void TrafficManager::registerHuman(engine::GameObject* o)
{
    Add(humans_, o);
}

void TrafficManager::registerCar(engine::GameObject* o)
{
    Add(cars_, o);
}

int TrafficManager::liveHumans() const
{
    return Count(humans_);
}

int TrafficManager::liveCars() const
{
    return Count(cars_);
}

std::vector<engine::GameObject*> TrafficManager::humans() const
{
    return Live(humans_);
}

std::vector<engine::GameObject*> TrafficManager::cars() const
{
    return Live(cars_);
}

} // namespace kit
