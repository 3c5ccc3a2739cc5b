// An animator controller as data: parameters with defaults, states that play a motion at a speed,
// transitions on parameter conditions and exit times, an entry state and any-state transitions.
// Controllers are shared and never change once handed to an animator.
//
//   auto c = std::make_shared<anim::AnimatorController>("Door");
//   c->addBool("Open");
//   c->addState("Shut", "DoorShut");
//   c->addState("Opening", "DoorOpen").loop = false;
//   c->addTransition("Shut", "Opening").when("Open", anim::ConditionMode::If);
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace anim
{

enum class ParamType
{
    Float,
    Int,
    Bool,
    Trigger
};

struct Parameter
{
    std::string name;
    ParamType type = ParamType::Float;
    float value = 0.0f; // default: the float, the int, or 1 for a set bool
};

enum class ConditionMode
{
    If,      // bool or trigger is set
    IfNot,   // bool is clear
    Greater, // float or int above the threshold
    Less,    // float or int below the threshold
    Equals,  // int equal to the threshold
    NotEqual
};

struct Condition
{
    ConditionMode mode = ConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct Transition
{
    std::string from; // empty: from any state
    std::string to;
    std::vector<Condition> conditions; // all must hold
    bool hasExitTime = false;
    float exitTime = 1.0f;            // normalised time of the source state at which it may fire
    float duration = 0.15f;           // seconds of cross-fade
    bool canTransitionToSelf = false; // any-state transitions only

    Transition& when(const std::string& parameter, ConditionMode mode, float threshold = 0.0f);
    Transition& after(float normalizedExitTime); // fires once the source has played this far
    Transition& fade(float seconds);
};

struct State
{
    std::string name;
    std::string motion;         // a motion of the library (a pose with its root motion)
    float speed = 1.0f;         // playback rate
    std::string speedParameter; // a float that multiplies the speed, if set
    bool loop = true;           // one-shots hold their last pose
    float length = 0.0f;        // seconds per cycle; 0 takes the motion's own length
};

class AnimatorController
{
public:
    explicit AnimatorController(std::string name = "controller") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    Parameter& addFloat(const std::string& name, float value = 0.0f);
    Parameter& addInt(const std::string& name, int value = 0);
    Parameter& addBool(const std::string& name, bool value = false);
    Parameter& addTrigger(const std::string& name);
    State& addState(const std::string& name, const std::string& motion,
                    float speed = 1.0f); // first is the entry
    Transition& addTransition(const std::string& from, const std::string& to);
    Transition& addAnyStateTransition(const std::string& to);
    void setEntry(const std::string& state) { entry_ = state; }

    const std::string& entry() const;
    const std::vector<Parameter>& parameters() const { return params_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    const State* findState(std::string_view name) const;
    int stateIndex(std::string_view name) const; // -1 if unknown
    int parameterIndex(std::string_view name) const;

private:
    Parameter& addParam(const std::string& name, ParamType type, float value);
    std::string name_;
    std::string entry_;
    std::vector<Parameter> params_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

} // namespace anim
