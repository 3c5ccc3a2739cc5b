// Every scene object and component carries a handle: a slot with a generation, so that a
// Ref kept across frames reads as null once its object is gone.
#pragma once

#include <cstdint>
#include <vector>

namespace engine
{

struct Handle
{
    uint32_t slot = 0; // 0 is never used: a default handle is null
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class Object
{
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; } // stable for the object's life

private:
    Handle handle_;
};

namespace detail
{
// Every live object by slot, with the generation its handle must carry. The two side by side, so
// that resolving a handle reads one place in memory.
struct HandleTable
{
    struct Slot
    {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> freeSlots;
};
HandleTable& Handles();
extern HandleTable* g_handles; // the same table, once made: read by Resolve without a call
} // namespace detail

// The live object behind a handle, or null. Inline: the frame resolves thousands of handles.
inline Object* Resolve(Handle h)
{
    if (h.slot == 0) return nullptr;
    const detail::HandleTable* t = detail::g_handles;
    if (!t || h.slot >= t->slots.size()) return nullptr;
    const detail::HandleTable::Slot& s = t->slots[h.slot];
    return s.generation == h.generation ? s.object : nullptr;
}

// A handle that reads as null after its object is destroyed ("if it still exists").
template <class T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object ? object->handle() : Handle{}) {}

    T* get() const { return static_cast<T*>(Resolve(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return handle_ == other.handle_; }
    bool operator==(const T* other) const { return get() == other; }
    Handle handle() const { return handle_; }

private:
    Handle handle_;
};

} // namespace engine
