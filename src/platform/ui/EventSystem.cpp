/*
 * Finds the widget under a touch and carries each press from down to up, in one static map keyed
 * by pointer id. Process drives a frame: layout first, so that hit tests see current rects, then
 * touches, then typed edits, which go to whichever field is focused after those touches.
 */
#include "platform/ui/EventSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"

#include <map>

namespace ui
{
namespace
{
// Holds Refs because a widget may be destroyed while a finger is on it; get() then gives null.
std::map<int, engine::Ref<Selectable>>& Pressed()
{
    static std::map<int, engine::Ref<Selectable>> pressed;
    return pressed;
}

// A graphic that is itself a Selectable handles its own hit. Otherwise the search climbs from its
// object to the root, so a hit on a picture inside a button reaches the button.
Selectable* HandlerFor(Graphic* g)
{
    if (auto* s = dynamic_cast<Selectable*>(g)) return s;
    for (engine::Transform* t = &g->transform(); t; t = t->parent())
        for (Selectable* s : t->gameObject().getComponents<Selectable>())
            if (s->enabled()) return s;
    return nullptr;
}
} // namespace

std::string Describe(const engine::GameObject& o)
{
    return o.path();
}

Hit EventSystem::Raycast(const engine::Scene& scene, Vector2 point)
{
    const std::vector<Canvas*> canvases = Canvas::Ordered(scene);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c)
    {
        const auto& nodes = (*c)->nodes();
        for (auto n = nodes.rbegin(); n != nodes.rend(); ++n)
        {
            Graphic* target = n->raycastTarget;
            // The point is taken into the node's own space, so turned rects are hit exactly; a
            // rect squashed to nothing has no inverse and is passed over. A target without a
            // handler still ends the search and blocks what lies below.
            if (target && n->toScreen.invertible() && n->localRect.contains(n->fromScreen.apply(point)))
                return {target, HandlerFor(target)};
        }
    }
    return {};
}

bool EventSystem::IsOverUI(const engine::Scene& scene, Vector2 point)
{
    return static_cast<bool>(Raycast(scene, point));
}

Hit EventSystem::PointerDown(engine::Scene& scene, const Pointer& p)
{
    const Hit hit = Raycast(scene, p.position);
    // A touch anywhere but on the focused field ends its edit, as tapping away does on phones.
    if (InputField* f = InputField::Focused(); f && hit.selectable != f) f->deactivate();
    if (hit.selectable && hit.selectable->isInteractable())
    {
        // Recorded before the call, so PressedBy already answers with it inside pointerDown.
        Pressed()[p.id] = hit.selectable;
        hit.selectable->pointerDown(p);
    }
    return hit;
}

void EventSystem::PointerMove(engine::Scene&, const Pointer& p)
{
    auto it = Pressed().find(p.id);
    if (it != Pressed().end())
        if (Selectable* s = it->second.get()) s->pointerDrag(p);
}

void EventSystem::PointerUp(engine::Scene& scene, const Pointer& p)
{
    auto it = Pressed().find(p.id);
    if (it == Pressed().end()) return;
    Selectable* s = it->second.get();
    // Erased before pointerUp runs, so the handler may change the map freely.
    Pressed().erase(it);
    if (!s) return; // destroyed while held
    // Releasing on a child of the pressed widget still counts as over it, as handlers are
    // compared, not graphics.
    const bool over = Raycast(scene, p.position).selectable == s;
    s->pointerUp(p, over);
}

Selectable* EventSystem::PressedBy(int pointerId)
{
    auto it = Pressed().find(pointerId);
    return it == Pressed().end() ? nullptr : it->second.get();
}

void EventSystem::Process(engine::Scene& scene)
{
    Canvas::LayoutAll(scene);
    for (const Touch& t : Input::touches())
    {
        const Pointer p{t.fingerId, t.position};
        switch (t.phase)
        {
        case TouchPhase::Began:
            // True for any graphic hit, even one that nothing handles.
            Input::SetOverUI(t.fingerId, static_cast<bool>(PointerDown(scene, p)));
            break;
        case TouchPhase::Moved:
            PointerMove(scene, p);
            break;
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
            PointerUp(scene, p);
            break;
        case TouchPhase::Canceled:
        {
            auto it = Pressed().find(p.id);
            if (it != Pressed().end())
            {
                Selectable* s = it->second.get();
                Pressed().erase(it);
                if (s) s->pointerUp(p, false); // a cancelled touch never clicks
            }
            break;
        }
        }
    }
    for (Input::Edit& e : Input::TakeEdits())
    {
        // Looked up for each edit, in case the one before changed the focus.
        InputField* f = InputField::Focused();
        if (!f) continue; // typing with no field focused goes nowhere
        if (e.kind == Input::Edit::Text)
            f->insert(e.text);
        else if (e.kind == Input::Edit::Backspace)
            f->backspace();
        else
            f->submit();
    }
}

// Held widgets get no pointerUp; a later release of the same pointer finds no entry and does
// nothing.
void EventSystem::Reset()
{
    Pressed().clear();
}

} // namespace ui
