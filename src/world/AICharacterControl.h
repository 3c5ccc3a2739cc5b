// One pedestrian of the town: walks the navigation mesh to random points, stops and turns to
// look at cars that come near (now and then greeting or scolding one), drinks from a bottle,
// looks at a phone or bends to pick something up; a car that bumps into it knocks it down and
// frightens it for good (it runs from then on), and a car that hits it hard kills it: it cries
// out, falls as a ragdoll and is gone 10 s later. A pedestrian made by a talking-pair spawner
// starts out talking.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

#include <limits>
#include <string>
#include <vector>

namespace anim
{
class Animator;
}
namespace kit
{
class ThirdPersonCharacter;
}
namespace nav
{
class NavMeshAgent;
}

class AICharacterControl : public engine::Component
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;
    using Vector3 = engine::Vector3;

    // ---- found before the first frame ----------------------------------------------------------
    nav::NavMeshAgent* agent() const;             // on the object or a child
    kit::ThirdPersonCharacter* character() const; // the kit's locomotion

    // ---- scene ---------------------------------------------------------------------------------
    GameObjectRef playerRoot;                 // the ragdoll's bone root
    std::vector<audio::Clip> deathSoundClips; // one is cried at death

    // ---- wander bounds, worked out on the first wander step ------------------------------------
    Vector3 minBoundsPoint{0.0f};
    Vector3 maxBoundsPoint{0.0f};
    float boundsSize = -std::numeric_limits<float>::infinity(); // negative: not worked out yet

    engine::Ref<anim::Animator> m_Animator;
    bool near_car = false;             // a car is near: the pedestrian faces near_auto while paused
    GameObjectRef near_auto;           // the nearest "Vehicle" of the last search
    float action_timer = 0.0f;         // seconds of the pause left
    float reaction_pause_timer = 0.0f; // no new gesture at a car while positive
    bool fear = false;                 // knocked down once: frightened for good
    bool weakness = false;             // the weak window after a knock-down
    bool human_action = false;         // drinking or phoning
    bool talk_mode = false;            // one of a talking pair (set by the pair spawner)
    float talk_timer = 0.0f;           // seconds of talk left (set by the pair spawner)

    GameObjectRef my_right_hand;   // the hand bone the props go into (scene)
    engine::Template bootle_pref;  // the bottle (scene)
    engine::Template phone_pref;   // the phone (scene)
    GameObjectRef this_my_bootle;  // the bottle held now, or none
    GameObjectRef this_my_phone;   // the phone held now, or none
    Vector3 bootle_position{0.0f}; // the bottle in the hand: local position and Euler angles (scene)
    Vector3 bootle_rotation{0.0f};
    Vector3 phone_position{0.0f}; // the phone in the hand (scene)
    Vector3 phone_rotation{0.0f};

    // The nearest active object with the tag, kept in near_auto; none (near_auto kept) without one.
    engine::GameObject* findNearObject(const std::string& tagName);
    Vector3 GetRandomTargetPoint();   // a random point of the walkable mesh
    void DisableRagdoll(bool active); // true: the ragdoll goes limp and collides

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const physics::Collision& collision) override;

    // Speeds of a car's contact, in m/s.
    static constexpr float kKnockDownSpeed = 2.0f;    // faster knocks the pedestrian down
    static constexpr float kLethalSpeed = 10.0f;      // faster kills
    static constexpr float kWeakLethalSpeed = 1.5f;   // faster kills in the weak window
    static constexpr float kRemoveAfterDeath = 10.0f; // seconds the body lies before it goes

protected:
    virtual void MuckAbout(); // the wander step

private:
    engine::Routine Check_near_objects();
    engine::Routine Random_agent_action();
    engine::Routine Random_agent_action_podbor();
    engine::Routine agent_padenie_car();
    engine::Routine padenie_weakness();
    engine::Routine Talk_mode_active();
    void Die();
    void StopAgent(bool stopped);
    void SetBool(const char* name, bool value);
    GameObjectRef HoldInRightHand(const engine::Template& prop, const Vector3& position,
                                  const Vector3& euler);

    engine::Ref<nav::NavMeshAgent> agent_;
    engine::Ref<kit::ThirdPersonCharacter> character_;
};
