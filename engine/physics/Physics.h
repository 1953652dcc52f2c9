#pragma once
#include <vector>

#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"

namespace tv {

// Queries and settings of the current world's physics. Queries see colliders as of the last
// fixed step (scripted moves reach the physics world at the next step, or at SyncTransforms).
struct Physics {
  // Rays ignore colliders they start inside, and triggers unless asked.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kInfiniteDistance,
                      int layerMask = LayerMask::kDefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction,
                      float maxDistance = kInfiniteDistance,
                      int layerMask = LayerMask::kDefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(
      const Vector3& origin, const Vector3& direction, float maxDistance = kInfiniteDistance,
      int layerMask = LayerMask::kDefaultRaycastLayers,
      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // A sphere swept along the direction. A collider it starts touching is reported (at distance 0)
  // only when the sweep moves into it.
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance = kInfiniteDistance,
                         int layerMask = LayerMask::kDefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // A capsule between the centres of its two caps, swept along the direction. `ignore` (and every
  // collider of its body) is skipped, so a character can sweep its own shape.
  static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance,
                          int layerMask = LayerMask::kDefaultRaycastLayers,
                          QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal,
                          const Collider* ignore = nullptr);
  // Colliders whose shape overlaps the sphere.
  static std::vector<Collider*> OverlapSphere(
      const Vector3& center, float radius, int layerMask = LayerMask::kAllLayers,
      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  static Vector3 gravity();
  static void SetGravity(const Vector3& g);
  // Scripted transform moves reach the physics world now rather than at the next step.
  static void SyncTransforms();

  // Whether queries with UseGlobal report triggers. Off: rays do not hit triggers unless asked.
  static inline bool queriesHitTriggers = false;
};

}  // namespace tv
