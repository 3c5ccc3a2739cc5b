#include "scenes/town/TownWiring.h"

#include "platform/engine/Debug.h"

#include <algorithm>
#include <string>
#include <vector>

namespace town
{
namespace
{
struct Entry
{
    int order;
    std::string name;
    WiringStep step;
};
std::vector<Entry>& Steps()
{
    static std::vector<Entry> steps;
    return steps;
}
} // namespace

WiringRegistrar::WiringRegistrar(int order, const char* name, WiringStep step)
{
    Steps().push_back({order, name, std::move(step)});
}

void RunWiring(engine::Scene& scene)
{
    std::vector<Entry> steps = Steps();
    std::stable_sort(steps.begin(), steps.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (const Entry& e : steps)
    {
        e.step(scene);
        engine::Debug::Log("town: " + e.name + " wired");
    }
}

} // namespace town
