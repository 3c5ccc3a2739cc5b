/*
 * Steps one layer of an animation state machine from parameter values and turns the playing
 * motions into weighted samples and a root-motion delta. Assigning a controller resolves its names
 * into index tables, carries matching parameter values over and enters the entry state. Each
 * update then clears the last results, advances the clocks, takes at most one transition, fills
 * the samples and mixes their velocities and turns. Parameters of every type live as floats in one
 * array in the controller's order, so setters, conditions and speed multipliers all use the same
 * index.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimatorSystem.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <cmath>

namespace anim
{

namespace
{
constexpr float kDefaultLength = 1.0f;
}

// A transition with its names looked up once per controller, so a step compares numbers only.
struct Animator::Resolved
{
    // Three cases share this number, so an unknown source must stay apart from -1, or its
    // transition would fire from any state.
    int from = -1; // -1: any state; -2: no such state, never taken
    int to = -1;   // -1: no such state, never taken
    // The conditions are a slice of the shared array: first 3 and count 2 mean checks 3 and 4.
    int first = 0; // its conditions in Lookup::checks
    int count = 0;
    bool consumesTriggers = false;
};

struct Animator::Lookup
{
    struct Check
    {
        int parameter = -1; // its index; -1 for an unknown one (never holds)
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.0f;
    };
    std::vector<const Motion*> motions; // per state
    std::vector<int> speedParams;       // per state, its speed parameter's index or -1
    std::vector<Resolved> resolved;     // per transition of the controller
    std::vector<Check> checks;          // every transition's conditions, side by side
    std::vector<int> anyState;          // the any-state transitions, in the controller's order
    std::vector<std::vector<int>> from; // per state, the transitions that leave it, in order

    explicit Lookup(const AnimatorController& c);
    // One per controller while it lives: forty walkers on one controller read the same tables.
    static std::shared_ptr<const Lookup> Of(const ControllerPtr& c);
};

Animator::Lookup::Lookup(const AnimatorController& c)
{
    // Sized before the transitions are read, since they append to the list of their source state
    // by index.
    from.resize(c.states().size());
    for (const State& st : c.states())
    {
        motions.push_back(MotionLibrary::Find(st.motion));
        speedParams.push_back(st.speedParameter.empty() ? -1 : c.parameterIndex(st.speedParameter));
    }
    for (const Transition& t : c.transitions())
    {
        Resolved r;
        if (!t.from.empty())
        {
            r.from = c.stateIndex(t.from);
            // stateIndex also gives -1 for a miss, which would read as "any state" here.
            if (r.from < 0) r.from = -2;
        }
        r.to = c.stateIndex(t.to);
        // The slice starts where the array ends now; its count is the growth after this
        // transition's conditions are appended.
        r.first = static_cast<int>(checks.size());
        for (const Condition& cond : t.conditions)
        {
            const int i = c.parameterIndex(cond.parameter);
            checks.push_back(Check{i, cond.mode, cond.threshold});
            if (i >= 0 && c.parameters()[i].type == ParamType::Trigger) r.consumesTriggers = true;
        }
        r.count = static_cast<int>(checks.size()) - r.first;
        // The index this entry gets once pushed below. A transition with an unknown source joins
        // neither list but is still pushed, which keeps this table aligned with the controller's
        // transitions.
        const int k = static_cast<int>(resolved.size());
        if (r.from == -1)
            anyState.push_back(k);
        else if (r.from >= 0)
            from[r.from].push_back(k);
        resolved.push_back(r);
    }
}

std::shared_ptr<const Animator::Lookup> Animator::Lookup::Of(const ControllerPtr& c)
{
    // Controllers never change once handed to an animator, so the tables stay right while it lives.
    static std::vector<std::pair<std::weak_ptr<const AnimatorController>, std::shared_ptr<const Lookup>>> known;
    // The cache holds controllers weakly, so it doesn't keep them alive; tables of dead ones are
    // dropped at the next request. Animators share ownership of the tables they use, so this can't
    // pull them away.
    known.erase(std::remove_if(known.begin(), known.end(), [](const auto& k) { return k.first.expired(); }),
                known.end());
    for (const auto& [controller, lookup] : known)
        if (controller.lock() == c) return lookup;
    known.emplace_back(c, std::make_shared<const Lookup>(*c));
    return known.back().second;
}

void Animator::OnEnable()
{
    scene().system<AnimatorSystem>().add(this);
}

// The deltas are cleared so a disabled animator reports no root motion. State, clocks and
// parameters stay, and enabling it again resumes from there.
void Animator::OnDisable()
{
    if (AnimatorSystem* s = scene().findSystem<AnimatorSystem>()) s->remove(this);
    deltaPosition_ = engine::Vector3(0.0f);
    deltaRotation_ = Quaternion(1, 0, 0, 0);
}

void Animator::setRuntimeAnimatorController(ControllerPtr c)
{
    // The new arrays are built aside because the old controller and values are still read by their
    // old indices in the loop.
    std::vector<float> values;
    std::vector<float> vel;
    if (c)
        for (const Parameter& p : c->parameters())
        {
            float v = p.value;
            float dv = 0.0f;
            // A value and its damping velocity carry over when name and type both match. Triggers
            // start at their default, so one left pending under the old controller can't fire in
            // the new one.
            if (controller_ && p.type != ParamType::Trigger)
            {
                const int old = controller_->parameterIndex(p.name);
                if (old >= 0 && controller_->parameters()[old].type == p.type)
                {
                    v = values_[old];
                    dv = dampVelocity_[old];
                }
            }
            values.push_back(v);
            vel.push_back(dv);
        }
    controller_ = std::move(c);
    lookup_ = controller_ ? Lookup::Of(controller_) : nullptr;
    values_ = std::move(values);
    dampVelocity_ = std::move(vel);
    layer_ = Layer{};
    samples_.clear();
    // The layer was just reset, so this starts the entry state without a fade. An unknown entry
    // name, or a controller without states, leaves state at -1 and update then produces nothing.
    if (controller_) enter(controller_->stateIndex(controller_->entry()), 0.0f);
}

float Animator::FloatOr(std::string_view name, float fallback) const
{
    const int i = controller_ ? controller_->parameterIndex(name) : -1;
    if (i < 0) return fallback;
    if (controller_->parameters()[i].type == ParamType::Float) return values_[i];
    return GetFloat(name); // warns about the other type, as GetFloat does
}

// Finds a parameter by name and checks its type; callers treat -1 as "do nothing" or return a zero
// value. A trigger also passes as a bool, so SetBool and GetBool work on triggers, but not the
// other way round.
int Animator::param(std::string_view name, ParamType type) const
{
    const int i = controller_ ? controller_->parameterIndex(name) : -1;
    const bool ok =
        i >= 0 && (controller_->parameters()[i].type == type ||
                   (type == ParamType::Bool && controller_->parameters()[i].type == ParamType::Trigger));
    if (ok) return i;
    // Remembered by name alone, so a repeated bad call in a frame loop logs once, even if the
    // reason later changes.
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end())
    {
        warned_.emplace_back(name);
        engine::Debug::LogWarning("Animator on " + gameObject().name() + ": parameter '" + std::string(name) +
                                  (i >= 0 ? "' has another type" : "' does not exist"));
    }
    return -1;
}

void Animator::SetFloat(std::string_view name, float value)
{
    if (const int i = param(name, ParamType::Float); i >= 0)
    {
        values_[i] = value;
        // A later damped call then starts from rest instead of with speed left from an earlier
        // approach.
        dampVelocity_[i] = 0.0f;
    }
}

// Moves the value part of the way per call, so it is meant to be called each frame with the same
// target. The approach speed is kept per parameter between calls. Without a damp time the value is
// set at once; without elapsed time it stays as it is.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime)
{
    const int i = param(name, ParamType::Float);
    if (i < 0) return;
    if (dampTime <= 0.0f)
    {
        values_[i] = value;
        dampVelocity_[i] = 0.0f;
        return;
    }
    if (deltaTime <= 0.0f) return;
    values_[i] = engine::SmoothDamp(values_[i], value, dampVelocity_[i], dampTime, deltaTime);
}

float Animator::GetFloat(std::string_view name) const
{
    const int i = param(name, ParamType::Float);
    return i < 0 ? 0.0f : values_[i];
}

void Animator::SetBool(std::string_view name, bool value)
{
    if (const int i = param(name, ParamType::Bool); i >= 0) values_[i] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const
{
    const int i = param(name, ParamType::Bool);
    return i >= 0 && values_[i] != 0.0f;
}

void Animator::SetInteger(std::string_view name, int value)
{
    // Kept as a float, which holds whole numbers exactly up to 16,777,216 in size.
    if (const int i = param(name, ParamType::Int); i >= 0) values_[i] = static_cast<float>(value);
}

int Animator::GetInteger(std::string_view name) const
{
    const int i = param(name, ParamType::Int);
    return i < 0 ? 0 : static_cast<int>(values_[i]);
}

void Animator::SetTrigger(std::string_view name)
{
    if (const int i = param(name, ParamType::Trigger); i >= 0) values_[i] = 1.0f;
}

void Animator::ResetTrigger(std::string_view name)
{
    if (const int i = param(name, ParamType::Trigger); i >= 0) values_[i] = 0.0f;
}

bool Animator::HasParameter(std::string_view name) const
{
    return controller_ && controller_->parameterIndex(name) >= 0;
}

// Seconds per cycle: the state's own length if positive, else the motion's, else the default.
// advance divides by the result, so it must stay above zero; hence the floor of 0.05 for a
// motion's length.
float Animator::stateLength(int state) const
{
    if (state < 0) return kDefaultLength;
    const State& s = controller_->states()[state];
    if (s.length > 0.0f) return s.length;
    // A motion not found when the tables were built is searched for again by name.
    const Motion* m = lookup_->motions[state] ? lookup_->motions[state] : MotionLibrary::Find(s.motion);
    if (m && m->length) return std::max(0.05f, m->length(*this));
    return kDefaultLength;
}

// Reads the multiplier on every call, so a parameter changed mid-state alters the pace at once:
// speed 1.5 with a parameter at 0.8 plays at 1.2, and a parameter at 0 holds the cycle.
float Animator::stateRate(int state) const
{
    const State& s = controller_->states()[state];
    float r = s.speed;
    if (const int i = lookup_->speedParams[state]; i >= 0) r *= values_[i];
    return r;
}

AnimatorStateInfo Animator::stateInfo(int state, float normalizedTime) const
{
    AnimatorStateInfo info;
    if (!controller_ || state < 0) return info;
    const State& s = controller_->states()[state];
    info.name = s.name;
    info.normalizedTime = normalizedTime;
    info.length = stateLength(state);
    info.speed = stateRate(state);
    info.loop = s.loop;
    return info;
}

// There is one layer, so the layer argument is ignored here and in the calls below.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const
{
    return stateInfo(layer_.state, layer_.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int) const
{
    return stateInfo(layer_.next, layer_.nextTime);
}

bool Animator::IsInTransition(int) const
{
    return layer_.next >= 0;
}

void Animator::Play(std::string_view state, int, float normalizedTime)
{
    if (!controller_) return;
    const int i = controller_->stateIndex(state);
    if (i < 0)
    {
        engine::Debug::LogWarning("Animator on " + gameObject().name() + ": no state '" + std::string(state) +
                                  "'");
        return;
    }
    // Drops a running cross-fade too; an unknown name returns above and leaves the current state
    // playing.
    layer_ = Layer{};
    layer_.state = i;
    layer_.time = normalizedTime;
    // Both clocks must agree: starting at 0.5 in a two-second state sets one second.
    layer_.seconds = normalizedTime * stateLength(i);
}

// True when every check in the slice passes, so a transition without conditions passes at once. It
// changes nothing; triggers are cleared separately once the transition is really taken.
bool Animator::conditionsHold(const Resolved& r) const
{
    const Lookup::Check* const checks = lookup_->checks.data() + r.first;
    for (int k = 0; k < r.count; ++k)
    {
        const Lookup::Check& c = checks[k];
        const int i = c.parameter;
        if (i < 0) return false;
        const float v = values_[i];
        switch (c.mode)
        {
        case ConditionMode::If:
            if (v == 0.0f) return false;
            break;
        case ConditionMode::IfNot:
            if (v != 0.0f) return false;
            break;
        case ConditionMode::Greater:
            // Written as a negated comparison so that a NaN value fails the condition, here and in
            // Less.
            if (!(v > c.threshold)) return false;
            break;
        case ConditionMode::Less:
            if (!(v < c.threshold)) return false;
            break;
        case ConditionMode::Equals:
            // Both sides are rounded since integers are stored as floats: 2.4 counts as 2.
            if (std::lround(v) != std::lround(c.threshold)) return false;
            break;
        case ConditionMode::NotEqual:
            if (std::lround(v) == std::lround(c.threshold)) return false;
            break;
        }
    }
    return true;
}

// Clears the triggers this transition tested, so one set fires one transition. Triggers that no
// taken transition tested stay set and wait.
void Animator::consumeTriggers(const Resolved& r)
{
    if (!r.consumesTriggers) return;
    for (int k = r.first; k < r.first + r.count; ++k)
        if (const int i = lookup_->checks[k].parameter; i >= 0 && controller_->parameters()[i].type == ParamType::Trigger)
            values_[i] = 0.0f;
}

// With a fade, the current state stays the source and keeps playing while the target starts from
// zero beside it; advance swaps them at the end. With no current state or no fade time, the target
// replaces the layer outright.
void Animator::enter(int state, float fade)
{
    if (state < 0) return;
    if (layer_.state < 0 || fade <= 0.0f)
    {
        layer_ = Layer{};
        layer_.state = state;
        return;
    }
    layer_.next = state;
    layer_.nextTime = 0.0f;
    layer_.nextSeconds = 0.0f;
    layer_.fade = 0.0f;
    layer_.fadeLength = fade;
}

// Moves the clocks by dt, already scaled by the animator's speed and above zero, and then looks
// for a transition. It needs a valid current state, which update checks.
void Animator::advance(float dt)
{
    auto step = [&](int state, float& time, float& seconds)
    {
        const State& s = controller_->states()[state];
        const float length = stateLength(state);
        seconds += dt;
        // Normalized time counts cycles and follows the state's rate, while seconds counts plain
        // elapsed time. With dt 0.1, rate 2 and length 0.5, time grows by 0.4 and seconds by 0.1.
        time += dt * stateRate(state) / length;
        // A one-shot stops at 1, so an exit time above 1 is never reached from it.
        if (!s.loop) time = std::min(time, 1.0f);
    };
    // Kept from before the step so the exit test below can tell whether this step crossed the exit
    // point.
    const float before = layer_.time;
    step(layer_.state, layer_.time, layer_.seconds);
    if (layer_.next >= 0)
    {
        step(layer_.next, layer_.nextTime, layer_.nextSeconds);
        layer_.fade += dt;
        if (layer_.fade >= layer_.fadeLength)
        {
            // The target becomes the current state with the time it has already played, so its
            // motion doesn't jump when the fade ends. The copy is needed because the layer is
            // reset before its fields are read.
            const Layer done = layer_;
            layer_ = Layer{};
            layer_.state = done.next;
            layer_.time = done.nextTime;
            layer_.seconds = done.nextSeconds;
        }
        return; // a cross-fade runs to its end before the next transition
    }

    const State& current = controller_->states()[layer_.state];
    const std::vector<Transition>& transitions = controller_->transitions();
    // The first transition that passes wins, so the controller's order is the priority within each
    // pass.
    for (int pass = 0; pass < 2; ++pass)
        for (const int k : pass == 0 ? lookup_->anyState : lookup_->from[layer_.state]) // any-state ones first
        {
            const Transition& t = transitions[k];
            const Resolved& r = lookup_->resolved[k];
            const bool any = pass == 0;
            const int to = r.to;
            if (to < 0) continue;
            // Without this, an any-state transition whose condition stays true would restart its
            // own state again and again.
            if (any && to == layer_.state && !t.canTransitionToSelf) continue;
            if (t.hasExitTime)
            {
                // Looping sources may leave at the exit point of any cycle; others once past it.
                const float e = t.exitTime;
                bool reached;
                if (current.loop && e < 1.0f)
                {
                    // Both times are measured from the start of the cycle the step began in. From
                    // 2.7 to 3.1 gives a 0.7 and b 1.1: an exit at 0.9 is crossed directly, and
                    // one at 0.05 is met in the next cycle, as 1.1 is past 1.05. If the conditions
                    // fail at that moment, the transition waits for the next crossing.
                    const float a = before - std::floor(before), b = layer_.time - std::floor(before);
                    reached = (a < e && b >= e) || b >= 1.0f + e;
                }
                else
                    reached = layer_.time >= e;
                if (!reached) continue;
            }
            if (!conditionsHold(r)) continue;
            consumeTriggers(r);
            enter(to, t.duration);
            return;
        }
}

void Animator::update(float dt)
{
    // Cleared before the early return, so an animator with nothing to play reports no motion
    // rather than last frame's.
    deltaPosition_ = engine::Vector3(0.0f);
    deltaRotation_ = Quaternion(1, 0, 0, 0);
    samples_.clear();
    // The unscaled time, so velocity() reports real speed over the frame, with the playback speed
    // included.
    lastDt_ = dt;
    if (!controller_ || layer_.state < 0) return;
    const float scaled = dt * speed_;
    // At speed 0 the clocks and transitions stand still, yet samples are still filled so the pose
    // can be held.
    if (scaled > 0.0f) advance(scaled);

    // Linear weight of the target: 0.05 s into a 0.2 s fade gives 0.25, leaving 0.75 for the
    // source. Read after advance, so a fade that just ended gives the new state full weight.
    const float w = layer_.next >= 0 && layer_.fadeLength > 0.0f
                        ? std::clamp(layer_.fade / layer_.fadeLength, 0.0f, 1.0f)
                        : 0.0f;
    auto sample = [&](int state, float time, float seconds, float weight)
    {
        MotionSample s;
        s.motion = lookup_->motions[state];
        s.time = MotionTime{time, seconds};
        s.weight = weight;
        samples_.push_back(s);
    };
    sample(layer_.state, layer_.time, layer_.seconds, 1.0f - w);
    if (layer_.next >= 0) sample(layer_.next, layer_.nextTime, layer_.nextSeconds, w);

    // Root motion: each motion's local velocity and turn, weighted, over this frame's time.
    engine::Vector3 local(0.0f);
    float yaw = 0.0f;
    for (const MotionSample& s : samples_)
    {
        if (!s.motion) continue;
        // A motion without a velocity adds nothing but still takes its share: 1.5 at weight 0.75,
        // faded with a still pose, gives 1.125.
        if (s.motion->velocity) local += s.motion->velocity(*this, s.time) * s.weight;
        if (s.motion->turnRate) yaw += s.motion->turnRate(*this, s.time) * s.weight;
    }
    // a motion that stays on the spot (a coin's spin, standing still) needs no look at the world
    if (local != engine::Vector3(0.0f)) deltaPosition_ = transform().rotation() * (local * scaled);
    deltaRotation_ = engine::AngleAxis(yaw * scaled, engine::Vector3(0, 1, 0));
}

engine::Vector3 Animator::velocity() const
{
    return lastDt_ > 0.0f ? deltaPosition_ / lastDt_ : engine::Vector3(0.0f);
}

void Animator::ApplyBuiltinRootMotion()
{
    engine::Transform& t = transform();
    // a turn on the spot (a coin's spin) keeps the local position as it is
    if (deltaPosition_ == engine::Vector3(0.0f))
        t.setRotation(deltaRotation_ * t.rotation());
    else
        t.setPositionAndRotation(t.position() + deltaPosition_, deltaRotation_ * t.rotation());
}

} // namespace anim
