/*
 * Builds the state graphs that decide which motion a character or a pickup plays, naming the
 * motions by string id. The two character graphs start from the same locomotion states and
 * parameters, then add gesture states that are entered from anywhere and fall back to "Grounded",
 * so the locomotion is laid down first. Those two and the spin graph are built on the first call
 * and shared by later callers, while a pose graph is built anew on each call.
 */
#include "platform/anim/Controllers.h"

namespace anim
{

namespace
{

void AddLocomotion(AnimatorController& c)
{
    c.addFloat("Forward");
    c.addFloat("Turn");
    c.addFloat("Jump");
    c.addFloat("JumpLeg");
    c.addBool("Crouch");
    // Starts true so that a character whose parameters have not been written yet does not drop
    // into "Airborne" at once.
    c.addBool("OnGround", true);
    c.addState("Grounded", "Locomotion");
    c.addState("Crouching", "Crouch");
    c.addState("Airborne", "Airborne");
    c.addState("Landing", "Landing").loop = false;
    c.setEntry("Grounded");
    c.addTransition("Grounded", "Crouching").when("Crouch", ConditionMode::If).fade(0.2f);
    c.addTransition("Crouching", "Grounded").when("Crouch", ConditionMode::IfNot).fade(0.2f);
    c.addTransition("Grounded", "Airborne").when("OnGround", ConditionMode::IfNot).fade(0.1f);
    c.addTransition("Crouching", "Airborne").when("OnGround", ConditionMode::IfNot).fade(0.1f);
    c.addTransition("Airborne", "Landing").when("OnGround", ConditionMode::If).fade(0.05f);
    c.addTransition("Landing", "Airborne").when("OnGround", ConditionMode::IfNot).fade(0.1f);
    c.addTransition("Landing", "Crouching").when("Crouch", ConditionMode::If).fade(0.15f);
    // Leaves by time, as the motion does not loop: 0.9 of its 0.35 s is about 0.32 s. Lost ground
    // or "Crouch" can end it sooner through the two transitions above.
    c.addTransition("Landing", "Grounded").after(0.9f).fade(0.1f);
}

// A state entered from anywhere while a bool is set and left when it clears.
void AddHeld(AnimatorController& c, const std::string& param, const std::string& state,
             const std::string& motion)
{
    c.addBool(param);
    c.addState(state, motion);
    c.addAnyStateTransition(state).when(param, ConditionMode::If).fade(0.25f);
    // There is no after() here, so the motion may be cut anywhere in its loop and the fade has to
    // cover the jump.
    c.addTransition(state, "Grounded").when(param, ConditionMode::IfNot).fade(0.3f);
}

// A one-shot entered from anywhere when a bool is raised; it plays to its end.
void AddOneShot(AnimatorController& c, const std::string& param, const std::string& state,
                const std::string& motion)
{
    c.addBool(param);
    c.addState(state, motion).loop = false;
    c.addAnyStateTransition(state).when(param, ConditionMode::If).fade(0.2f);
    // The exit tests time alone, so lowering the bool early does not cut the gesture short. The
    // bool must be low again by then, or the any-state transition can fire once more.
    c.addTransition(state, "Grounded").after(1.0f).fade(0.3f);
}

} // namespace

ControllerPtr ThirdPersonController()
{
    // The lambda runs once, under the language's guard for local statics, so simultaneous first
    // calls still end up with one graph.
    static const ControllerPtr shared = []
    {
        auto c = std::make_shared<AnimatorController>("ThirdPersonCharacter");
        AddLocomotion(*c);
        c->addBool("Death");
        c->addState("Dead", "Dead").loop = false;
        c->addAnyStateTransition("Dead").when("Death", ConditionMode::If).fade(0.15f);
        // "Dead" has no timed exit: the body stays down until the bool is cleared.
        c->addTransition("Dead", "Grounded").when("Death", ConditionMode::IfNot).fade(0.5f);
        // The game lowers the bool after half a second; the dance plays three rounds regardless.
        c->addBool("MissionCompleteCJ");
        c->addState("MissionComplete", "MissionComplete");
        c->addAnyStateTransition("MissionComplete").when("MissionCompleteCJ", ConditionMode::If).fade(0.2f);
        // Needs the bool low as well as the time: at 1.4 s a round, three rounds last 4.2 s.
        c->addTransition("MissionComplete", "Grounded")
            .when("MissionCompleteCJ", ConditionMode::IfNot)
            .after(3.0f)
            .fade(0.3f);
        AddHeld(*c, "Talk01", "Talking", "Talk3");
        AddHeld(*c, "dance_1", "Dance1", "Dance1");
        AddHeld(*c, "dance_2", "Dance2", "Dance2");
        AddHeld(*c, "dance_3", "Dance3", "Dance3");
        return ControllerPtr(c);
    }();
    return shared;
}

ControllerPtr PedestrianController()
{
    static const ControllerPtr shared = []
    {
        auto c = std::make_shared<AnimatorController>("Pedestrian");
        AddLocomotion(*c);
        AddOneShot(*c, "hello_anim01", "Hello", "Hello");
        AddOneShot(*c, "talk_no_anim", "Refuse", "Refuse");
        AddOneShot(*c, "angry1_anim", "Angry1", "Angry1");
        AddOneShot(*c, "angry2_anim", "Angry2", "Angry2");
        AddOneShot(*c, "drink", "Drink", "Drink");
        AddOneShot(*c, "podbor", "PickUp", "PickUp");
        AddOneShot(*c, "padenie", "FallDown", "FallDown");
        AddHeld(*c, "phone_look", "PhoneLook", "PhoneLook");
        AddHeld(*c, "Washing", "Sweeping", "Sweep");
        AddHeld(*c, "Talking03", "Talking", "Talk3");
        c->addBool("talk_stop");
        for (int k = 1; k <= 8; ++k)
        {
            // A single digit follows the zero, so k = 3 gives "talk_anim03"; the state "Talk3"
            // doubles as the motion's id.
            const std::string param = "talk_anim0" + std::to_string(k);
            const std::string state = "Talk" + std::to_string(k);
            c->addBool(param);
            c->addState(state, state);
            c->addAnyStateTransition(state).when(param, ConditionMode::If).fade(0.25f);
            // Clearing the talk's own bool does not end it; the shared "talk_stop" does, whichever
            // talk is playing.
            c->addTransition(state, "Grounded").when("talk_stop", ConditionMode::If).fade(0.3f);
        }
        return ControllerPtr(c);
    }();
    return shared;
}

// Not shared, since the motion differs from call to call. The parameters are declared but drive no
// transition, so the one state keeps playing whatever is written to them.
ControllerPtr PoseController(const std::string& motion)
{
    auto c = std::make_shared<AnimatorController>("Pose " + motion);
    c->addFloat("Forward");
    c->addFloat("Turn");
    c->addFloat("Jump");
    c->addFloat("JumpLeg");
    c->addBool("Crouch");
    c->addBool("OnGround", true);
    c->addBool("Death");
    c->addBool("MissionCompleteCJ");
    c->addBool("Talk01");
    c->addState("Grounded", motion);
    return c;
}

ControllerPtr SpinController()
{
    static const ControllerPtr shared = []
    {
        auto c = std::make_shared<AnimatorController>("Spin");
        c->addState("Spin", "Spin");
        return ControllerPtr(c);
    }();
    return shared;
}

} // namespace anim
