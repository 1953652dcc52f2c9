#pragma once
#include <limits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

namespace tv {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Whether a query reports triggers; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct ContactPoint {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};  // points towards the receiving collider
  float separation = 0;     // negative while penetrating
};

// What a collision handler receives: everything about the other side.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its body, when it has one
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Vector3 relativeVelocity{0, 0, 0};  // receiver's velocity minus the other's, before the contact
  Vector3 impulse{0, 0, 0};           // total impulse the solver applied to the receiver
  std::vector<ContactPoint> contacts;
};

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;
};

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

}  // namespace tv
