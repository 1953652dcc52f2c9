#pragma once
// Bullet side of the physics bridge, like PhysicsInternal.h: for the physics sources and the
// physics benchmark, not for game code.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace tv::physics_detail {

// The ray caster of a Bullet ray-cast vehicle whose wheel rays skip its own chassis and every
// object without contact response (triggers) before any narrow-phase work. Bound to its vehicle,
// it makes one broad-phase query per vehicle update for all the wheel rays together (they are
// cast in wheel order, each wheel's ray known before the first is cast) and runs the engine's
// exact ray test only on what that query returned. Unbound, or for a ray that is not one of the
// vehicle's, each ray goes through the world on its own with the given ray test.
class SkipSelfRaycaster : public btVehicleRaycaster {
 public:
  using RayFn = void (*)(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                         btCollisionWorld::RayResultCallback& cb);
  // Bullet's own ray test through the world.
  static void BulletRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                        btCollisionWorld::RayResultCallback& cb);

  SkipSelfRaycaster(btCollisionWorld* world, const btCollisionObject* self, RayFn ray = &BulletRay)
      : world_(world), self_(self), ray_(ray) {}

  // The vehicle whose wheel rays this casts (null unbinds).
  void Bind(const btRaycastVehicle* vehicle) { vehicle_ = vehicle; }

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override;

 protected:
  // Every ray, with the wheel it belongs to (-1 for none) and what it hit (null for nothing).
  virtual void OnRay(int wheel, const btCollisionObject* hit) {
    (void)wheel;
    (void)hit;
  }

 private:
  int WheelOf(const btVector3& from);
  void Gather();

  btCollisionWorld* world_;
  const btCollisionObject* self_;
  RayFn ray_;
  const btRaycastVehicle* vehicle_ = nullptr;
  int next_ = 0;                                // the wheel whose ray should come next
  std::vector<const btCollisionObject*> near_;  // what the last query returned, kept warm
  btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};         // the box that query covered
  bool gathered_ = false;
};

}  // namespace tv::physics_detail
