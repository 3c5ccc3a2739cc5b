// The motion library: the humanoid's motions and a spin for pickups. Locomotion plants its feet with two-bone
// leg reach so that the stride matches the root motion; gestures, dances and actions lay arm and body curves
// over a breathing idle. "Forward" maps to gait and speed: 0 stands, 0.5 walks at 1.5 m/s, 1 runs at 4.5 m/s,
// linear between; "Turn" (radians) leans the body into the turn and turns the root.
#include "platform/anim/Animator.h"
#include "platform/anim/Motion.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace anim
{

namespace
{

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
// Thigh and shin add up to 0.87 m, exactly the hip joint's height less the ankle's (0.95 - 0.08).
// With the hips at zero offset a standing leg is therefore fully straight, and the poses lower the
// hips to get a bend in the knee.
constexpr float kThigh = 0.44f;
constexpr float kShin = 0.43f;
constexpr float kHipJoint = 0.95f; // hip joint above the ground when standing
constexpr float kAnkle = 0.08f;
constexpr float kWalkSpeed = 1.5f;
constexpr float kRunSpeed = 4.5f;

// Uses floor, so negative input wraps upwards too: -0.25 gives 0.75.
float Frac(float t)
{
    return t - std::floor(t);
}
// Smoothstep from 0 at a to 1 at b, flat outside that range because x is clamped. a and b must
// differ, since their difference is the divisor.
float Smooth(float a, float b, float t)
{
    const float x = std::clamp((t - a) / (b - a), 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}
// Rises at the start of a one-shot and falls at its end.
float Envelope(float t, float in = 0.12f, float out = 0.15f)
{
    // With the defaults the value is 0.5 at t = 0.06, full from 0.12 to 0.85 and back to 0 at 1.
    return Smooth(0.0f, in, t) * (1.0f - Smooth(1.0f - out, 1.0f, t));
}

float ParamOr(const Animator& a, const char* name, float fallback)
{
    return a.FloatOr(name, fallback);
}
// A controller without the parameter reads as 0, which means standing still; the clamp keeps the
// blend weights made from this value within 0 to 1.
float Forward(const Animator& a)
{
    return std::clamp(ParamOr(a, "Forward", 0.0f), 0.0f, 1.0f);
}
float Turn(const Animator& a)
{
    return std::clamp(ParamOr(a, "Turn", 0.0f), -kPi, kPi);
}

// Two straight pieces that meet at 0.5: 0.25 gives 0.75 m/s and 0.75 gives 3 m/s.
float SpeedFromForward(float f)
{
    return f <= 0.5f ? f * 2.0f * kWalkSpeed : kWalkSpeed + (f - 0.5f) * 2.0f * (kRunSpeed - kWalkSpeed);
}

// Two-bone reach in the sagittal plane: the ankle goes to (z forward, y up from the ground),
// the knee bends forward, the foot is kept level plus footPitch (+ toes down).
void Leg(Pose& p, bool left, float footZ, float footY, float footPitch = 0.0f)
{
    // Reads the hips' offset and pitch from the pose, so both must be final before this call. If
    // the hips move afterwards the foot leaves its target, and Leg has to be called again.
    const float hipY = kHipJoint + p.hips.y;
    const float dz = footZ - p.hips.z;
    const float dy = (kAnkle + footY) - hipY;
    // Kept 1 mm short of the full 0.87 m, so the knee never locks quite straight. A target further
    // away is not reached: the leg just points towards it.
    const float d = std::clamp(std::sqrt(dz * dz + dy * dy), 0.2f, kThigh + kShin - 1e-3f);
    // Angle of the hip-to-ankle line from straight down, positive when the foot is in front.
    const float toward = std::atan2(dz, -dy);
    // Law of cosines for the angle between the thigh and that line; adding it to the line's angle
    // puts the knee in front.
    const float a =
        std::acos(std::clamp((kThigh * kThigh + d * d - kShin * kShin) / (2 * kThigh * d), -1.0f, 1.0f));
    // The knee's bend is what its inner angle lacks of 180 degrees. For d = 0.6 the inner angle is
    // about 87 degrees, so the knee bends by about 93.
    const float k =
        kPi -
        std::acos(std::clamp((kThigh * kThigh + kShin * kShin - d * d) / (2 * kThigh * kShin), -1.0f, 1.0f));
    const float thigh = (toward + a) * engine::kRad2Deg;
    const float knee = k * engine::kRad2Deg;
    const float hipsPitch = p[Bone::Hips].x;
    // Negative x swings a limb forward. The hips' pitch is taken off because the leg inherits it
    // from its parent bone.
    p[left ? Bone::LeftUpperLeg : Bone::RightUpperLeg].x = -thigh - hipsPitch;
    p[left ? Bone::LeftLowerLeg : Bone::RightLowerLeg].x = knee;
    // Down the chain hips, thigh, knee and foot the pitches cancel and leave footPitch alone,
    // which is what keeps the sole level.
    p[left ? Bone::LeftFoot : Bone::RightFoot].x = thigh - knee + footPitch;
}

// Also the base that Landing and the Overlay motions draw over, so whatever they leave unset keeps
// breathing and swaying.
void Idle(const Animator&, const MotionTime& t, Pose& p)
{
    const float s = t.seconds;
    const float breath = std::sin(kTwoPi * s / 3.6f);
    // The 1.5 cm drop keeps the feet in reach: at full height, a foot 3 cm off centre would need
    // 0.8705 m of leg, more than Leg allows.
    p.hips = Vector3(0.012f * std::sin(kTwoPi * s / 6.0f), -0.015f, 0.0f);
    p[Bone::Spine].x = 1.0f;
    p[Bone::Chest].x = 1.5f * breath;
    // Two sines of unrelated periods make the glances look irregular; their product repeats only
    // every 38.5 s.
    p[Bone::Head].y = 10.0f * std::sin(kTwoPi * s / 7.0f) * std::sin(kTwoPi * s / 11.0f);
    p[Bone::Head].x = 2.0f * breath;
    p[Bone::LeftUpperArm] = Vector3(3.0f, 0.0f, -6.0f - breath);
    p[Bone::RightUpperArm] = Vector3(3.0f, 0.0f, 6.0f + breath);
    p[Bone::LeftLowerArm].x = -12.0f;
    p[Bone::RightLowerArm].x = -12.0f;
    Leg(p, true, 0.03f, 0.0f);
    Leg(p, false, -0.03f, 0.0f);
}

// Shape of one walking or running cycle. Lengths are in metres, the last row in degrees, and the
// left foot strikes at phase 0.
struct Gait
{
    float cycle;   // seconds per two steps
    float amp;     // foot travel either side of the hip
    float lift;    // swing foot height
    float stance;  // fraction of the cycle a foot is down
    float hip;     // hips lowered by
    float bob;     // hips up and down twice a cycle
    float bobPeak; // phase of the highest point
    float lean;    // degrees forward
    float armSwing, elbow, elbowSwing, armOut, twist;
};

// A planted foot slides back 2 * amp in stance * cycle seconds, which has to match the root's
// speed or the feet skate. Walking gives 0.76 / 0.51 = 1.49 m/s against kWalkSpeed, running 0.9 /
// 0.198 = 4.54 m/s against kRunSpeed. Change amp, stance, cycle or the speed only together.
constexpr Gait kWalk{0.85f, 0.38f, 0.09f, 0.6f, -0.05f, 0.022f, 0.3f, 4.0f, 18.0f, -14.0f, 12.0f, 7.0f, 6.0f};
constexpr Gait kRun{0.62f, 0.45f, 0.3f,   0.32f, -0.08f, 0.035f, 0.41f,
                    13.0f, 38.0f, -88.0f, 18.0f, 11.0f,  10.0f};
constexpr Gait kCrouchWalk{1.0f,  0.22f, 0.07f,  0.62f, -0.38f, 0.012f, 0.3f,
                           28.0f, 10.0f, -45.0f, 8.0f,  10.0f,  4.0f};

// Places one foot for its own phase u, from 0 up to 1: first on the ground, then swinging. Both
// halves meet at z = -amp with 22 degrees of pitch, and the swing ends at +amp with -8, where the
// next stance begins, so the cycle has no jump.
void Foot(const Gait& g, float u, float& z, float& y, float& pitch)
{
    if (u < g.stance)
    {
        const float s = u / g.stance;
        // Linear in time on purpose: the root moves at constant speed, and an eased slide would
        // make the planted foot drift.
        z = g.amp * (1.0f - 2.0f * s);
        y = 0.0f;
        pitch =
            -8.0f * (1.0f - Smooth(0.0f, 0.2f, s)) + 22.0f * Smooth(0.75f, 1.0f, s); // heel strike, toe-off
    }
    else
    {
        const float w = (u - g.stance) / (1.0f - g.stance);
        z = -g.amp + 2.0f * g.amp * (0.5f - 0.5f * std::cos(kPi * w));
        // The power moves the highest point from w = 0.5 to about 0.42.
        y = g.lift * std::sin(kPi * std::pow(w, 0.8f)); // the heel comes up early, as in a real stride
        pitch = 22.0f * (1.0f - Smooth(0.0f, 0.4f, w)) - 8.0f * Smooth(0.7f, 1.0f, w);
    }
}

void GaitPose(const Gait& g, float phase, Pose& p)
{
    const float c = std::cos(kTwoPi * phase);
    // The doubled frequency lifts the hips once per step, at bobPeak and again half a cycle later.
    // This comes before the Leg calls, which read the hips.
    p.hips = Vector3(0.0f, g.hip + g.bob * std::cos(2.0f * kTwoPi * (phase - g.bobPeak)), 0.0f);
    p[Bone::Hips].y = g.twist * c;
    p[Bone::Hips].z = 2.0f * std::sin(kTwoPi * phase);
    p[Bone::Spine].x = g.lean * 0.6f;
    p[Bone::Chest].x = g.lean * 0.4f;
    // The yaws of hips, chest and head are 1, -1.6 and 0.6 times the twist and add up to zero: the
    // shoulders turn against the hips while the face stays ahead.
    p[Bone::Chest].y = -1.6f * g.twist * c;
    p[Bone::Head].x = -g.lean * 0.6f;
    p[Bone::Head].y = 0.6f * g.twist * c;
    // Arms swing against the legs: the left arm leads when the right foot does.
    p[Bone::LeftUpperArm] = Vector3(g.armSwing * c, 0.0f, -g.armOut);
    p[Bone::RightUpperArm] = Vector3(-g.armSwing * c, 0.0f, g.armOut);
    // The elbow bends more as the arm comes forward: in the walk from -14 degrees with the arm
    // back (c = 1) to -26 in front (c = -1).
    p[Bone::LeftLowerArm].x = g.elbow + g.elbowSwing * 0.5f * (c - 1.0f);
    p[Bone::RightLowerArm].x = g.elbow + g.elbowSwing * 0.5f * (-c - 1.0f);
    float z, y, pitch;
    Foot(g, Frac(phase), z, y, pitch);
    Leg(p, true, z, y, pitch);
    // The right foot runs half a cycle behind. A stance over 0.5, as in the walk, gives moments
    // with both feet down; the run's 0.32 gives moments with neither.
    Foot(g, Frac(phase + 0.5f), z, y, pitch);
    Leg(p, false, z, y, pitch);
}

// Adds to the angles already there, so it goes after the blend; before it, the blend would scale
// or drop the lean. The amount scales the lean but not the head's look into the turn.
void LeanIntoTurn(const Animator& a, Pose& p, float amount)
{
    const float turn = Turn(a);
    p[Bone::Spine].z += -turn * 5.0f * amount;
    p[Bone::Head].y += turn * 12.0f;
}

// Grounded locomotion: idle, walk and run blended by Forward on one shared phase.
float LocomotionLength(const Animator& a)
{
    // Below 0.5 the cycle stays at the walk's 0.85 s and only the stride shrinks; above it the
    // cycle shortens towards the run's, with 0.735 s at 0.75.
    const float f = Forward(a);
    const float run = std::clamp(f * 2.0f - 1.0f, 0.0f, 1.0f);
    return kWalk.cycle + (kRun.cycle - kWalk.cycle) * run;
}

void Locomotion(const Animator& a, const MotionTime& t, Pose& p)
{
    const float f = Forward(a);
    // The three weights add up to 1 and at most two are in play: Forward 0.25 is half idle and
    // half walk, 0.75 half walk and half run.
    const float walk = f <= 0.5f ? f * 2.0f : 2.0f - f * 2.0f;
    const float run = std::clamp(f * 2.0f - 1.0f, 0.0f, 1.0f);
    const float idle = 1.0f - walk - run;
    // Walk and run share this phase, so the same foot leads in both and their blend does not
    // cancel the stride.
    const float phase = Frac(t.normalized);
    Pose out;
    if (idle > 0.0f)
    {
        Pose q;
        Idle(a, t, q);
        out.addWeighted(q, idle);
    }
    if (walk > 0.0f)
    {
        Pose q;
        GaitPose(kWalk, phase, q);
        out.addWeighted(q, walk);
    }
    if (run > 0.0f)
    {
        Pose q;
        GaitPose(kRun, phase, q);
        out.addWeighted(q, run);
    }
    LeanIntoTurn(a, out, 0.3f + f);
    p = out;
}

Vector3 LocomotionVelocity(const Animator& a, const MotionTime&)
{
    return Vector3(0, 0, SpeedFromForward(Forward(a)));
}
// Degrees per second: a Turn of 1 radian turns the root by about 34.
float LocomotionTurn(const Animator& a, const MotionTime&)
{
    return Turn(a) * engine::kRad2Deg * 0.6f;
}

void Crouch(const Animator& a, const MotionTime& t, Pose& p)
{
    // Crouching has no run, so the moving pose is at full weight from Forward 0.5 upwards.
    const float w = std::min(1.0f, Forward(a) * 2.0f);
    Pose still;
    still.hips = Vector3(0.0f, -0.38f, -0.04f);
    still[Bone::Spine].x = 26.0f + std::sin(kTwoPi * t.seconds / 3.6f);
    still[Bone::Chest].x = 8.0f;
    still[Bone::Head].x = -22.0f;
    still[Bone::LeftUpperArm] = Vector3(-22.0f, 0.0f, -10.0f);
    still[Bone::RightUpperArm] = Vector3(-22.0f, 0.0f, 10.0f);
    still[Bone::LeftLowerArm].x = -45.0f;
    still[Bone::RightLowerArm].x = -45.0f;
    Leg(still, true, 0.12f, 0.0f);
    Leg(still, false, -0.06f, 0.0f);
    Pose moving;
    GaitPose(kCrouchWalk, Frac(t.normalized), moving);
    moving[Bone::LeftUpperArm].x -= 20.0f;
    moving[Bone::RightUpperArm].x -= 20.0f;
    // addWeighted accumulates, so the target is cleared first; otherwise whatever the caller's
    // pose held would be added in.
    p = Pose{};
    p.addWeighted(still, 1.0f - w);
    p.addWeighted(moving, w);
    LeanIntoTurn(a, p, 0.5f);
}

Vector3 CrouchVelocity(const Animator& a, const MotionTime&)
{
    const float w = std::min(1.0f, Forward(a) * 2.0f);
    // Derived from the gait itself, so the feet stay planted if kCrouchWalk is retuned: 0.44 m in
    // 0.62 s is about 0.71 m/s at full weight.
    return Vector3(0, 0, w * 2.0f * kCrouchWalk.amp / (kCrouchWalk.stance * kCrouchWalk.cycle));
}

// Airborne by "Jump" (the vertical speed): tucked on the way up, reaching down on the way down;
// "JumpLeg" says which leg leads.
void Airborne(const Animator& a, const MotionTime&, Pose& p)
{
    const float v = ParamOr(a, "Jump", 0.0f);
    const bool rightLeads = ParamOr(a, "JumpLeg", 0.0f) >= 0.0f;
    // Weight of the falling pose: 0 while rising at 2 or more, 0.5 at -3 and 1 from -8 down.
    const float fall = std::clamp((2.0f - v) / 10.0f, 0.0f, 1.0f);
    Pose up;
    up.hips = Vector3(0.0f, 0.0f, 0.0f);
    up[Bone::Spine].x = 8.0f;
    up[Bone::Head].x = -6.0f;
    // The arm opposite the leading leg goes forward, as in a stride.
    up[Bone::LeftUpperArm] = Vector3(rightLeads ? -45.0f : 25.0f, 0.0f, -25.0f);
    up[Bone::RightUpperArm] = Vector3(rightLeads ? 25.0f : -45.0f, 0.0f, 25.0f);
    up[Bone::LeftLowerArm].x = -50.0f;
    up[Bone::RightLowerArm].x = -50.0f;
    // The second argument picks the left leg, so !rightLeads selects whichever leg leads; the
    // other trails in the next call.
    Leg(up, !rightLeads, 0.25f, 0.38f, 10.0f);
    Leg(up, rightLeads, -0.2f, 0.28f, 25.0f);
    Pose down;
    down[Bone::Spine].x = 4.0f;
    down[Bone::LeftUpperArm] = Vector3(-10.0f, 0.0f, -55.0f);
    down[Bone::RightUpperArm] = Vector3(-10.0f, 0.0f, 55.0f);
    down[Bone::LeftLowerArm].x = -25.0f;
    down[Bone::RightLowerArm].x = -25.0f;
    Leg(down, true, 0.12f, 0.06f, 15.0f);
    Leg(down, false, -0.04f, 0.1f, 20.0f);
    p = Pose{};
    p.addWeighted(up, 1.0f - fall);
    p.addWeighted(down, fall);
}

void Landing(const Animator& a, const MotionTime& t, Pose& p)
{
    // Half a sine: no dip at either end and the deepest crouch midway, with the hips 25 cm down.
    const float dip = std::sin(kPi * std::clamp(t.normalized, 0.0f, 1.0f));
    Idle(a, t, p);
    p.hips.y = -0.03f - 0.22f * dip;
    p[Bone::Spine].x = 4.0f + 16.0f * dip;
    p[Bone::Head].x = -10.0f * dip;
    p[Bone::LeftUpperArm] = Vector3(-15.0f * dip, 0.0f, -10.0f - 15.0f * dip);
    p[Bone::RightUpperArm] = Vector3(-15.0f * dip, 0.0f, 10.0f + 15.0f * dip);
    // Idle has already placed the legs, but for its own hip height; they are solved again for the
    // lowered hips.
    Leg(p, true, 0.12f, 0.0f);
    Leg(p, false, -0.08f, 0.0f);
}

// One-shots and loops over the breathing stance.
using Layer = void (*)(const MotionTime&, float env, Pose&);

// Like the other gestures, it overwrites Idle's angles. Constants such as 6 and -12 repeat Idle's
// arm, so the pose comes back close to Idle as e falls to 0.
void Hello(const MotionTime& t, float e, Pose& p)
{
    const float wave = std::sin(kTwoPi * 2.2f * t.seconds);
    p[Bone::RightUpperArm] = Vector3(-15.0f * e, 0.0f, 6.0f + 140.0f * e);
    p[Bone::RightLowerArm] = Vector3(-12.0f, 0.0f, (25.0f + 22.0f * wave) * e);
    p[Bone::RightHand].z = 10.0f * wave * e;
    p[Bone::Head].y = 8.0f * e;
    p[Bone::Head].z = -6.0f * e;
}

// One oscillation drives the head and both hands, so they shake on the same beat.
void Refuse(const MotionTime& t, float e, Pose& p)
{
    const float shake = std::sin(kTwoPi * 2.6f * t.seconds);
    p[Bone::Head].y = 24.0f * shake * e;
    p[Bone::LeftUpperArm] = Vector3(-35.0f * e, 0.0f, -10.0f - 8.0f * e);
    p[Bone::RightUpperArm] = Vector3(-35.0f * e, 0.0f, 10.0f + 8.0f * e);
    p[Bone::LeftLowerArm].x = -12.0f - 55.0f * e;
    p[Bone::RightLowerArm].x = -12.0f - 55.0f * e;
    p[Bone::LeftHand].z = -25.0f * shake * e;
    p[Bone::RightHand].z = 25.0f * shake * e;
    p[Bone::Spine].x = -4.0f * e;
}

void Angry1(const MotionTime& t, float e, Pose& p)
{
    const float shake = std::sin(kTwoPi * 4.0f * t.seconds);
    p[Bone::RightUpperArm] = Vector3((-115.0f + 12.0f * shake) * e, 0.0f, 6.0f + 15.0f * e);
    p[Bone::RightLowerArm].x = -12.0f - 60.0f * e;
    p[Bone::Spine].x = 1.0f + 10.0f * e;
    p[Bone::Head].x = -8.0f * e;
    p[Bone::LeftUpperArm].z = -6.0f - 12.0f * e;
    p[Bone::LeftLowerArm].x = -12.0f - 30.0f * e;
}

void Angry2(const MotionTime& t, float e, Pose& p)
{
    const float beat = std::sin(kTwoPi * 2.0f * t.seconds);
    p[Bone::LeftUpperArm] = Vector3((-30.0f - 20.0f * beat) * e, 0.0f, -6.0f - 40.0f * e);
    p[Bone::RightUpperArm] = Vector3((-30.0f - 20.0f * beat) * e, 0.0f, 6.0f + 40.0f * e);
    p[Bone::LeftLowerArm].x = -12.0f - 40.0f * e;
    p[Bone::RightLowerArm].x = -12.0f - 40.0f * e;
    p[Bone::Spine].x = 1.0f + 8.0f * e + 4.0f * beat * e;
    p[Bone::Head].x = -6.0f * e + 6.0f * beat * e;
    p.hips.y -= 0.03f * std::max(0.0f, beat) * e;
}

// Times itself instead of using the envelope. The sip (0.3 to 0.8) lies inside the raise (0.05 to
// 0.97), so the head tips back only while the arm is up; of the 4.5 s, the arm is fully raised
// from about 1.1 s to 3.6 s.
void Drink(const MotionTime& t, float, Pose& p)
{
    const float n = t.normalized;
    const float raise = Smooth(0.05f, 0.25f, n) * (1.0f - Smooth(0.8f, 0.97f, n));
    const float sip = Smooth(0.3f, 0.4f, n) * (1.0f - Smooth(0.7f, 0.8f, n));
    p[Bone::RightUpperArm] = Vector3(-40.0f * raise - 15.0f * sip, 0.0f, 6.0f + 18.0f * raise);
    p[Bone::RightLowerArm].x = -12.0f - 120.0f * raise;
    p[Bone::RightHand].x = -20.0f * sip;
    p[Bone::Head].x = -22.0f * sip;
    p[Bone::Chest].x -= 4.0f * sip;
}

void Phone(const MotionTime& t, float e, Pose& p)
{
    const float tap = std::sin(kTwoPi * 1.3f * t.seconds);
    p[Bone::RightUpperArm] = Vector3(-22.0f * e, -10.0f * e, 6.0f + 4.0f * e);
    p[Bone::RightLowerArm] = Vector3(-12.0f - 95.0f * e, 0.0f, -15.0f * e);
    p[Bone::RightHand].x = -10.0f * e + 3.0f * tap * e;
    p[Bone::LeftUpperArm].x = 3.0f - 8.0f * e;
    p[Bone::Head].x = 28.0f * e;
    p[Bone::Neck].x = 8.0f * e;
    // Fades out Idle's glances so that the eyes stay on the phone.
    p[Bone::Head].y *= 1.0f - e;
}

void PickUp(const MotionTime& t, float, Pose& p)
{
    const float b = std::pow(std::sin(kPi * std::clamp(t.normalized, 0.0f, 1.0f)), 0.8f);
    p.hips = Vector3(0.0f, -0.42f * b, -0.1f * b);
    p[Bone::Spine].x = 1.0f + 38.0f * b;
    p[Bone::Chest].x = 14.0f * b;
    p[Bone::Head].x = -5.0f * b;
    p[Bone::RightUpperArm] = Vector3(-55.0f * b, 0.0f, 6.0f);
    p[Bone::RightLowerArm].x = -12.0f + 4.0f * b;
    p[Bone::LeftUpperArm] = Vector3(-25.0f * b, 0.0f, -10.0f);
    // The hips have moved since Idle solved the legs, so both are solved again; the right heel
    // lifts as the body goes down.
    Leg(p, true, 0.16f, 0.0f);
    Leg(p, false, -0.1f, 0.0f, 15.0f * b);
}

void Lying(float f, Pose& p)
{
    // Falls backwards: the hips sink and tip back, the legs stay along the ground.
    Pose lie;
    // Puts the hip joint 15 cm above the ground. The leg angles below are set by hand because Leg
    // would try to plant the feet under the body.
    lie.hips = Vector3(0.0f, -0.8f, -0.35f);
    lie[Bone::Hips].x = -80.0f;
    lie[Bone::Spine].x = -5.0f;
    lie[Bone::Head].x = 12.0f;
    lie[Bone::LeftUpperArm] = Vector3(0.0f, 0.0f, -70.0f);
    lie[Bone::RightUpperArm] = Vector3(0.0f, 0.0f, 70.0f);
    lie[Bone::LeftLowerArm].x = -20.0f;
    lie[Bone::RightLowerArm].x = -20.0f;
    lie[Bone::LeftUpperLeg].x = -12.0f;
    lie[Bone::LeftLowerLeg].x = 15.0f;
    lie[Bone::RightUpperLeg].x = -4.0f;
    lie[Bone::RightLowerLeg].x = 5.0f;
    lie[Bone::LeftFoot].x = -60.0f;
    lie[Bone::RightFoot].x = -70.0f;
    // Blended into a separate pose because p is also one of the inputs.
    Pose out;
    out.addWeighted(p, 1.0f - f);
    out.addWeighted(lie, f);
    p = out;
}

void FallDown(const MotionTime& t, float, Pose& p)
{
    const float n = t.normalized;
    // Over 3 s: on the ground by 0.42 s, lying until 1.86 s, up again by 2.85 s.
    Lying(Smooth(0.0f, 0.14f, n) * (1.0f - Smooth(0.62f, 0.95f, n)), p);
}

// Leaves the envelope unused, as its fall at the end would raise the body again. Smooth stays at 1
// past the end, so the pose holds.
void Dead(const MotionTime& t, float, Pose& p)
{
    Lying(Smooth(0.0f, 1.0f, t.normalized), p);
}

// k also shifts the phases, so two people using different variants do not move alike. Idle's legs
// are left as they are.
void Talk(const MotionTime& t, float, Pose& p, int k)
{
    // Eight ways of talking: which hand speaks, how wide and how fast.
    const float f = 0.7f + 0.12f * k;
    const float s = t.seconds;
    const float g1 = std::sin(kTwoPi * f * s + k);
    // The factor 1.37 keeps the second oscillation from falling into step with the first, so the
    // gestures do not look mechanical.
    const float g2 = std::sin(kTwoPi * f * 1.37f * s + 2.0f * k);
    // 1, 3 and 5 use the right hand, 2 and 4 the left, 6 to 8 both.
    const bool right = k % 2 == 1 || k > 5;
    const bool left = k % 2 == 0 || k > 5;
    const float amp = 0.6f + 0.1f * (k % 4);
    if (right)
    {
        p[Bone::RightUpperArm] = Vector3((-22.0f - 14.0f * g1) * amp, -10.0f, 12.0f + 6.0f * g2);
        p[Bone::RightLowerArm].x = -55.0f - 25.0f * g2 * amp;
        p[Bone::RightHand].z = 15.0f * g1;
    }
    if (left)
    {
        p[Bone::LeftUpperArm] = Vector3((-22.0f - 14.0f * g2) * amp, 10.0f, -12.0f - 6.0f * g1);
        p[Bone::LeftLowerArm].x = -55.0f - 25.0f * g1 * amp;
        p[Bone::LeftHand].z = -15.0f * g2;
    }
    p[Bone::Head].x = 5.0f * std::sin(kTwoPi * 1.1f * f * s);
    p[Bone::Head].y = 8.0f * std::sin(kTwoPi * 0.3f * s + k);
    p[Bone::Spine].z = 2.0f * std::sin(kTwoPi * 0.25f * s + k);
    p.hips.x = 0.015f * std::sin(kTwoPi * 0.25f * s + k);
}

void Sweep(const MotionTime& t, float, Pose& p)
{
    // One full stroke to either side per loop, so the end meets the start. Hips and chest turn up
    // to 30 degrees together and the head takes back 18.
    const float s = std::sin(kTwoPi * t.normalized);
    p.hips.y = -0.06f;
    p[Bone::Spine].x = 18.0f;
    p[Bone::Chest].x = 6.0f;
    p[Bone::Chest].y = 22.0f * s;
    p[Bone::Hips].y = 8.0f * s;
    p[Bone::Head].x = 5.0f;
    p[Bone::Head].y = -18.0f * s;
    p[Bone::RightUpperArm] = Vector3(-30.0f - 10.0f * s, 0.0f, 12.0f);
    p[Bone::RightLowerArm].x = -25.0f;
    p[Bone::LeftUpperArm] = Vector3(-55.0f - 10.0f * s, 0.0f, -18.0f);
    p[Bone::LeftLowerArm].x = -55.0f;
    Leg(p, true, 0.2f, 0.0f);
    Leg(p, false, -0.12f, 0.0f);
}

void Dance1(const MotionTime& t, float, Pose& p)
{
    const float n = t.normalized;
    const float sway = std::sin(kTwoPi * n);
    // Two bounces per sway, highest at the start and middle of the loop, where the hips are
    // centred.
    const float bounce = 0.5f + 0.5f * std::cos(2.0f * kTwoPi * n);
    p.hips = Vector3(0.07f * sway, -0.1f + 0.06f * bounce, 0.0f);
    p[Bone::Hips].z = -6.0f * sway;
    p[Bone::Spine].z = 10.0f * sway;
    p[Bone::Head].z = -8.0f * sway;
    p[Bone::LeftUpperArm] = Vector3(-10.0f, 0.0f, -130.0f - 25.0f * bounce);
    p[Bone::RightUpperArm] = Vector3(-10.0f, 0.0f, 130.0f + 25.0f * bounce);
    p[Bone::LeftLowerArm] = Vector3(-20.0f, 0.0f, -25.0f * sway);
    // Same sign as the left forearm, so both swing to the same side instead of mirroring each
    // other.
    p[Bone::RightLowerArm] = Vector3(-20.0f, 0.0f, -25.0f * sway);
    Leg(p, true, 0.05f, 0.0f);
    Leg(p, false, -0.05f, 0.0f);
}

void Dance2(const MotionTime& t, float, Pose& p)
{
    const float n = t.normalized;
    const float tw = std::sin(kTwoPi * n);
    p.hips = Vector3(0.0f, -0.14f + 0.05f * std::sin(2.0f * kTwoPi * n), 0.0f);
    p[Bone::Hips].y = 28.0f * tw;
    // Turns the chest against the hips by more than they turn, which leaves the shoulders 12
    // degrees the other way.
    p[Bone::Chest].y = -40.0f * tw;
    p[Bone::Spine].x = 8.0f;
    p[Bone::LeftUpperArm] = Vector3(-40.0f + 25.0f * tw, 0.0f, -45.0f);
    p[Bone::RightUpperArm] = Vector3(-40.0f - 25.0f * tw, 0.0f, 45.0f);
    p[Bone::LeftLowerArm].x = -90.0f;
    p[Bone::RightLowerArm].x = -90.0f;
    Leg(p, true, 0.1f, 0.0f);
    Leg(p, false, -0.1f, 0.0f);
}

void Dance3(const MotionTime& t, float, Pose& p)
{
    const float n = t.normalized;
    const float up = 0.5f + 0.5f * std::sin(kTwoPi * n);
    const float step = std::sin(kTwoPi * n);
    p.hips = Vector3(0.05f * step, -0.08f + 0.04f * std::abs(std::cos(kTwoPi * n)), 0.0f);
    p[Bone::Hips].z = -5.0f * step;
    // The arm goes from low and across the body (-30 and -30 degrees) to high and outward (-160
    // and 35).
    p[Bone::RightUpperArm] = Vector3(-30.0f - 130.0f * up, 0.0f, 10.0f + 25.0f * up - 40.0f * (1.0f - up));
    p[Bone::RightLowerArm].x = -10.0f;
    p[Bone::LeftUpperArm] = Vector3(-10.0f, 0.0f, -40.0f);
    p[Bone::LeftLowerArm].x = -100.0f;
    p[Bone::Head].x = -10.0f * up + 6.0f;
    p[Bone::Head].y = 20.0f * (up - 0.5f);
    // step lifts the left foot while positive and the right while negative, so one foot stays on
    // the ground.
    Leg(p, true, 0.08f + 0.1f * std::max(0.0f, step), 0.05f * std::max(0.0f, step));
    Leg(p, false, -0.05f, 0.05f * std::max(0.0f, -step));
}

void Victory(const MotionTime& t, float, Pose& p)
{
    const float n = t.normalized;
    const float pump = 0.5f + 0.5f * std::sin(2.0f * kTwoPi * n);
    const float hop = std::abs(std::sin(kTwoPi * n));
    p.hips = Vector3(0.0f, -0.06f + 0.09f * hop, 0.0f);
    p[Bone::LeftUpperArm] = Vector3(-15.0f, 0.0f, -150.0f + 25.0f * pump);
    p[Bone::RightUpperArm] = Vector3(-15.0f, 0.0f, 150.0f - 25.0f * pump);
    p[Bone::LeftLowerArm].z = 40.0f * pump;
    p[Bone::RightLowerArm].z = -40.0f * pump;
    p[Bone::LeftLowerArm].x = -20.0f - 30.0f * pump;
    p[Bone::RightLowerArm].x = -20.0f - 30.0f * pump;
    p[Bone::Head].x = -12.0f;
    p[Bone::Spine].x = -6.0f;
    // Once the hips rise above -0.02 the feet leave the ground with them, which holds the drop
    // from hip to ankle at 0.85 m. At the top (hips 0.03) the feet are 5 cm up; kept on the
    // ground, they would be out of the legs' reach.
    Leg(p, true, 0.04f, std::max(0.0f, p.hips.y + 0.02f), 10.0f * hop);
    Leg(p, false, -0.04f, std::max(0.0f, p.hips.y + 0.02f), 10.0f * hop);
}

// Wraps a gesture into a motion of fixed length that sets no velocity or turn rate. The layer is a
// plain function pointer, so it cannot carry captured values.
Motion Overlay(float seconds, bool oneShot, void (*layer)(const MotionTime&, float, Pose&))
{
    Motion m;
    m.length = [seconds](const Animator&) { return seconds; };
    m.pose = [oneShot, layer](const Animator& a, const MotionTime& t, Pose& p)
    {
        // Comes first because layers overwrite some angles and adjust others with -= or *=, which
        // needs Idle's values in place.
        Idle(a, t, p);
        // A one-shot eases in and out over its length; a loop eases in over its first 0.3 s and
        // then stays at full strength.
        const float e =
            oneShot ? Envelope(std::clamp(t.normalized, 0.0f, 1.0f)) : Smooth(0.0f, 0.3f, t.seconds);
        layer(t, e, p);
    };
    return m;
}

// The transparent std::less<> lets Find look up a string_view without building a std::string.
std::map<std::string, Motion, std::less<>>& Registry()
{
    static std::map<std::string, Motion, std::less<>> motions;
    return motions;
}

void RegisterHumanoid()
{
    // Writes to the map directly: going through MotionLibrary::Register would enter call_once
    // again from inside its own callback and hang.
    auto& r = Registry();
    Motion idle;
    // One breath of Idle, so the chest ends the loop where it began.
    idle.length = [](const Animator&) { return 3.6f; };
    idle.pose = Idle;
    r["Idle"] = idle;

    Motion loco;
    loco.length = LocomotionLength;
    loco.velocity = LocomotionVelocity;
    loco.turnRate = LocomotionTurn;
    loco.pose = Locomotion;
    r["Locomotion"] = loco;

    Motion crouch;
    crouch.length = [](const Animator&) { return kCrouchWalk.cycle; };
    crouch.velocity = CrouchVelocity;
    crouch.turnRate = LocomotionTurn;
    crouch.pose = Crouch;
    r["Crouch"] = crouch;

    Motion air;
    air.length = [](const Animator&) { return 1.0f; };
    air.pose = Airborne;
    r["Airborne"] = air;

    Motion land;
    land.length = [](const Animator&) { return 0.35f; };
    // Keeps the forward speed through the landing, so a running jump does not stop dead on
    // touchdown.
    land.velocity = LocomotionVelocity;
    land.pose = Landing;
    r["Landing"] = land;

    r["Hello"] = Overlay(2.4f, true, Hello);
    r["Refuse"] = Overlay(2.2f, true, Refuse);
    r["Angry1"] = Overlay(3.0f, true, Angry1);
    r["Angry2"] = Overlay(3.0f, true, Angry2);
    r["Drink"] = Overlay(4.5f, true, Drink);
    r["PhoneLook"] = Overlay(3.0f, false, Phone);
    r["PickUp"] = Overlay(1.8f, true, PickUp);
    r["FallDown"] = Overlay(3.0f, true, FallDown);
    r["Dead"] = Overlay(1.2f, true, Dead);
    r["Sweep"] = Overlay(1.6f, false, Sweep);
    r["Dance1"] = Overlay(1.0f, false, Dance1);
    r["Dance2"] = Overlay(1.2f, false, Dance2);
    r["Dance3"] = Overlay(2.0f, false, Dance3);
    r["MissionComplete"] = Overlay(1.4f, false, Victory);

    // For props rather than people: a pickup turning on the spot and bobbing 10 cm.
    Motion spin;
    spin.length = [](const Animator&) { return 2.0f; };
    spin.turnRate = [](const Animator&, const MotionTime&) { return 90.0f; };
    // The derivative of a height of 0.1 * sin(pi * t): it swings 10 cm either way and sums to zero
    // over the 2 s loop, so the pickup does not creep up or down.
    spin.velocity = [](const Animator&, const MotionTime& t)
    { return Vector3(0.0f, 0.1f * kPi * std::cos(kPi * t.seconds), 0.0f); };
    r["Spin"] = spin;
    // One captureless lambda per variant, because Overlay's function pointer has no room for k.
    static void (*const talks[8])(const MotionTime&, float, Pose&) = {
        [](const MotionTime& t, float e, Pose& p) { Talk(t, e, p, 1); },
        [](const MotionTime& t, float e, Pose& p) { Talk(t, e, p, 2); },
        [](const MotionTime& t, float e, Pose& p) { Talk(t, e, p, 3); },
        [](const MotionTime& t, float e, Pose& p) { Talk(t, e, p, 4); },
        [](const MotionTime& t, float e, Pose& p) { Talk(t, e, p, 5); },
        [](const MotionTime& t, float e, Pose& p) { Talk(t, e, p, 6); },
        [](const MotionTime& t, float e, Pose& p) { Talk(t, e, p, 7); },
        [](const MotionTime& t, float e, Pose& p) { Talk(t, e, p, 8); },
    };
    // Lengths run from 2.7 s to 4.1 s; k counts from 1 to match the ids, the table from 0.
    for (int k = 1; k <= 8; ++k)
        r["Talk" + std::to_string(k)] = Overlay(2.5f + 0.2f * k, false, talks[k - 1]);
}

// Register and Find share this flag, so the built-in motions go in once, whichever is called
// first.
std::once_flag& BuiltIns()
{
    static std::once_flag once;
    return once;
}

} // namespace

void MotionLibrary::Register(const std::string& id, Motion motion)
{
    // The built-ins must be in before the new motion is stored; installed later, they would
    // overwrite one registered under the same id.
    std::call_once(BuiltIns(), RegisterHumanoid);
    Registry()[id] = std::move(motion);
}

// Returns null for an unknown id. Map nodes do not move, so the pointer outlasts later
// registrations, and registering the same id again changes the motion it points to.
const Motion* MotionLibrary::Find(std::string_view id)
{
    std::call_once(BuiltIns(), RegisterHumanoid);
    auto& r = Registry();
    auto it = r.find(id);
    return it == r.end() ? nullptr : &it->second;
}

} // namespace anim
