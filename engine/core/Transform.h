#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace tv {

// Local pose relative to the parent; world pose is composed on demand.
class Transform : public Component {
  TV_CLASS(Transform, Component)
 public:
  static void Reflect(Reflector<Transform>& r);

  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Euler(e)); }
  Vector3 lossyScale() const;

  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Euler(e)); }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * Vec3::forward; }
  Vector3 right() const { return rotation() * Vec3::right; }
  Vector3 up() const { return rotation() * Vec3::up; }

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;
  void Translate(const Vector3& d, bool worldSpace = false);
  void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
  void LookAt(const Vector3& target, const Vector3& up = Vec3::up);

  Transform* parent() const;
  // worldPositionStays: keep the world pose (true) or keep the local values (false).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const;
  Transform* GetChild(int index) const;            // null (and one logged error) out of range
  Transform* Find(const std::string& path) const;  // "a/b/c" below this transform
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;

  // Bumped by every pose change of this transform; physics compares it to see scripted moves.
  uint64_t changeStamp() const { return stamp_; }
  // Newest stamp of this transform and its ancestors.
  uint64_t hierarchyStamp() const;

 private:
  friend class World;
  void Touch();
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  uint64_t stamp_ = 0;
};

}  // namespace tv
