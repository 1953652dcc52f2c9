#pragma once
// Bullet side of the physics bridge, like PhysicsInternal.h: for the physics sources and the
// physics benchmark, not for game code.
#include <btBulletDynamicsCommon.h>

namespace tv::physics_detail {

// The ray caster of a Bullet ray-cast vehicle whose wheel rays skip its own chassis and every
// object without contact response (triggers) before any narrow-phase work. How a ray goes through
// the world is given: the engine passes its exact box test, the benchmark's bare scene Bullet's
// own.
class SkipSelfRaycaster : public btVehicleRaycaster {
 public:
  using RayFn = void (*)(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                         btCollisionWorld::RayResultCallback& cb);
  // Bullet's own ray test through the world.
  static void BulletRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                        btCollisionWorld::RayResultCallback& cb);

  SkipSelfRaycaster(btCollisionWorld* world, const btCollisionObject* self, RayFn ray = &BulletRay)
      : world_(world), self_(self), ray_(ray) {}

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override;

 protected:
  // Every ray, with what it hit (null for nothing).
  virtual void OnRay(const btVector3& from, const btCollisionObject* hit) {
    (void)from;
    (void)hit;
  }

 private:
  btCollisionWorld* world_;
  const btCollisionObject* self_;
  RayFn ray_;
};

}  // namespace tv::physics_detail
