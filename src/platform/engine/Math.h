// Vectors, rotations and colours as the game sees them, with the frame's Euler convention:
// y up, x right, z forward; Euler angles in degrees compose z, then x, then y about the
// parent's axes (yaw · pitch · roll) and read back in 0..360.
#pragma once

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine
{

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
using Color = glm::vec4; // r, g, b, a in 0..1

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

Quaternion Euler(float x, float y, float z);              // degrees, applied z, then x, then y
Quaternion Euler(const Vector3& degrees);                 // same, from a vector
Vector3 EulerAngles(const Quaternion& q);                 // each angle in 0..360
Quaternion AngleAxis(float degrees, const Vector3& axis); // rotation about an axis
Quaternion LookRotation(const Vector3& forward, const Vector3& up = {0, 1, 0}); // +z along forward
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);            // t clamped to 0..1
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b); // degrees between two rotations

float Repeat(float t, float length);           // t wrapped into 0..length
float DeltaAngle(float current, float target); // shortest signed difference, degrees
float MoveTowards(float current, float target, float maxDelta);
float Lerp(float a, float b, float t); // t clamped to 0..1
float Clamp01(float v);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t); // t clamped to 0..1
Vector4 Lerp(const Vector4& a, const Vector4& b, float t); // colours too; t clamped to 0..1
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
float Distance(const Vector3& a, const Vector3& b);
float Magnitude(const Vector3& v);
Vector3 Normalized(const Vector3& v); // zero stays zero
Vector3 ClampMagnitude(const Vector3& v, float maxLength);

Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

} // namespace engine
