#include "engine/math/MathTypes.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace tv {
namespace {
Quaternion AxisRotation(float degrees, const Vector3& unitAxis) {
  return glm::angleAxis(glm::radians(degrees), unitAxis);
}

// 0..360, with a value that rounds up to 360 read as 0.
float Wrap360(float degrees) {
  float w = Mathf::Repeat(degrees, 360.0f);
  return w >= 360.0f ? 0.0f : w;
}
}  // namespace

Quaternion Euler(float x, float y, float z) {
  // Z first, then X, then Y: q = qY * qX * qZ. A turn about one axis (the usual heading) needs
  // only that one.
  if (x == 0 && z == 0) return AxisRotation(y, Vec3::up);
  return AxisRotation(y, Vec3::up) * AxisRotation(x, Vec3::right) * AxisRotation(z, Vec3::forward);
}

Vector3 EulerAngles(const Quaternion& q) {
  // R = Ry * Rx * Rz. Its third column is (cx*sy, -sx, cx*cy) and its second row
  // (cx*sz, cx*cz, -sx), so x, y and z come from those; glm indexes m[column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float m12 = m[2][1];
  const float m02 = m[2][0], m22 = m[2][2];
  const float m10 = m[0][1], m11 = m[1][1];
  const float cx = std::sqrt(m10 * m10 + m11 * m11);
  float x = std::atan2(-m12, cx);
  float y, z;
  if (cx > 1e-6f) {
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: only y + z or y - z is defined; put it all in y.
    const float m00 = m[0][0], m20 = m[0][2];
    y = std::atan2(-m20, m00);
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  const float len = glm::length(axis);
  if (len < 1e-12f) return QuatIdentity();
  return AxisRotation(degrees, axis / len);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const float flen = glm::length(forward);
  if (flen < 1e-12f) return QuatIdentity();
  const Vector3 f = forward / flen;
  Vector3 r = glm::cross(up, f);
  const float rlen = glm::length(r);
  if (rlen < 1e-6f) {
    // Up is along forward: the shortest turn from +Z to forward.
    return glm::normalize(Quaternion(Vec3::forward, f));
  }
  r /= rlen;
  const Vector3 u = glm::cross(f, r);
  // Columns are where +X, +Y, +Z go.
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  if (d > 1.0f - 1e-6f) return 0.0f;
  return glm::degrees(2.0f * std::acos(d));
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * Mathf::Clamp01(t);
}

float Angle(const Vector3& from, const Vector3& to) {
  const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  const float c = Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return glm::degrees(std::acos(c));
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  return Angle(from, to) * Mathf::Sign(glm::dot(axis, glm::cross(from, to)));
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  const Vector3 d = target - current;
  const float sq = glm::dot(d, d);
  if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
  return current + d / std::sqrt(sq) * maxDelta;
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

float Magnitude(const Vector3& v) { return glm::length(v); }

Vector3 Normalized(const Vector3& v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec3::zero;
}

Vector3 ClampMagnitude(const Vector3& v, float max) {
  const float sq = glm::dot(v, v);
  if (sq <= max * max) return v;
  return v / std::sqrt(sq) * max;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
  const float sq = glm::dot(normal, normal);
  if (sq < 1e-12f) return v;
  return v - normal * (glm::dot(v, normal) / sq);
}

}  // namespace tv
