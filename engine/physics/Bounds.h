/*
 * Holds a world-aligned box as centre and half-sizes, from which its corners are worked out on
 * demand. Edges count as inside, so boxes that only touch do intersect.
 */
#pragma once
#include <algorithm>

#include "engine/math/MathTypes.h"

namespace tv {

// An axis-aligned box in world space: centre and half-sizes.
struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  bool Contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
  bool Intersects(const Bounds& o) const {
    const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
           a1.z >= b0.z;
  }
  // Grows the box just enough to hold p. A default box is a point at the origin, so adding (2, 0,
  // 0) to it gives centre 1 and half-size 1 on x.
  void Encapsulate(const Vector3& p) {
    const Vector3 lo = glm::min(min(), p), hi = glm::max(max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
  }
  static Bounds FromMinMax(const Vector3& lo, const Vector3& hi) {
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  }
};

}  // namespace tv
