#pragma once
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tv {

// +X right, +Y up, +Z forward; angles in degrees at the API.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
}  // namespace Vec3

inline Quaternion QuatIdentity() { return Quaternion(1, 0, 0, 0); }

// Rotation by Euler angles in degrees, applied Z first, then X, then Y.
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
// Euler angles in degrees of a rotation, each in 0..360.
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
float Angle(const Quaternion& a, const Quaternion& b);  // degrees
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
float Angle(const Vector3& from, const Vector3& to);  // degrees, 0..180
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
float Distance(const Vector3& a, const Vector3& b);
float Magnitude(const Vector3& v);
Vector3 Normalized(const Vector3& v);  // zero stays zero
Vector3 ClampMagnitude(const Vector3& v, float max);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);

}  // namespace tv
