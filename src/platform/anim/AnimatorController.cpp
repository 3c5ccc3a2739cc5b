/*
 * Builds a controller's parameters, states and transitions as plain lists and finds entries in
 * them by name. A position in a list is the index animators use at run time, so all building must
 * be done before a controller is handed over. The adders return references into vectors, which the
 * next addition to the same list may invalidate; finish configuring an entry before adding
 * another.
 */
#include "platform/anim/AnimatorController.h"

namespace anim
{

// Returns the transition itself so calls can be chained; each call adds one more condition that
// must hold.
Transition& Transition::when(const std::string& parameter, ConditionMode mode, float threshold)
{
    conditions.push_back(Condition{mode, parameter, threshold});
    return *this;
}

Transition& Transition::after(float normalizedExitTime)
{
    hasExitTime = true;
    exitTime = normalizedExitTime;
    return *this;
}

Transition& Transition::fade(float seconds)
{
    // A negative time becomes 0, an immediate cut.
    duration = seconds < 0.0f ? 0.0f : seconds;
    return *this;
}

// Adding a known name overwrites its type and default in place, so names stay unique and indices
// don't shift.
Parameter& AnimatorController::addParam(const std::string& name, ParamType type, float value)
{
    for (Parameter& p : params_)
        if (p.name == name)
        {
            p.type = type;
            p.value = value;
            return p;
        }
    params_.push_back(Parameter{name, type, value});
    return params_.back();
}

Parameter& AnimatorController::addFloat(const std::string& name, float value)
{
    return addParam(name, ParamType::Float, value);
}

Parameter& AnimatorController::addInt(const std::string& name, int value)
{
    return addParam(name, ParamType::Int, static_cast<float>(value));
}

Parameter& AnimatorController::addBool(const std::string& name, bool value)
{
    return addParam(name, ParamType::Bool, value ? 1.0f : 0.0f);
}

Parameter& AnimatorController::addTrigger(const std::string& name)
{
    return addParam(name, ParamType::Trigger, 0.0f);
}

// For a known name this replaces motion and speed but keeps loop, length and speed parameter.
State& AnimatorController::addState(const std::string& name, const std::string& motion, float speed)
{
    for (State& s : states_)
        if (s.name == name)
        {
            s.motion = motion;
            s.speed = speed;
            return s;
        }
    State s;
    s.name = name;
    s.motion = motion;
    s.speed = speed;
    states_.push_back(s);
    return states_.back();
}

// Names aren't checked here, so states may be added later. Repeated pairs are kept, and earlier
// ones are tried first.
Transition& AnimatorController::addTransition(const std::string& from, const std::string& to)
{
    Transition t;
    t.from = from;
    t.to = to;
    transitions_.push_back(t);
    return transitions_.back();
}

Transition& AnimatorController::addAnyStateTransition(const std::string& to)
{
    return addTransition("", to);
}

const std::string& AnimatorController::entry() const
{
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    if (!entry_.empty()) return entry_;
    return states_.empty() ? none : states_.front().name;
}

const State* AnimatorController::findState(std::string_view name) const
{
    const int i = stateIndex(name);
    return i < 0 ? nullptr : &states_[i];
}

int AnimatorController::stateIndex(std::string_view name) const
{
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::parameterIndex(std::string_view name) const
{
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace anim
