/*
 * Reports each collision to HealthManager as one hit, ignoring the contact data; without a
 * HealthManager nothing happens.
 */
#include "game/driving/CollisionDetectionToughness.h"

#include "game/driving/HealthManager.h"

namespace tv {

void CollisionDetectionToughness::Reflect(Reflector<CollisionDetectionToughness>&) {}

void CollisionDetectionToughness::OnCollisionEnter(const Collision&) {
  if (HealthManager* h = HealthManager::Instance.get()) h->GotHit();
}

}  // namespace tv
