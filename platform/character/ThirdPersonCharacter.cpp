#include "platform/character/ThirdPersonCharacter.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/io/Debug.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace tv {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kMaxFall = 30.0f;
}  // namespace

void ThirdPersonCharacter::Reflect(Reflector<ThirdPersonCharacter>& r) {
  TV_FIELD(r, walkSpeed);
  TV_FIELD(r, runSpeed);
  TV_FIELD(r, turnSpeed);
  TV_FIELD(r, stepHeight);
  TV_FIELD(r, animator);
  r.Property("moveX", &ThirdPersonCharacter::moveX, &ThirdPersonCharacter::SetMoveX);
  r.Property("moveZ", &ThirdPersonCharacter::moveZ, &ThirdPersonCharacter::SetMoveZ);
  r.Property("run", &ThirdPersonCharacter::running, &ThirdPersonCharacter::SetRun);
  r.Property("grounded", &ThirdPersonCharacter::grounded);
  TV_OP(r, Stop);
}

void ThirdPersonCharacter::Awake() {
  rb_ = GetComponent<Rigidbody>();
  capsule_ = GetComponent<CapsuleCollider>();
  if (!rb_ || !capsule_) {
    Debug::LogError(gameObject->name() +
                    ": the character needs a rigid body and a capsule collider");
    return;
  }
  rb_->SetIsKinematic(true);
}

void ThirdPersonCharacter::Move(const Vector3& move, bool run) {
  move_ = Vector3(move.x, 0, move.z);
  run_ = run;
}

// Sweeps the capsule (raised by the step height, so the ground and small steps do not stop it)
// along delta, sliding along what it meets. Returns where the feet end up.
Vector3 ThirdPersonCharacter::Slide(const Vector3& from, const Vector3& delta) const {
  CapsuleCollider* cap = capsule_.get();
  const float s = transform->lossyScale().y;
  const float radius = cap->radius() * s;
  const float height = std::max(cap->height() * s, 2 * radius);
  Vector3 pos = from;
  Vector3 rest = delta;
  for (int i = 0; i < 3; ++i) {
    const float len = Magnitude(rest);
    if (len < 1e-5f) break;
    const Vector3 dir = rest / len;
    const Vector3 p1 = pos + Vector3(0, std::min(radius + stepHeight, height - radius), 0);
    const Vector3 p2 = pos + Vector3(0, height - radius, 0);
    RaycastHit hit;
    if (!Physics::CapsuleCast(p1, p2, radius, dir, hit, len + skin,
                              LayerMask::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore,
                              cap)) {
      pos += rest;
      break;
    }
    const float go = std::max(0.0f, hit.distance - skin);
    pos += dir * go;
    Vector3 n = hit.normal;
    n.y = 0;
    n = Normalized(n);
    Vector3 left = rest - dir * go;
    if (n == Vector3(0)) break;
    left -= n * glm::dot(left, n);  // slide along the wall
    rest = left;
  }
  return pos;
}

void ThirdPersonCharacter::FixedUpdate() {
  Rigidbody* rb = rb_.get();
  CapsuleCollider* cap = capsule_.get();
  if (!rb || !cap) return;
  const float dt = Time::fixedDeltaTime;
  Vector3 move = move_;
  move.y = 0;
  if (Magnitude(move) > 1.0f) move = Normalized(move);
  const float speed = run_ ? runSpeed : walkSpeed;
  // The transform, not the body: a script that just placed the character (a teleport, getting
  // out of a car) has moved the transform, and the body follows only at the next step.
  Vector3 pos = transform->position();

  // Across the ground first.
  pos = Slide(pos, move * speed * dt);

  // Then feet to the ground: a ray from above the step height finds the floor under the feet.
  RaycastHit ground;
  const float probe = stepHeight + std::max(0.3f, fallSpeed_ * dt + 0.05f);
  const bool found =
      Physics::Raycast(pos + Vector3(0, stepHeight, 0), Vec3::down, ground, probe,
                       LayerMask::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore);
  if (found && ground.point.y >= pos.y - (grounded_ ? 0.3f : fallSpeed_ * dt + 0.01f)) {
    pos.y = ground.point.y;
    fallSpeed_ = 0;
    grounded_ = true;
  } else {
    fallSpeed_ = std::min(kMaxFall, fallSpeed_ + kGravity * dt);
    pos.y -= fallSpeed_ * dt;
    if (found && pos.y < ground.point.y) {
      pos.y = ground.point.y;
      fallSpeed_ = 0;
    }
    grounded_ = false;
  }

  // Face the way it walks.
  float turn = 0;
  Quaternion rot = transform->rotation();
  if (Magnitude(move) > 0.05f) {
    const Vector3 f = rot * Vec3::forward;
    const float have = glm::degrees(std::atan2(f.x, f.z));
    const float want = glm::degrees(std::atan2(move.x, move.z));
    float d = std::fmod(want - have + 540.0f, 360.0f) - 180.0f;
    turn = std::clamp(d / 90.0f, -1.0f, 1.0f);
    d = std::clamp(d, -turnSpeed * dt, turnSpeed * dt);
    rot = Euler(0, have + d, 0);
  }
  rb->MovePosition(pos);
  rb->MoveRotation(rot);

  if (Animator* a = animator.get()) {
    a->SetFloat("Forward", Magnitude(move) * (run_ ? 1.0f : 0.5f));
    a->SetFloat("Turn", turn);
    a->SetBool("OnGround", grounded_);
  }
}

}  // namespace tv
