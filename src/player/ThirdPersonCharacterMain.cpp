#include "player/ThirdPersonCharacterMain.h"

#include "world/Base_lights.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Queries.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/World.h"

#include <cmath>
#include <utility>

using engine::Vector3;

namespace
{
const Vector3 kUp{0, 1, 0};
const Vector3 kAirborneNudge{0.7f, 1.2f, 0.7f}; // lifts a character stuck without ground free
constexpr float kAirborneNudgeEvery = 5.0f;     // seconds of airborne time between two nudges
constexpr float kGroundRayLift = 0.1f;          // the ground probe starts this far above the feet
constexpr float kFootRayLength = 2.0f;          // the footstep and lighting ray
constexpr float kRisingSpeed = 0.5f;            // upward speed that counts as still rising from a jump

// Rays under the feet look for ground, so they pass through trigger volumes (doors, markers,
// the interior volumes): standing in a zone is not standing on it.
bool RayDown(const Vector3& from, float length, physics::RaycastHit& hit)
{
    return physics::Raycast(from, {0, -1, 0}, length, hit, physics::Layers::kDefaultRaycast,
                            physics::QueryTriggers::Ignore);
}

// The surface under the feet, reaching 2 below them. The ray starts a little above the soles: a
// body resting on a floor sinks a hair into it, and a ray from inside a floor does not see it.
bool SurfaceUnder(const engine::Transform& t, physics::RaycastHit& hit)
{
    return RayDown(t.position() + kUp * kGroundRayLift, kFootRayLength + kGroundRayLift, hit);
}
} // namespace

void ThirdPersonCharacterMain::Start()
{
    engine::GameObject& o = gameObject();
    m_AudioSource = o.getComponent<audio::AudioSource>();
    m_Animator = o.getComponent<anim::Animator>();
    m_Rigidbody = o.getComponent<physics::Rigidbody>();
    m_Capsule = o.getComponent<physics::CapsuleCollider>();
    if (m_Capsule)
    {
        m_CapsuleHeight = m_Capsule->height();
        m_CapsuleCenter = m_Capsule->center();
    }
    m_StepCycle = 0.0f;
    m_NextStep = 0.0f;
    if (m_Rigidbody) m_Rigidbody->setFreezeRotation(true); // physics never turns the character
    m_OrigGroundCheckDistance = m_GroundCheckDistance;

    physics::RaycastHit hit;
    if (SurfaceUnder(transform(), hit)) CheckLights(hit);
}

void ThirdPersonCharacterMain::Move(Vector3 move, bool crouch, bool jump)
{
    if (engine::Magnitude(move) > 1.0f) move = engine::Normalized(move);
    move = transform().inverseTransformDirection(move);
    CheckGroundStatus();
    if (engine::Magnitude(m_GroundNormal) > 0.0f) move = engine::ProjectOnPlane(move, m_GroundNormal);
    m_TurnAmount = std::atan2(move.x, move.z);
    m_ForwardAmount = move.z;

    ApplyExtraTurnRotation();

    if (m_IsGrounded)
        HandleGroundedMovement(crouch, jump);
    else
        HandleAirborneMovement();

    ScaleCapsuleForCrouching(crouch);
    PreventStandingInLowHeadroom();

    UpdateAnimator(move);
}

void ThirdPersonCharacterMain::CheckGroundStatus()
{
    physics::RaycastHit hit;
    if (RayDown(transform().position() + kUp * kGroundRayLift, m_GroundCheckDistance, hit))
    {
        m_GroundNormal = hit.normal;
        m_IsGrounded = true;
        if (m_Animator) m_Animator->setApplyRootMotion(true);
    }
    else
    {
        m_IsGrounded = false;
        m_GroundNormal = kUp;
        if (m_Animator) m_Animator->setApplyRootMotion(false);
    }
}

void ThirdPersonCharacterMain::ApplyExtraTurnRotation()
{
    // turns faster standing still than running, on top of what the animation turns
    const float turnSpeed = engine::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
    transform().rotate({0.0f, m_TurnAmount * turnSpeed * engine::Time::deltaTime(), 0.0f});
}

void ThirdPersonCharacterMain::HandleGroundedMovement(bool crouch, bool jump)
{
    if (!jump || crouch || !m_Animator) return;
    if (!m_Animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded")) return;
    if (m_Rigidbody)
    {
        const Vector3 v = m_Rigidbody->velocity();
        m_Rigidbody->setVelocity({v.x, m_JumpPower, v.z});
    }
    m_IsGrounded = false;
    m_Animator->setApplyRootMotion(false);
    m_GroundCheckDistance = 0.1f;
}

void ThirdPersonCharacterMain::HandleAirborneMovement()
{
    if (m_Rigidbody)
    {
        const Vector3 g = scene().system<physics::World>().gravity();
        // as an acceleration, so that the multiplier means what it says whatever the body's mass
        // (as a plain force it would add 1/70 of a gravity to the 70 kg character)
        m_Rigidbody->addForce(g * (m_GravityMultiplier - 1.0f), physics::ForceMode::Acceleration);
        // the short probe is for rising after a take-off; a body that has come to rest on the
        // ground reads a vertical speed of 0 (or a hair above, as the floor pushes it out), and
        // with the short probe it would never find that ground again and stay airborne for good
        m_GroundCheckDistance = m_Rigidbody->velocity().y < kRisingSpeed ? m_OrigGroundCheckDistance : 0.05f;
    }

    // The timer starts at 0 and is not reset on landing: it counts airborne time over all falls,
    // so the first airborne step of a run already nudges the character.
    airborneTimer -= engine::Time::deltaTime();
    if (airborneTimer <= 0.0f)
    {
        transform().setPosition(transform().position() + kAirborneNudge);
        airborneTimer = kAirborneNudgeEvery;
    }
}

bool ThirdPersonCharacterMain::HeadroomBlocked() const
{
    if (!m_Capsule) return false;
    const float r = m_Capsule->radius() * k_Half;
    const Vector3 from = (m_Rigidbody ? m_Rigidbody->position() : transform().position()) + kUp * r;
    physics::RaycastHit hit;
    return physics::SphereCast(from, r, kUp, m_CapsuleHeight - r, hit, physics::Layers::kAll,
                               physics::QueryTriggers::Ignore);
}

void ThirdPersonCharacterMain::ScaleCapsuleForCrouching(bool crouch)
{
    if (m_IsGrounded && crouch)
    {
        if (m_Crouching) return;
        if (m_Capsule)
        {
            m_Capsule->setHeight(m_Capsule->height() * k_Half);
            m_Capsule->setCenter(m_Capsule->center() * k_Half);
        }
        m_Crouching = true;
        return;
    }
    // standing already, with the standing capsule: the low-headroom test below is this step's one
    // sphere cast and comes to the same answer
    if (!m_Crouching) return;
    if (HeadroomBlocked()) return; // blocked: stays crouched
    // only a real change is written: a resized capsule rebuilds the body's shape, which would drop
    // the forces of this step (the airborne gravity among them)
    if (m_Capsule && (m_Capsule->height() != m_CapsuleHeight || m_Capsule->center() != m_CapsuleCenter))
    {
        m_Capsule->setHeight(m_CapsuleHeight);
        m_Capsule->setCenter(m_CapsuleCenter);
    }
    m_Crouching = false;
}

void ThirdPersonCharacterMain::PreventStandingInLowHeadroom()
{
    if (!m_Crouching && HeadroomBlocked()) m_Crouching = true;
}

void ThirdPersonCharacterMain::UpdateAnimator(const Vector3& move)
{
    if (!m_Animator) return;
    anim::Animator& a = *m_Animator;
    const float dt = engine::Time::deltaTime();
    a.SetFloat("Forward", m_ForwardAmount, 0.1f, dt);
    a.SetFloat("Turn", m_TurnAmount, 0.1f, dt);
    a.SetBool("Crouch", m_Crouching);
    a.SetBool("OnGround", m_IsGrounded);
    if (!m_IsGrounded && m_Rigidbody) a.SetFloat("Jump", m_Rigidbody->velocity().y);

    if (m_IsGrounded)
    {
        // which foot is ahead decides the leg the jump animation starts from
        const float t = a.GetCurrentAnimatorStateInfo(0).normalizedTime + m_RunCycleLegOffset;
        const float runCycle = t - std::floor(t);
        const float jumpLeg = (runCycle < k_Half ? 1.0f : -1.0f) * m_ForwardAmount;
        a.SetFloat("JumpLeg", jumpLeg);
    }

    if (!m_Crouching) ProgressStepCycle(engine::Magnitude(move));

    a.setSpeed(m_IsGrounded && engine::Magnitude(move) > 0.0f ? m_AnimSpeedMultiplier : 1.0f);
}

void ThirdPersonCharacterMain::ProgressStepCycle(float speed)
{
    if (m_Rigidbody && engine::Magnitude(m_Rigidbody->velocity()) > 0.0f)
        m_StepCycle += engine::Time::fixedDeltaTime() * speed;
    if (!(m_StepCycle > m_NextStep)) return;
    m_NextStep = m_StepCycle + m_StepInterval;
    if (footsSoundActive) PlayFootStepAudio();
}

void ThirdPersonCharacterMain::PlayFootStepAudio()
{
    if (!m_IsGrounded) return;
    physics::RaycastHit hit;
    if (!SurfaceUnder(transform(), hit) || !hit.gameObject) return;

    const std::string& tag = hit.gameObject->tag();
    std::vector<audio::Clip>* list = nullptr;
    if (tag == "Floor")
        list = &m_FloorstepSounds;
    else if (tag == "Grass")
        list = &m_GroundstepSounds;
    else if (tag == "Stone" || tag == "Street")
        list = &m_FootstepSounds;
    if (list && !list->empty())
    {
        std::vector<audio::Clip>& clips = *list;
        // a list of one clip has no other clip to choose: it plays that one (drawing from
        // positions 1 .. end of it would read past its end)
        const int n = clips.size() < 2 ? 0 : engine::Random::Range(1, static_cast<int>(clips.size()));
        if (m_AudioSource && clips[n]) m_AudioSource->playOneShot(clips[n]);
        // the clip just played goes first, so the next draw cannot pick it again
        std::swap(clips[n], clips[0]);
    }
    CheckLights(hit);
}

void ThirdPersonCharacterMain::CheckLights(const physics::RaycastHit& hit)
{
    const bool interior = hit.gameObject && hit.gameObject->compareTag("Interiors");
    bool& wanted = interior ? check_interior_ground_lights : check_street_ground_lights;
    bool& other = interior ? check_street_ground_lights : check_interior_ground_lights;
    if (wanted) return;
    wanted = true;
    other = false;
    check_change_light_place = true;
    if (Lights_controller)
        if (auto* lights = Lights_controller->getComponent<Base_lights>())
        {
            if (interior)
                lights->To_Interior_Light();
            else
                lights->To_Street_Light();
        }
    check_change_light_place = false;
}

void ThirdPersonCharacterMain::OnAnimatorMove()
{
    const float dt = engine::Time::deltaTime();
    if (!m_IsGrounded || !(dt > 0.0f) || !m_Animator || !m_Rigidbody) return;
    // the animation's own step over the ground becomes the body's speed; gravity keeps its part
    const Vector3 d = m_Animator->deltaPosition() * m_MoveSpeedMultiplier / dt;
    m_Rigidbody->setVelocity({d.x, m_Rigidbody->velocity().y, d.z});
}
