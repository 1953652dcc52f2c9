#pragma once
#include "engine/physics/Collider.h"

namespace tv {

// A capsule along one local axis (direction 0 x, 1 y, 2 z); height includes both caps.
class CapsuleCollider : public Collider {
  TV_CLASS(CapsuleCollider, Collider)
 public:
  static void Reflect(Reflector<CapsuleCollider>& r);
  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }
  void SetHeight(float h);
  int direction() const { return direction_; }
  void SetDirection(int d);

  Vector3 LocalExtents() const override;
  bool ContainsLocal(const Vector3& p) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace tv
