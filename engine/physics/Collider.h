#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

namespace tv {

class Rigidbody;
namespace physics_detail {
struct BodyRecord;
}

// A shape on an object. Solid colliders under a Rigidbody move with it; the others are static.
// Triggers never push anything; they report overlaps (OnTriggerEnter/Stay/Exit) instead.
class Collider : public Behaviour {
  TV_CLASS(Collider, Behaviour)
 public:
  static void Reflect(Reflector<Collider>& r);
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool t);
  // Surface: friction (0..) and bounciness (0..1) of this collider's body.
  float friction() const { return friction_; }
  void SetFriction(float f);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float b);

  // Offset of the shape in the object's local frame.
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);

  Rigidbody* attachedRigidbody() const;
  Bounds bounds() const;  // world-space box around the shape

  // Point in world space inside the shape (a ray starting there ignores this collider).
  bool ContainsPoint(const Vector3& worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;

  // -- used by the physics world --
  // Half-sizes of the unscaled shape in its local frame.
  virtual Vector3 LocalExtents() const = 0;
  // Centre of those extents in the same frame (meshes need not be centred).
  virtual Vector3 LocalBoundsCenter() const { return {0, 0, 0}; }
  // Inside test in the shape's local unscaled frame (centre removed).
  virtual bool ContainsLocal(const Vector3& p) const = 0;
  // Static-only shapes (triangle meshes) cannot move with a dynamic body.
  virtual bool staticOnly() const { return false; }

  physics_detail::BodyRecord* record_ = nullptr;
  int childIndex_ = -1;
  uint64_t physicsSeq_ = 0;

 protected:
  // Geometry changed: the physics world rebuilds the shape before its next use.
  void MarkDirty();

 private:
  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  Vector3 center_{0, 0, 0};
};

}  // namespace tv
