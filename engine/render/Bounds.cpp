/*
 * Does box arithmetic by turning centre and half-sizes into two corners and back.
 */
#include "engine/render/Bounds.h"

#include <glm/common.hpp>

namespace tv {

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) {
  Bounds b;
  b.SetMinMax(min, max);
  return b;
}

void Bounds::SetMinMax(const Vector3& mn, const Vector3& mx) {
  // Needs mn <= mx on each axis; corners 2 and 6 give half-size 2 and centre 4.
  extents = (mx - mn) * 0.5f;
  center = mn + extents;
}

void Bounds::Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }

void Bounds::Encapsulate(const Bounds& b) {
  Encapsulate(b.min());
  Encapsulate(b.max());
}

// Half goes to each side: size 2 expanded by 1 becomes 3, with the centre unmoved.
void Bounds::Expand(float amount) { extents += Vector3(amount * 0.5f); }

bool Bounds::Contains(const Vector3& p) const {
  const Vector3 mn = min(), mx = max();
  return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

// Boxes that only touch count as intersecting.
bool Bounds::Intersects(const Bounds& b) const {
  const Vector3 a0 = min(), a1 = max(), b0 = b.min(), b1 = b.max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
         a1.z >= b0.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const { return glm::clamp(p, min(), max()); }

}  // namespace tv
