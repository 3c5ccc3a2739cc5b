/*
 * Switches a behaviour on and off, starts its timed routines by name and lets text call its
 * operations. Factories and operations sit in maps inside the component, while running routines
 * and pending delayed calls are kept by the scene, reached through owner_. A component therefore
 * has to be attached to an object before it can start routines or use Invoke, though registering
 * and exposing need no owner.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace engine
{

Component::~Component() = default;

Transform& Component::transform() const
{
    return owner_->transform();
}
Scene& Component::scene() const
{
    return owner_->scene();
}

void Component::setEnabled(bool on)
{
    if (enabled_ == on) return;
    enabled_ = on;
    // Before Awake, or under an inactive object, only the flag changes and no callback runs.
    if (!awoken_ || !owner_->activeInHierarchy()) return;
    if (on)
    {
        OnEnable();
        // With started_ still false the component is queued for Start; one that has already
        // started gets OnEnable alone.
        if (!started_) scene().pendingStart_.push_back(this);
    }
    else
    {
        OnDisable();
    }
}

std::string Component::typeName() const
{
    // typeid on a polymorphic object gives the most derived class, so a base pointer still yields
    // the game component's own name.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates its result with malloc, so it is released with free, which accepts
    // null after a failure.
    std::free(demangled);
    // For "game::ui::Door" the last "::" is at 8, so the text from 10 on, "Door", is returned.
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void Component::RegisterRoutine(const std::string& name, std::function<Routine()> factory)
{
    routines_[name] = std::move(factory);
}

bool Component::StartRoutine(const std::string& name)
{
    auto it = routines_.find(name);
    if (it == routines_.end())
    {
        Debug::LogError("no routine named " + name + " on " + owner_->name());
        return false;
    }
    // The factory builds a new Routine for each start. True tells only that the name was known:
    // the overload called here may still decline with a warning.
    StartRoutine(name, it->second());
    return true;
}

void Component::StartRoutine(const std::string& name, Routine r)
{
    // enabled_ plays no part here, so a disabled component on an active object can still start
    // routines.
    if (!owner_->activeInHierarchy() || destroying_)
    {
        Debug::LogWarning("routine " + name + " not started: " + owner_->name() + " is inactive");
        return;
    }
    scene().startRoutine(this, name, std::move(r));
}

void Component::StopRoutine(const std::string& name)
{
    // A pointer to the name limits the stop to that routine; StopAllRoutines passes null to match
    // every name.
    scene().stopRoutines(this, &name);
}
void Component::StopAllRoutines()
{
    scene().stopRoutines(this, nullptr);
}
bool Component::IsRoutineRunning(const std::string& name) const
{
    return scene().isRoutineRunning(this, name);
}

void Component::Expose(const std::string& name, std::function<void()> op)
{
    // The wrapper ignores its argument and reports success, so Call returns true here whatever
    // text is passed.
    operations_[name] = [op = std::move(op)](std::string_view)
    {
        op();
        return true;
    };
}

bool Component::HasOperation(const std::string& name) const
{
    return operations_.count(name) != 0;
}

bool Component::Call(const std::string& name, std::string_view argument)
{
    auto it = operations_.find(name);
    if (it == operations_.end()) return false;
    auto op = it->second; // the operation may replace its own entry
    return op(argument);
}

bool Component::CallBound(const std::string& name, std::string_view argument, const char* caller)
{
    // Checking for the name first keeps a bad argument from being logged as a missing operation;
    // it just returns false.
    if (HasOperation(name)) return Call(name, argument);
    // insert reports true only for a name not yet in the set. The set belongs to the component, so
    // two instances each log the same name once.
    if (reportedMissing_.insert(name).second)
        Debug::LogError(std::string(caller) + " on '" + gameObject().path() + "' calls '" + name + "', which " +
                        typeName() + " does not expose");
    return false;
}

std::vector<std::string> Component::OperationNames() const
{
    std::vector<std::string> out;
    for (const auto& [name, op] : operations_)
        out.push_back(name);
    return out;
}

void Component::Invoke(const std::string& name, float delaySeconds)
{
    scene().addInvoke(this, name, delaySeconds, 0.0f);
}
void Component::InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds)
{
    // Invoke passes a repeat of 0 for a single call, so a zero or negative interval is raised to
    // 0.0001 to remain a repeating one.
    scene().addInvoke(this, name, delaySeconds, repeatSeconds > 0.0f ? repeatSeconds : 0.0001f);
}
void Component::CancelInvoke(const std::string& name)
{
    scene().cancelInvokes(this, &name);
}
void Component::CancelInvoke()
{
    scene().cancelInvokes(this, nullptr);
}
bool Component::IsInvoking(const std::string& name) const
{
    return scene().isInvoking(this, name);
}

bool Component::ParseArgument(std::string_view text, int& out)
{
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed: "12" passes, "12px" stops at the p and fails, and empty or
    // out-of-range text sets an error code.
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool Component::ParseArgument(std::string_view text, float& out)
{
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool Component::ParseArgument(std::string_view text, bool& out)
{
    if (text == "true" || text == "1")
        out = true;
    else if (text == "false" || text == "0")
        out = false;
    else
        return false;
    return true;
}

bool Component::ParseArgument(std::string_view text, std::string& out)
{
    out = std::string(text);
    return true;
}

} // namespace engine
