/*
 * Places flat shapes in the world's XY plane and tests them against points and against each other.
 * Overlaps first compares bounding circles, then asks both shapes for their world-space polygon
 * and looks for a separating axis. Point tests do not use the polygons: they work from each
 * shape's own formula. Enabling a collider adds it to Physics2D and disabling removes it.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"

namespace tv {

namespace {
Vector2 Xy(const Vector3& v) { return {v.x, v.y}; }

// Projection range of a polygon on an axis.
void Project(const Vector2* p, int n, const Vector2& axis, float& lo, float& hi) {
  lo = hi = glm::dot(p[0], axis);
  for (int i = 1; i < n; ++i) {
    const float d = glm::dot(p[i], axis);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
}

// Tries the normal of each edge of a as a separating axis. The normals need no unit length, since
// both shapes are projected on the same one. Ranges that just touch are not separated.
bool Separated(const Vector2* a, int na, const Vector2* b, int nb) {
  for (int i = 0; i < na; ++i) {
    const Vector2 e = a[(i + 1) % na] - a[i];
    const Vector2 axis(-e.y, e.x);
    float a0, a1, b0, b1;
    Project(a, na, axis, a0, a1);
    Project(b, nb, axis, b0, b1);
    if (a1 < b0 || b1 < a0) return true;
  }
  return false;
}
}  // namespace

void Collider2D::Reflect(Reflector<Collider2D>& r) {
  TV_FIELD(r, isTrigger);
  TV_FIELD(r, offset);
}

Vector2 Collider2D::worldCenter() const {
  const Vector3 s = transform->lossyScale();
  return Xy(transform->position() +
            transform->rotation() * Vector3(offset.x * s.x, offset.y * s.y, 0));
}

bool Collider2D::Overlaps(const Collider2D& o) const {
  if (Distance(Vector3(worldCenter(), 0), Vector3(o.worldCenter(), 0)) >
      boundingRadius() + o.boundingRadius())
    return false;
  Vector2 a[16], b[16];
  const int na = Polygon(a, 16), nb = o.Polygon(b, 16);
  if (na < 3 || nb < 3) return false;
  // Both calls are needed, because each one tries only the edges of its first polygon and the gap
  // may show only along an edge of the other.
  return !Separated(a, na, b, nb) && !Separated(b, nb, a, na);
}

void Collider2D::OnEnable() { Physics2D::Get().Add(this); }
void Collider2D::OnDisable() {
  if (World* w = World::TryCurrent())
    if (Physics2D* p = w->FindService<Physics2D>()) p->Remove(this);
}

void CircleCollider2D::Reflect(Reflector<CircleCollider2D>& r) { TV_FIELD(r, radius); }

float CircleCollider2D::worldRadius() const {
  const Vector3 s = glm::abs(transform->lossyScale());
  // A circle stays a circle under uneven scale by taking the larger axis: radius 0.5 at scale (2,
  // 3) gives 1.5.
  return radius * std::max(s.x, s.y);
}
bool CircleCollider2D::OverlapPoint(const Vector2& p) const {
  const Vector2 d = p - worldCenter();
  return glm::dot(d, d) <= worldRadius() * worldRadius();
}
float CircleCollider2D::boundingRadius() const { return worldRadius(); }
int CircleCollider2D::Polygon(Vector2* out, int max) const {
  const int n = std::min(max, 16);
  const Vector2 c = worldCenter();
  const float r = worldRadius();
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    // The corners lie on the circle, so the sides run slightly inside it: with 16 corners and
    // radius 1 their middles are about 0.98 from the centre.
    out[i] = c + Vector2(std::cos(a), std::sin(a)) * r;
  }
  return n;
}

void BoxCollider2D::Reflect(Reflector<BoxCollider2D>& r) { TV_FIELD(r, size); }

bool BoxCollider2D::OverlapPoint(const Vector2& p) const {
  // Takes the point back into the unscaled local frame: position, then rotation, then scale and
  // offset. Using the object's own z leaves no depth difference to turn into x or y.
  const Vector3 local = glm::inverse(transform->rotation()) *
                        (Vector3(p, transform->position().z) - transform->position());
  const Vector3 s = transform->lossyScale();
  if (s.x == 0 || s.y == 0) return false;
  const Vector2 q(local.x / s.x - offset.x, local.y / s.y - offset.y);
  return std::abs(q.x) <= size.x * 0.5f && std::abs(q.y) <= size.y * 0.5f;
}
float BoxCollider2D::boundingRadius() const {
  const Vector3 s = glm::abs(transform->lossyScale());
  // Half the diagonal, which holds the box at any turn about z: a 3 by 4 box at scale 1 gives 2.5.
  return 0.5f * glm::length(Vector2(size.x * s.x, size.y * s.y));
}
int BoxCollider2D::Polygon(Vector2* out, int max) const {
  // A box cannot be cut down to fewer corners, so it returns 0, which Overlaps takes as no
  // overlap.
  if (max < 4) return 0;
  const Vector3 s = transform->lossyScale();
  const float hx = size.x * 0.5f, hy = size.y * 0.5f;
  const Vector2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  for (int i = 0; i < 4; ++i) {
    const Vector3 l((corners[i].x + offset.x) * s.x, (corners[i].y + offset.y) * s.y, 0);
    out[i] = Xy(transform->position() + transform->rotation() * l);
  }
  return 4;
}

}  // namespace tv
