/*
 * A sphere around the local origin that reports its radius as the half-size on each axis and
 * starts at 0.5.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace tv {

class SphereCollider : public Collider {
  TV_CLASS(SphereCollider, Collider)
 public:
  static void Reflect(Reflector<SphereCollider>& r);
  float radius() const { return radius_; }
  void SetRadius(float r);

  Vector3 LocalExtents() const override { return {radius_, radius_, radius_}; }
  bool ContainsLocal(const Vector3& p) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace tv
