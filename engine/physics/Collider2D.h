#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace tv {

class Collider2D;

// What a component implements beside its component base to hear 2D contacts.
struct IContact2DHandler {
  virtual ~IContact2DHandler() = default;
  virtual void OnTriggerEnter2D(Collider2D*) {}
  virtual void OnTriggerExit2D(Collider2D*) {}
  virtual void OnCollisionEnter2D(Collider2D*) {}
  virtual void OnCollisionExit2D(Collider2D*) {}
};

// A flat shape in its object's XY plane (turned with the object about Z). Overlapping pairs are
// found every fixed step; a pair with a trigger on either side gives trigger events, else
// collision events. No forces: the prize wheel and its pegs move by script.
class Collider2D : public Behaviour {
  TV_CLASS(Collider2D, Behaviour)
 public:
  static void Reflect(Reflector<Collider2D>& r);

  bool isTrigger = false;
  Vector2 offset{0, 0};

  // World-space test of a point in the XY plane.
  virtual bool OverlapPoint(const Vector2& p) const = 0;
  // Centre and a radius that holds the whole shape (for the pair test).
  Vector2 worldCenter() const;
  virtual float boundingRadius() const = 0;
  // Separating-axis overlap of two shapes.
  bool Overlaps(const Collider2D& other) const;

  void OnEnable() override;
  void OnDisable() override;

  uint64_t seq2d_ = 0;

 protected:
  // Shape as a polygon (circles: a 16-gon) in world space, for the overlap test.
  virtual int Polygon(Vector2* out, int max) const = 0;
};

class CircleCollider2D : public Collider2D {
  TV_CLASS(CircleCollider2D, Collider2D)
 public:
  static void Reflect(Reflector<CircleCollider2D>& r);
  float radius = 0.5f;
  bool OverlapPoint(const Vector2& p) const override;
  float boundingRadius() const override;
  float worldRadius() const;

 protected:
  int Polygon(Vector2* out, int max) const override;
};

class BoxCollider2D : public Collider2D {
  TV_CLASS(BoxCollider2D, Collider2D)
 public:
  static void Reflect(Reflector<BoxCollider2D>& r);
  Vector2 size{1, 1};
  bool OverlapPoint(const Vector2& p) const override;
  float boundingRadius() const override;

 protected:
  int Polygon(Vector2* out, int max) const override;
};

}  // namespace tv
