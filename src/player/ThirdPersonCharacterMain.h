// The player character on foot: turns towards the wanted direction, lets the animation's root
// motion carry it, jumps, falls with extra gravity, crouches by halving its capsule and will not
// stand up under a low ceiling; plays footsteps by the surface under the feet and switches the
// town between street and interior lighting when that surface changes. The kit's player input
// control calls Move once per physics step; the animators call OnAnimatorMove.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/kit/PlayerInputControl.h"

#include <vector>

namespace anim
{
class Animator;
}
namespace audio
{
class AudioSource;
}
namespace physics
{
class CapsuleCollider;
class Rigidbody;
struct RaycastHit;
} // namespace physics

class ThirdPersonCharacterMain : public engine::Component, public kit::ICharacterMover
{
public:
    using Vector3 = engine::Vector3;

    static constexpr float k_Half = 0.5f; // capsule halving, headroom sphere and the leg-cycle split

    // ---- tuning (the scene may override) --------------------------------------------------------
    float m_MovingTurnSpeed = 360.0f;     // degrees per second per radian of turn, moving at full speed
    float m_StationaryTurnSpeed = 180.0f; // the same, standing
    float m_JumpPower = 12.0f;            // upward speed of a jump, units per second
    float m_GravityMultiplier = 2.0f;     // gravity while airborne, as a multiple of normal gravity (1..4)
    float m_RunCycleLegOffset = 0.2f;     // run-cycle offset for choosing the jump leg
    float m_MoveSpeedMultiplier = 1.0f;   // scale on the root-motion speed
    float m_AnimSpeedMultiplier = 1.0f;   // animator speed while moving on the ground
    float m_GroundCheckDistance = 0.1f;   // length of the ground probe (changed while airborne)

    // ---- taken at start and kept up to date ------------------------------------------------------
    engine::Ref<physics::Rigidbody> m_Rigidbody;
    engine::Ref<anim::Animator> m_Animator;
    bool m_IsGrounded = false;
    float m_OrigGroundCheckDistance = 0.0f;
    float m_TurnAmount = 0.0f;       // radians wanted this step
    float m_ForwardAmount = 0.0f;    // forward part of the wanted movement
    Vector3 m_GroundNormal{0, 1, 0}; // up when airborne
    float m_CapsuleHeight = 0.0f;    // standing height
    Vector3 m_CapsuleCenter{0.0f};   // standing centre
    engine::Ref<physics::CapsuleCollider> m_Capsule;
    bool m_Crouching = false;

    // ---- lighting --------------------------------------------------------------------------------
    engine::Ref<engine::GameObject> Lights_controller; // carries Base_lights
    bool check_interior_ground_lights = false;         // interior lighting is on
    bool check_street_ground_lights = false;           // street lighting is on
    bool check_change_light_place = false;             // a lighting change is under way

    // ---- footsteps (scene data) ------------------------------------------------------------------
    float m_StepInterval = 0.3f;                 // step-cycle distance between two footsteps
    bool footsSoundActive = true;                // footsteps are audible
    std::vector<audio::Clip> m_FootstepSounds;   // "Stone" and "Street"
    std::vector<audio::Clip> m_GroundstepSounds; // "Grass"
    std::vector<audio::Clip> m_FloorstepSounds;  // "Floor"
    float m_StepCycle = 0.0f;
    float m_NextStep = 0.0f;
    bool m_Jumping = false; // kept for the scene's sake; no step reads it
    engine::Ref<audio::AudioSource> m_AudioSource;
    float airborneTimer = 0.0f; // airborne seconds left before the character is nudged free

    void Move(Vector3 move, bool crouch, bool jump) override; // world space, normally length 0..1
    void Start() override;
    void OnAnimatorMove() override;

private:
    void CheckGroundStatus();
    void ApplyExtraTurnRotation();
    void HandleGroundedMovement(bool crouch, bool jump);
    void HandleAirborneMovement();
    void ScaleCapsuleForCrouching(bool crouch);
    void PreventStandingInLowHeadroom();
    bool HeadroomBlocked() const; // the upward sphere test over the standing height
    void UpdateAnimator(const Vector3& move);
    void ProgressStepCycle(float speed);
    void PlayFootStepAudio();
    void CheckLights(const physics::RaycastHit& hit);
};
