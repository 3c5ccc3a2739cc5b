/*
 * Turns an object path into a widget and plays a finger's gestures on it, giving a worded reason
 * when that cannot be done. The finders look in the active scene and refuse hidden, disabled or
 * wrongly typed targets. The actions lay out the canvases, test by raycast that the chosen point
 * lands on the widget, then send pointer down and up under a new id. Release instead finishes the
 * gesture that Press left open, through a table of held pointers, so Press must come first.
 */
#include "platform/ui/Automation.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <map>

namespace ui
{
namespace
{
std::string Quote(std::string_view s)
{
    return "'" + std::string(s) + "'";
}

std::string ComponentList(const engine::GameObject& o)
{
    std::string out;
    for (const auto& c : o.components())
        out += (out.empty() ? "" : ", ") + c->typeName();
    return out.empty() ? "nothing" : out;
}

// The first check that fails supplies the reason. kind carries its own article because it goes
// straight into the message.
template <class T> Found<T> FindWidget(std::string_view path, const char* kind)
{
    Found<T> f;
    engine::Scene* scene = engine::Application::activeScene();
    engine::GameObject* o = scene ? scene->findAny(path) : nullptr;
    if (!o)
    {
        f.reason = "no object " + Quote(path);
        return f;
    }
    const std::string where = Quote(o->path());
    if (!o->activeInHierarchy())
    {
        // The walk starts at the object itself, so the reason names the nearest inactive object,
        // which may be an ancestor.
        for (engine::Transform* t = &o->transform(); t; t = t->parent())
            if (!t->gameObject().activeSelf())
            {
                f.reason = where + " is hidden (" + Quote(t->gameObject().path()) + " is inactive)";
                return f;
            }
        f.reason = where + " is hidden";
        return f;
    }
    T* w = o->getComponent<T>();
    if (!w)
    {
        f.reason = where + " is not " + kind + " (it has " + ComponentList(*o) + ")";
        return f;
    }
    if (!w->enabled())
    {
        f.reason = where + " has its " + w->typeName() + " disabled";
        return f;
    }
    Canvas* root = nullptr;
    // Climbs to the top rather than stopping at the first canvas, since a disabled outer canvas
    // hides the object too.
    for (engine::Transform* t = &o->transform(); t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<Canvas>())
        {
            if (!c->enabled())
            {
                f.reason = where + " is hidden (canvas " + Quote(c->gameObject().path()) + " is disabled)";
                return f;
            }
            root = c;
        }
    if (!root)
    {
        f.reason = where + " is not on a canvas";
        return f;
    }
    f.widget = w;
    return f;
}

// Checks that a finger at `point` would land on `target`, the way the event system decides.
Outcome Reachable(Selectable& target, Vector2 point)
{
    engine::Scene* scene = engine::Application::activeScene();
    const std::string where = Quote(target.gameObject().path());
    if (!scene || &target.scene() != scene) return {false, where + " is not in the active scene"};
    if (!target.isActiveAndEnabled()) return {false, where + " is hidden"};
    if (!target.interactable) return {false, where + " is not interactable"};
    const Vector2 screen = Screen::size();
    if (point.x < 0.0f || point.y < 0.0f || point.x > screen.x || point.y > screen.y)
        return {false, where + " is off the screen"};
    // A hit counts when it resolves to the target selectable, whichever graphic was struck. The
    // empty hit must be ruled out before the last line, which reads hit.graphic.
    const Hit hit = EventSystem::Raycast(*scene, point);
    if (hit.selectable == &target) return {};
    if (!hit) return {false, where + " is not under the touch (nothing is)"};
    return {false, where + " is covered by " + Quote(hit.graphic->gameObject().path())};
}

Vector2 CentreOf(const Selectable& s)
{
    const RectTransform* rt = s.rectTransform();
    // Without a RectTransform the point is negative, which Reachable turns down as off the screen.
    return rt ? rt->screenCenter() : Vector2(-1.0f);
}

// Pointer ids of the buttons held by Press, keyed by the slot of the button's handle.
std::map<uint32_t, int>& HeldPointers()
{
    static std::map<uint32_t, int> held;
    return held;
}

// Counts up from kAutomationPointer, so two buttons held at once have different ids and releasing
// one does not end the other's press.
int NextPointer()
{
    static int next = EventSystem::kAutomationPointer;
    return next++;
}

void Layout()
{
    if (engine::Scene* s = engine::Application::activeScene()) Canvas::LayoutAll(*s);
}
} // namespace

Found<Button> FindButton(std::string_view p)
{
    return FindWidget<Button>(p, "a button");
}
Found<Slider> FindSlider(std::string_view p)
{
    return FindWidget<Slider>(p, "a slider");
}
Found<InputField> FindInputField(std::string_view p)
{
    return FindWidget<InputField>(p, "an input field");
}
Found<Text> FindText(std::string_view p)
{
    return FindWidget<Text>(p, "a text");
}

Outcome Click(Button& button)
{
    Layout();
    const Vector2 at = CentreOf(button);
    if (Outcome o = Reachable(button, at); !o) return o;
    engine::Scene& scene = *engine::Application::activeScene();
    const int id = NextPointer();
    EventSystem::PointerDown(scene, {id, at});
    Layout(); // the press may have moved things
    // The release keeps the point of the press even if the button has moved, like a finger that
    // stays still.
    EventSystem::PointerUp(scene, {id, at});
    return {};
}

Outcome Press(Button& button)
{
    Layout();
    if (HeldPointers().count(button.handle().slot))
        return {false, Quote(button.gameObject().path()) + " is already held"};
    const Vector2 at = CentreOf(button);
    if (Outcome o = Reachable(button, at); !o) return o;
    const int id = NextPointer();
    // Recorded before the event is sent, so a Release called while the press is being handled
    // already finds it.
    HeldPointers()[button.handle().slot] = id;
    EventSystem::PointerDown(*engine::Application::activeScene(), {id, at});
    return {};
}

Outcome Release(Button& button)
{
    auto it = HeldPointers().find(button.handle().slot);
    if (it == HeldPointers().end()) return {false, Quote(button.gameObject().path()) + " is not held"};
    const int id = it->second;
    // The id is copied first because erasing invalidates the iterator. With the entry gone, the
    // button can be pressed again even if no pointer up follows.
    HeldPointers().erase(it);
    Layout();
    // If the press has already ended in the event system, there is nothing to send and the release
    // still succeeds. Otherwise the centre is taken anew, so a button that moved while held is
    // released where it now lies.
    if (engine::Scene* s = engine::Application::activeScene(); s && EventSystem::PressedBy(id))
        EventSystem::PointerUp(*s, {id, CentreOf(button)});
    return {};
}

Outcome TypeInto(InputField& field, std::string_view utf8, bool submit)
{
    Layout();
    const Vector2 at = CentreOf(field);
    if (Outcome o = Reachable(field, at); !o) return o;
    engine::Scene& scene = *engine::Application::activeScene();
    const int id = NextPointer();
    EventSystem::PointerDown(scene, {id, at});
    EventSystem::PointerUp(scene, {id, at});
    // The tap has to give the field the focus; if it does not, no text is inserted.
    if (!field.isFocused()) return {false, Quote(field.gameObject().path()) + " did not take the focus"};
    field.insert(utf8);
    if (submit) field.submit();
    return {};
}

Outcome SetSlider(Slider& slider, float value)
{
    Layout();
    const Vector2 at = slider.screenPointForValue(value);
    // The tested point is where the value lies on the track, not the slider's centre, so that spot
    // must be uncovered.
    if (Outcome o = Reachable(slider, at); !o) return o;
    engine::Scene& scene = *engine::Application::activeScene();
    const int id = NextPointer();
    EventSystem::PointerDown(scene, {id, at});
    slider.setValue(value); // exactly the asked value, not the pixel it rounds to
    EventSystem::PointerUp(scene, {id, at});
    return {};
}

} // namespace ui
