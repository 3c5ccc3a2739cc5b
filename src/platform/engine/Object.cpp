#include "platform/engine/Object.h"

#include <vector>

namespace engine
{
namespace detail
{
HandleTable* g_handles = nullptr;

HandleTable& Handles()
{
    static HandleTable table;
    g_handles = &table;
    return table;
}
} // namespace detail

namespace
{
detail::HandleTable& Table()
{
    return detail::Handles();
}
} // namespace

Object::Object()
{
    detail::HandleTable& t = Table();
    uint32_t slot;
    if (!t.freeSlots.empty())
    {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    }
    else
    {
        slot = static_cast<uint32_t>(t.objects.size());
        t.objects.push_back(nullptr);
        t.generations.push_back(0);
    }
    t.objects[slot] = this;
    handle_ = {slot, ++t.generations[slot]};
}

Object::~Object()
{
    detail::HandleTable& t = Table();
    t.objects[handle_.slot] = nullptr;
    ++t.generations[handle_.slot]; // every old handle to this slot now misses
    t.freeSlots.push_back(handle_.slot);
}

} // namespace engine
