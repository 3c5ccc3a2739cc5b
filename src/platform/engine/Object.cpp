/*
 * Gives each Object a table slot on construction and frees it on destruction, raising the slot's
 * generation both times so that handles to earlier occupants stop matching.
 */
#include "platform/engine/Object.h"

#include <vector>

namespace engine
{
namespace detail
{
HandleTable* g_handles = nullptr;

HandleTable& Handles()
{
    // Made on first use, so objects built during static initialization find it too.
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
        // The table starts with one reserved entry, so the first slot given out is 1.
        slot = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    detail::HandleTable::Slot& s = t.slots[slot];
    s.object = this;
    handle_ = {slot, ++s.generation};
}

Object::~Object()
{
    detail::HandleTable& t = Table();
    detail::HandleTable::Slot& s = t.slots[handle_.slot];
    s.object = nullptr;
    ++s.generation; // every old handle to this slot now misses
    t.freeSlots.push_back(handle_.slot);
}

} // namespace engine
