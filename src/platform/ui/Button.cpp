#include "platform/ui/Button.h"

namespace ui
{
namespace
{
void Fire(const std::vector<std::function<void()>>& handlers)
{
    const auto copy = handlers; // a handler may add or clear handlers
    for (const auto& h : copy)
        if (h) h();
}
} // namespace

void Button::callOnClick(engine::Component& target, std::string operation, std::string argument)
{
    onClick.push_back(
        [ref = engine::Ref<engine::Component>(&target), op = std::move(operation), arg = std::move(argument)]
        {
            if (engine::Component* c = ref.get()) c->CallBound(op, arg, "a button");
        });
}

void Button::pointerDown(const Pointer& p)
{
    if (heldBy(p.id)) return;
    Selectable::pointerDown(p);
    Fire(onPress);
}

void Button::pointerUp(const Pointer& p, bool overThis)
{
    if (!heldBy(p.id)) return;
    Selectable::pointerUp(p, overThis);
    Fire(onRelease);
    if (overThis && isInteractable()) Fire(onClick);
}

void Button::cancelPress()
{
    // A pedal hidden while held must not stay pressed: each finger still holding it lets go.
    const size_t held = pointers_.size();
    Selectable::cancelPress();
    for (size_t i = 0; i < held; ++i)
        Fire(onRelease);
}

} // namespace ui
