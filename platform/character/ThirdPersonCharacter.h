#pragma once
#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace tv {

class Animator;
class CapsuleCollider;
class Rigidbody;

// The walking character: a kinematic capsule that walks or runs where its move input points,
// keeps its feet on the ground (steps up small ledges, falls off large ones), turns to face its
// way, and stops at walls, sliding along them. Others read its speed from its rigid body.
// Needs a Rigidbody and a CapsuleCollider on its object; its origin is at the feet.
class ThirdPersonCharacter : public MonoBehaviour {
  TV_CLASS(ThirdPersonCharacter, MonoBehaviour)
 public:
  static void Reflect(Reflector<ThirdPersonCharacter>& r);

  float walkSpeed = 1.8f;  // m/s
  float runSpeed = 5.0f;
  float turnSpeed = 540.0f;  // degrees per second
  float stepHeight = 0.35f;
  float skin = 0.03f;      // gap kept to walls
  Ref<Animator> animator;  // optional: "Forward", "Turn" floats and "OnGround" bool

  // World-space direction (length up to 1) and the run switch, until changed.
  void Move(const Vector3& move, bool run);
  const Vector3& moveInput() const { return move_; }
  bool running() const { return run_; }
  bool grounded() const { return grounded_; }
  float moveX() const { return move_.x; }
  void SetMoveX(float x) { move_.x = x; }
  float moveZ() const { return move_.z; }
  void SetMoveZ(float z) { move_.z = z; }
  void SetRun(bool r) { run_ = r; }
  void Stop() { move_ = Vector3(0); }

  void Awake() override;
  void FixedUpdate() override;

 private:
  Vector3 Slide(const Vector3& from, const Vector3& delta) const;
  Ref<Rigidbody> rb_;
  Ref<CapsuleCollider> capsule_;
  Vector3 move_{0, 0, 0};
  bool run_ = false;
  bool grounded_ = false;
  float fallSpeed_ = 0;
};

}  // namespace tv
