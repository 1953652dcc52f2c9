/*
 * A box shape stored as full side lengths, which are halved wherever the collider interface asks
 * for extents, and centred on its local frame.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace tv {

class BoxCollider : public Collider {
  TV_CLASS(BoxCollider, Collider)
 public:
  static void Reflect(Reflector<BoxCollider>& r);
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& s);

  Vector3 LocalExtents() const override { return size_ * 0.5f; }
  bool ContainsLocal(const Vector3& p) const override;

 private:
  Vector3 size_{1, 1, 1};
};

}  // namespace tv
