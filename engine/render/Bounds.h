/*
 * Keeps a box as centre and half-sizes and derives its corners and full size on request, so no
 * second copy can fall out of step.
 */
#pragma once
#include "engine/math/MathTypes.h"

namespace tv {

// An axis-aligned box: centre and half-sizes.
struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};

  Bounds() = default;
  // Takes the full size, unlike the stored half: size 4 gives extents 2.
  Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
  static Bounds FromMinMax(const Vector3& min, const Vector3& max);

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(const Vector3& min, const Vector3& max);
  void Encapsulate(const Vector3& point);
  void Encapsulate(const Bounds& b);
  void Expand(float amount);  // grows the size by amount on every axis
  bool Contains(const Vector3& point) const;
  bool Intersects(const Bounds& b) const;
  Vector3 ClosestPoint(const Vector3& point) const;
  // Exact float equality, with no tolerance.
  bool operator==(const Bounds&) const = default;
};

}  // namespace tv
