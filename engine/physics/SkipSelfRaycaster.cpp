#include "engine/physics/SkipSelfRaycaster.h"

namespace tv::physics_detail {

namespace {
struct SkipSelfCallback : btCollisionWorld::ClosestRayResultCallback {
  SkipSelfCallback(const btVector3& a, const btVector3& b, const btCollisionObject* s)
      : ClosestRayResultCallback(a, b), self(s) {}
  const btCollisionObject* self;
  bool needsCollision(btBroadphaseProxy* p) const override {
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    if (o == self || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
      return false;
    return ClosestRayResultCallback::needsCollision(p);
  }
};
}  // namespace

void SkipSelfRaycaster::BulletRay(btCollisionWorld& world, const btVector3& from,
                                  const btVector3& to, btCollisionWorld::RayResultCallback& cb) {
  world.rayTest(from, to, cb);
}

void* SkipSelfRaycaster::castRay(const btVector3& from, const btVector3& to,
                                 btVehicleRaycasterResult& result) {
  SkipSelfCallback cb(from, to, self_);
  ray_(*world_, from, to, cb);
  OnRay(from, cb.hasHit() ? cb.m_collisionObject : nullptr);
  if (!cb.hasHit()) return nullptr;
  result.m_hitPointInWorld = cb.m_hitPointWorld;
  result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
  result.m_distFraction = cb.m_closestHitFraction;
  return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

}  // namespace tv::physics_detail
