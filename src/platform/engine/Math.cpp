/*
 * Builds and takes apart rotations, and supplies the scalar and vector helpers for wrapping,
 * stepping and smoothing. Angles cross the interface in degrees and are converted to radians
 * inside. The functions keep no state of their own; SmoothDamp carries its velocity in the
 * caller's variable.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>

namespace engine
{

Quaternion Euler(float x, float y, float z)
{
    const Quaternion qx = glm::angleAxis(x * kDeg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(y * kDeg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(z * kDeg2Rad, Vector3(0, 0, 1));
    // Quaternion products act from right to left: z turns first, then x, then y. Euler(0, 90, 0)
    // takes +z to +x.
    return glm::normalize(qy * qx * qz);
}

Quaternion Euler(const Vector3& degrees)
{
    return Euler(degrees.x, degrees.y, degrees.z);
}

// fmod keeps the sign of its input, so -30 stays -30 and needs the added turn to become 330.
static float Wrap360(float degrees)
{
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod of a tiny negative gives 360 after the add; keep the range half-open
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

Vector3 EulerAngles(const Quaternion& q)
{
    // For R = Ry·Rx·Rz: m12 = -sin x, m02/m22 give y, m10/m11 give z (row, column).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm indexes column first; this lets the formulas use row and column order.
    auto at = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the element just past 1, where asin would give NaN.
    const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x, y, z;
    // Close to 90 degrees of pitch, y and z turn about the same line and cannot be told apart. z
    // is set to 0 and y takes the whole turn.
    if (std::abs(sx) > 0.99999f)
    {
        x = std::asin(sx);
        z = 0.0f;
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    else
    {
        x = std::asin(sx);
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis)
{
    return glm::angleAxis(degrees * kDeg2Rad, Normalized(axis));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up)
{
    Vector3 f = Normalized(forward);
    // Normalized returns zero for a zero forward, which has no direction, so the result is the
    // identity.
    if (glm::dot(f, f) < 1e-12f) return Quaternion(1, 0, 0, 0);
    Vector3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vector3(0, 0, 1), f); // looking straight up or down
    // Reached when up and forward both lie along z, so that neither cross product gives a
    // right-hand side.
    if (glm::dot(r, r) < 1e-12f) r = Vector3(1, 0, 0);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: local x, y, z in world terms
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t)
{
    return glm::slerp(a, b, Clamp01(t));
}

float Angle(const Quaternion& a, const Quaternion& b)
{
    // q and -q are the same rotation, so the sign is dropped and the result stays within 0..180.
    // The cap keeps acos in its domain.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees)
{
    const float angle = Angle(from, to);
    if (angle < 1e-4f) return to;
    // The step as a share of the whole angle: 30 of 90 degrees gives t = 1/3. The early return
    // above keeps a zero angle out of the division.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

// floor rounds down for negatives too: -30 with length 360 gives 330. length must be positive. The
// clamp catches rounding at the ends.
float Repeat(float t, float length)
{
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target)
{
    float d = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20. Exactly 180 stays positive.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float MoveTowards(float current, float target, float maxDelta)
{
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * Clamp01(t);
}
float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// velocity is carried between calls: pass the same variable each time, starting at 0 for a value
// at rest.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime)
{
    // Critically damped spring, the usual game-engine smoothing.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A cheap approximation of exp(-x) that stays between 0 and 1 for any x from 0 up, so long
    // frames do not blow up.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step reached or passed the target from either side; it then stops there
    // instead of swinging back.
    if ((target - current > 0.0f) == (out > target))
    {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta)
{
    const Vector3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t)
{
    return a + (b - a) * Clamp01(t);
}
Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * Clamp01(t); }
// normal may have any length; a zero normal leaves v unchanged.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal)
{
    const Vector3 n = Normalized(normal);
    return v - n * glm::dot(v, n);
}
float Distance(const Vector3& a, const Vector3& b)
{
    return glm::length(a - b);
}
float Magnitude(const Vector3& v)
{
    return glm::length(v);
}
Vector3 Normalized(const Vector3& v)
{
    const float len = glm::length(v);
    return len > 1e-9f ? v / len : Vector3(0.0f);
}
Vector3 ClampMagnitude(const Vector3& v, float maxLength)
{
    const float len = glm::length(v);
    return len > maxLength && len > 0.0f ? v * (maxLength / len) : v;
}

Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale)
{
    Matrix4 m = glm::mat4_cast(rotation);
    // Scaling the columns applies scale before rotation, along the local axes. rotation should be
    // of unit length, as it is not normalized here.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

} // namespace engine
