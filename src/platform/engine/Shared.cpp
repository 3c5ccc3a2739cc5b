/*
 * Maps each registered name to two callbacks, one that describes a value and one that resets it,
 * while the value itself stays with its owner.
 */
#include "platform/engine/Shared.h"

#include <map>

namespace engine
{
namespace
{
struct Entry
{
    std::function<std::string()> describe;
    std::function<void()> reset;
};
std::map<std::string, Entry>& Registry()
{
    // Built on first use, so registrars run during static initialisation can call in whatever
    // their order.
    static std::map<std::string, Entry> registry;
    return registry;
}
} // namespace

void SharedValues::Register(std::string name, std::function<std::string()> describe,
                            std::function<void()> reset)
{
    // Registering a name again replaces both callbacks.
    Registry()[std::move(name)] = {std::move(describe), std::move(reset)};
}

void SharedValues::ResetAll()
{
    for (auto& [name, e] : Registry())
        e.reset();
}

std::optional<std::string> SharedValues::Describe(const std::string& name)
{
    auto it = Registry().find(name);
    if (it == Registry().end()) return std::nullopt;
    return it->second.describe();
}

std::vector<std::string> SharedValues::Names()
{
    std::vector<std::string> out;
    for (auto& [name, e] : Registry())
        out.push_back(name);
    return out;
}

} // namespace engine
