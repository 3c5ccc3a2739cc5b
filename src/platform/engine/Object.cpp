#include "platform/engine/Object.h"

#include <vector>

namespace engine
{
namespace
{
struct HandleTable
{
    std::vector<Object*> objects{nullptr};
    std::vector<uint32_t> generations{0};
    std::vector<uint32_t> freeSlots;
};

HandleTable& Table()
{
    static HandleTable table;
    return table;
}
} // namespace

Object::Object()
{
    HandleTable& t = Table();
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
    HandleTable& t = Table();
    t.objects[handle_.slot] = nullptr;
    ++t.generations[handle_.slot]; // every old handle to this slot now misses
    t.freeSlots.push_back(handle_.slot);
}

Object* Resolve(Handle h)
{
    if (h.slot == 0) return nullptr;
    HandleTable& t = Table();
    if (h.slot >= t.objects.size() || t.generations[h.slot] != h.generation) return nullptr;
    return t.objects[h.slot];
}

} // namespace engine
