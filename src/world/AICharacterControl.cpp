/*
 * Drives a pedestrian who wanders between random points of the walkable mesh, pauses for gestures,
 * props and near cars, and can be knocked down or killed by a vehicle. Looping routines decide
 * when to pause: they stop the agent and set action_timer, and Update counts it down and lets the
 * agent walk on. The flags fear, talk_mode and human_action keep the routines from starting some
 * actions over others. OnCollisionEnter starts the fall or calls Die, which ends the routines and
 * hands the body to the ragdoll.
 */
#include "world/AICharacterControl.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/kit/ThirdPersonCharacter.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace
{
constexpr const char* kVehicleTag = "Vehicle";
constexpr int kWalkableAreaMask = 1;
// The gestures at a near car, by the gesture drawn (1..4): a greeting, a refusal, two kinds of anger.
constexpr const char* kGestures[4] = {"hello_anim01", "talk_no_anim", "angry1_anim", "angry2_anim"};
constexpr const char* kTalks[8] = {"talk_anim01", "talk_anim02", "talk_anim03", "talk_anim04",
                                   "talk_anim05", "talk_anim06", "talk_anim07", "talk_anim08"};
} // namespace

nav::NavMeshAgent* AICharacterControl::agent() const
{
    return agent_.get();
}

kit::ThirdPersonCharacter* AICharacterControl::character() const
{
    return character_.get();
}

// Most gestures are pulses: the flag goes true, a routine waits a few tenths of a second and sets
// it false again, so the animator has time to see it. "phone_look" is instead held for the whole
// pause.
void AICharacterControl::SetBool(const char* name, bool value)
{
    if (m_Animator) m_Animator->SetBool(name, value);
}

void AICharacterControl::StopAgent(bool stopped)
{
    if (agent_) agent_->setIsStopped(stopped);
}

engine::GameObject* AICharacterControl::findNearObject(const std::string& tagName)
{
    engine::GameObject* best = nullptr;
    float bestDistance = 0.0f;
    const Vector3 here = transform().position();
    for (engine::GameObject* o : scene().findAllWithTag(tagName))
    {
        const float d = engine::Distance(o->transform().position(), here);
        if (!best || d < bestDistance)
        {
            best = o;
            bestDistance = d;
        }
    }
    // With no object of that tag, near_auto keeps the one found earlier while the caller gets
    // null.
    if (best) near_auto = best;
    return best;
}

engine::Vector3 AICharacterControl::GetRandomTargetPoint()
{
    nav::Navigation& navigation = scene().system<nav::Navigation>();
    // A negative size means the bounds are not worked out yet; afterwards they are reused, so
    // later changes to the mesh do not alter them.
    if (boundsSize < 0.0f)
    {
        // no walkable mesh (yet): nowhere to go, so stay put and work the bounds out once there is one
        if (navigation.triangulation().vertices.empty()) return transform().position();
        constexpr float inf = std::numeric_limits<float>::infinity();
        // Starting from opposite infinities lets the first vertex replace both corners.
        minBoundsPoint = Vector3(inf);
        maxBoundsPoint = Vector3(-inf);
        for (const Vector3& v : navigation.triangulation().vertices)
        {
            minBoundsPoint = glm::min(minBoundsPoint, v);
            maxBoundsPoint = glm::max(maxBoundsPoint, v);
        }
        boundsSize = engine::Distance(minBoundsPoint, maxBoundsPoint);
    }
    const Vector3 p(engine::Random::Range(minBoundsPoint.x, maxBoundsPoint.x),
                    engine::Random::Range(minBoundsPoint.y, maxBoundsPoint.y),
                    engine::Random::Range(minBoundsPoint.z, maxBoundsPoint.z));
    nav::NavMeshHit hit;
    // The search radius is a hundredth of the bounds' diagonal: a town 500 units across its
    // diagonal is searched within 5 units of the drawn point.
    navigation.samplePosition(p, boundsSize / 100.0f, kWalkableAreaMask, hit);
    return hit
        .position; // a miss leaves the drawn point, which the agent then refuses: the next frame draws again
}

// Despite the name, true makes the body go limp and false gives it back to the animation.
void AICharacterControl::DisableRagdoll(bool active)
{
    // The body's ragdoll keeps its bones' bodies out of the physics world while the pedestrian
    // lives, and brings them in, with their colliders and joints, when it goes limp.
    if (auto* ragdoll = gameObject().getComponent<physics::Ragdoll>())
    {
        ragdoll->setRagdollActive(active);
        return;
    }
    engine::GameObject* root = playerRoot.get();
    if (!root) return;
    // For a body without a Ragdoll component: going limp means bones that physics moves and
    // colliders that are on. Inactive children are included.
    for (physics::Rigidbody* rb : root->getComponentsInChildren<physics::Rigidbody>(true))
        rb->setKinematic(!active);
    for (physics::Collider* c : root->getComponentsInChildren<physics::Collider>(true))
        c->setEnabled(active);
}

void AICharacterControl::Start()
{
    agent_ = gameObject().getComponentInChildren<nav::NavMeshAgent>(true);
    character_ = gameObject().getComponent<kit::ThirdPersonCharacter>();
    m_Animator = gameObject().getComponent<anim::Animator>();
    if (agent_)
    {
        agent_->setUpdateRotation(false); // the locomotion turns the body
        agent_->setUpdatePosition(true);  // the agent carries it
    }
    near_car = false;
    // The routines are started by these names, so registration comes before the first
    // StartRoutine.
    RegisterRoutine("Check_near_objects", &AICharacterControl::Check_near_objects);
    RegisterRoutine("Random_agent_action", &AICharacterControl::Random_agent_action);
    RegisterRoutine("Random_agent_action_podbor", &AICharacterControl::Random_agent_action_podbor);
    RegisterRoutine("agent_padenie_car", &AICharacterControl::agent_padenie_car);
    RegisterRoutine("padenie_weakness", &AICharacterControl::padenie_weakness);
    RegisterRoutine("Talk_mode_active", &AICharacterControl::Talk_mode_active);
    StartRoutine("Check_near_objects");
    StartRoutine("Random_agent_action");
    StartRoutine("Random_agent_action_podbor");
    action_timer = 0.0f;
    weakness = false;
    // The agent stays stopped here until Update runs a positive talk_timer down.
    if (talk_mode)
    {
        StopAgent(true);
        StartRoutine("Talk_mode_active");
    }
    human_action = false;
}

void AICharacterControl::MuckAbout()
{
    // Almost no desired speed means the agent has arrived or has no usable path, so it gets a new
    // goal. A stopped agent can match as well, and then has a goal ready when it is released.
    if (agent_ && engine::Magnitude(agent_->desiredVelocity()) < 0.1f)
        agent_->setDestination(GetRandomTargetPoint());
}

void AICharacterControl::Update()
{
    const float dt = engine::Time::deltaTime();
    if (action_timer > 0.0f)
    {
        action_timer -= dt;
        if (near_car && near_auto)
        {
            // faces the car upright: the head turns, the body does not tip toward the car's low centre
            Vector3 to = near_auto->transform().position() - transform().position();
            to.y = 0.0f;
            // A car straight above or below leaves no horizontal direction to look along, so the
            // old rotation stays.
            if (engine::Magnitude(to) > 1e-3f) transform().setRotation(engine::LookRotation(to));
        }
        // The shared end of the timed pauses. It comes 0.1 s early, so a timer of 5 holds the
        // pedestrian for about 4.9 s. A routine that stops the agent must also set action_timer,
        // or nothing here releases it.
        if (action_timer <= 0.1f)
        {
            StopAgent(false);
            SetBool("phone_look", false);
            if (this_my_phone) engine::Destroy(this_my_phone.get());
            this_my_phone = nullptr;
            near_car = false;
            human_action = false;
            action_timer = 0.0f;
        }
    }
    if (talk_timer > 0.0f)
    {
        talk_timer -= dt;
        // The agent is released at 0.2 s and "talk_stop" stays true until 0.1 s is left, which
        // gives the animator about a tenth of a second to leave the talk.
        if (talk_timer <= 0.2f)
        {
            StopAgent(false);
            SetBool("talk_stop", true);
            if (talk_timer <= 0.1f)
            {
                SetBool("talk_stop", false);
                talk_mode = false;
                talk_timer = 0.0f;
            }
        }
    }
    if (reaction_pause_timer > 0.0f) reaction_pause_timer -= dt;

    nav::NavMeshAgent* a = agent_.get();
    // While a path is still being computed the remaining distance says nothing useful, so neither
    // a new goal nor a move is given.
    if (!a || !a->isActiveAndEnabled() || a->pathPending()) return;
    MuckAbout();
    if (character_)
    {
        if (a->remainingDistance() > a->stoppingDistance())
            character_->Move(a->desiredVelocity() * 0.5f, false, false);
        else
            character_->Move(Vector3(0.0f), false, false);
    }
}

engine::Routine AICharacterControl::Check_near_objects()
{
    for (;;)
    {
        if (fear)
        {
            co_await engine::WaitSeconds(1.0f);
            // A frightened pedestrian checks every second instead of every 2.5, halts only within
            // 2 units and moves on after about 0.2 s.
            if (engine::GameObject* car = findNearObject(kVehicleTag);
                car && engine::Distance(car->transform().position(), transform().position()) < 2.0f)
            {
                StopAgent(true);
                action_timer = 0.3f;
            }
            continue;
        }
        co_await engine::WaitSeconds(2.5f);
        // Tested after the wait, because a talk or another action may have begun during it.
        if (talk_mode || human_action) continue;
        engine::GameObject* car = findNearObject(kVehicleTag);
        if (!car || engine::Distance(car->transform().position(), transform().position()) >= 4.0f) continue;
        StopAgent(true);
        near_car = true;
        const int r = engine::Random::Range(0, 100);
        // The upper limit of Range is excluded, so r is 0 to 99 and 81 to 99 pass: 19 cases in
        // 100. The other near cars cause only the short halt in the else branch.
        if (reaction_pause_timer <= 0.0f && r > 80 && !fear)
        {
            const char* gesture = kGestures[engine::Random::Range(1, 5) - 1];
            SetBool(gesture, true);
            co_await engine::WaitSeconds(0.1f);
            SetBool(gesture, false);
            action_timer = engine::Random::Range(3.5f, 5.0f);
            // Update counts this down, so about 10 s pass before the next gesture at a car is
            // possible.
            reaction_pause_timer = 10.0f;
        }
        else
            action_timer = engine::Random::Range(0.2f, 0.5f);
    }
}

AICharacterControl::GameObjectRef AICharacterControl::HoldInRightHand(const engine::Template& prop,
                                                                      const Vector3& position,
                                                                      const Vector3& euler)
{
    engine::GameObject* hand = my_right_hand.get();
    if (!prop || !hand) return nullptr;
    engine::GameObject* o =
        engine::Instantiate(prop, hand->transform().position(), hand->transform().rotation());
    if (!o) return nullptr;
    // The parent is set first, because the position and angles that follow are relative to the
    // hand.
    o->transform().setParent(&hand->transform());
    o->transform().setLocalPosition(position);
    o->transform().setLocalEulerAngles(euler);
    return o;
}

engine::Routine AICharacterControl::Random_agent_action()
{
    for (;;)
    {
        co_await engine::WaitSeconds(6.5f);
        const int r = engine::Random::Range(0, 100);
        // Passes for r from 0 to 14, so about 15 in 100 of the tries, one every 6.5 s, lead to an
        // action.
        if (r >= 15 || fear || talk_mode || human_action) continue;
        human_action = true;
        // Draws 1 or 2 with equal chance: the phone or the bottle.
        const int b = engine::Random::Range(1, 3);
        if (b == 2)
        {
            StopAgent(true);
            // The bottle is gone after 0.1 + 4.5 = 4.6 s, before this timer lets the pedestrian
            // walk on at about 4.9 s.
            action_timer = 5.0f;
            SetBool("drink", true);
            co_await engine::WaitSeconds(0.1f);
            SetBool("drink", false);
            this_my_bootle = HoldInRightHand(bootle_pref, bootle_position, bootle_rotation);
            co_await engine::WaitSeconds(4.5f);
            if (this_my_bootle) engine::Destroy(this_my_bootle.get());
            this_my_bootle = nullptr;
        }
        else
        {
            StopAgent(true);
            // Whole seconds from 4 to 19. The phone is not removed in this routine: Update
            // destroys it when the timer ends.
            action_timer = static_cast<float>(engine::Random::Range(4, 20));
            SetBool("phone_look", true);
            if (this_my_phone) engine::Destroy(this_my_phone.get()); // never two phones in one hand
            this_my_phone = HoldInRightHand(phone_pref, phone_position, phone_rotation);
        }
    }
}

engine::Routine AICharacterControl::Random_agent_action_podbor()
{
    for (;;)
    {
        co_await engine::WaitSeconds(11.0f);
        const int r = engine::Random::Range(0, 100);
        // Passes for r from 0 to 4, about 5 in 100 tries, one every 11 s.
        if (r >= 5 || fear || talk_mode) continue;
        StopAgent(true);
        action_timer = engine::Random::Range(1.7f, 4.0f);
        SetBool("podbor", true);
        co_await engine::WaitSeconds(0.2f);
        SetBool("podbor", false);
    }
}

engine::Routine AICharacterControl::agent_padenie_car()
{
    StopAgent(true);
    if (agent_) agent_->setSpeed(5.0f);
    fear = true;
    action_timer = 3.0f;
    // Runs beside this routine, so its waits do not delay the fall. The weak spell ends after 0.4
    // + 2.3 = 2.7 s, just before the timer above frees the agent at about 2.9 s.
    StartRoutine("padenie_weakness");
    SetBool("phone_look", false);
    SetBool("padenie", true);
    co_await engine::WaitSeconds(0.2f);
    SetBool("padenie", false);
}

engine::Routine AICharacterControl::padenie_weakness()
{
    // The delay keeps weakness off while the contact that caused the fall is still being judged
    // against the lethal speed.
    co_await engine::WaitSeconds(0.4f);
    weakness = true;
    co_await engine::WaitSeconds(2.3f);
    weakness = false;
}

engine::Routine AICharacterControl::Talk_mode_active()
{
    co_await engine::WaitSeconds(0.1f);
    // Draws 1 to 8, shifted to index 0 to 7.
    const char* talk = kTalks[engine::Random::Range(1, 9) - 1];
    SetBool(talk, true);
    co_await engine::WaitSeconds(0.3f);
    SetBool(talk, false);
}

void AICharacterControl::OnCollisionEnter(const physics::Collision& c)
{
    // The tag may sit on the collider's own object or on the object reported for the collision, so
    // either counts.
    const bool vehicle = (c.collider && c.collider->gameObject().compareTag(kVehicleTag)) ||
                         (c.gameObject && c.gameObject->compareTag(kVehicleTag));
    if (!vehicle) return;
    // A vehicle without a rigidbody counts as speed 0 and does no harm.
    const float speed = c.rigidbody ? engine::Magnitude(c.velocity) : 0.0f;
    if (speed > kKnockDownSpeed) StartRoutine("agent_padenie_car");
    const float lethal = weakness ? kWeakLethalSpeed : kLethalSpeed; // as it was before this contact
    // Comes last because a fast hit may start the fall as well, and Die then stops that routine
    // with the others.
    if (speed > lethal) Die();
}

void AICharacterControl::Die()
{
    engine::GameObject& self = gameObject();
    StopAllRoutines();
    // Members are still used below, so this relies on the component being removed only after the
    // method returns.
    engine::Destroy(this);
    // The living body's own rigidbody and collider give way here, so they do not push against the
    // ragdoll's parts.
    if (auto* rb = self.getComponent<physics::Rigidbody>()) rb->setKinematic(true);
    if (auto* col = self.getComponent<physics::Collider>()) col->setTrigger(true);
    // Switched off before the ragdoll starts, or the animation would keep overwriting the bones'
    // poses.
    if (m_Animator) m_Animator->setEnabled(false);
    if (agent_) engine::Destroy(agent_.get());
    if (character_) character_->setEnabled(false);
    DisableRagdoll(true);
    // The empty test keeps the random index valid; with n clips it runs from 0 to n - 1.
    if (!deathSoundClips.empty())
        if (auto* voice = self.getComponent<audio::AudioSource>())
        {
            voice->setClip(
                deathSoundClips[engine::Random::Range(0, static_cast<int>(deathSoundClips.size()))]);
            voice->play();
        }
    engine::Destroy(&self, kRemoveAfterDeath);
}
