/*
 * Casts wheel rays that ignore the vehicle's own body and objects without contact response.
 * castRay asks WheelOf which wheel a ray starts from; a recognised ray is tested against near_,
 * the candidates Gather took from one broad-phase query, and any other ray goes whole through
 * ray_. The list is only as fresh as the last Gather, so sharing it relies on wheel 0 being cast
 * first in each vehicle update.
 */
#include "engine/physics/SkipSelfRaycaster.h"

#include "engine/physics/PhysicsInternal.h"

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

struct Collect : btBroadphaseAabbCallback {
  Collect(std::vector<const btCollisionObject*>& o, const SkipSelfCallback& f)
      : out(o), filter(f) {}
  bool process(const btBroadphaseProxy* proxy) override {
    if (filter.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
      out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*>& out;
  const SkipSelfCallback& filter;
};

// The far end of a wheel's ray: with a unit direction, rest length 0.3 and radius 0.35 it lies
// 0.65 from the hard point.
btVector3 RayEnd(const btWheelInfo& w) {
  return w.m_raycastInfo.m_hardPointWS +
         w.m_raycastInfo.m_wheelDirectionWS * (w.getSuspensionRestLength() + w.m_wheelsRadius);
}

// The faces count as inside, because the ray ends that shaped the box lie exactly on them.
bool Inside(const btVector3& p, const btVector3& lo, const btVector3& hi) {
  return p.x() >= lo.x() && p.y() >= lo.y() && p.z() >= lo.z() && p.x() <= hi.x() &&
         p.y() <= hi.y() && p.z() <= hi.z();
}
}  // namespace

void SkipSelfRaycaster::BulletRay(btCollisionWorld& world, const btVector3& from,
                                  const btVector3& to, btCollisionWorld::RayResultCallback& cb) {
  world.rayTest(from, to, cb);
}

int SkipSelfRaycaster::WheelOf(const btVector3& from) {
  if (!vehicle_) return -1;
  const int n = vehicle_->getNumWheels();
  if (n == 0) return -1;
  // next_ can be past the end after binding a vehicle with fewer wheels.
  if (next_ >= n) next_ = 0;
  int k = -1;
  // The comparison is exact, so a ray belongs to a wheel only if it starts at that very hard
  // point. Trying the expected wheel first avoids the search and tells apart wheels that share a
  // point.
  if (vehicle_->getWheelInfo(next_).m_raycastInfo.m_hardPointWS == from) {
    k = next_;
  } else {
    for (int i = 0; i < n && k < 0; ++i)
      if (vehicle_->getWheelInfo(i).m_raycastInfo.m_hardPointWS == from) k = i;
  }
  if (k >= 0) next_ = (k + 1) % n;
  return k;
}

// One broad-phase query over the box of every wheel's ray, at the start of a vehicle update
// (the vehicle has placed all its wheels by then).
void SkipSelfRaycaster::Gather() {
  const int n = vehicle_->getNumWheels();
  // Needs at least one wheel; castRay calls this only after WheelOf has found one.
  lo_ = hi_ = vehicle_->getWheelInfo(0).m_raycastInfo.m_hardPointWS;
  for (int i = 0; i < n; ++i) {
    const btWheelInfo& w = vehicle_->getWheelInfo(i);
    for (const btVector3& p : {w.m_raycastInfo.m_hardPointWS, RayEnd(w)}) {
      lo_.setMin(p);
      hi_.setMax(p);
    }
  }
  near_.clear();
  // Only needsCollision is used here, so the filter's ray can be empty.
  const SkipSelfCallback filter(btVector3(0, 0, 0), btVector3(0, 0, 0), self_);
  Collect collect(near_, filter);
  world_->getBroadphase()->aabbTest(lo_, hi_, collect);
  gathered_ = true;
}

void* SkipSelfRaycaster::castRay(const btVector3& from, const btVector3& to,
                                 btVehicleRaycasterResult& result) {
  SkipSelfCallback cb(from, to, self_);
  const int wheel = ray_ == &RayTest ? WheelOf(from) : -1;
  if (wheel >= 0) {
    // The first wheel starts a new update; a ray outside the queried box asks again.
    if (wheel == 0 || !gathered_ || !Inside(from, lo_, hi_) || !Inside(to, lo_, hi_)) Gather();
    for (const btCollisionObject* o : near_) {
      // Nothing can be nearer than a hit at fraction 0.
      if (cb.m_closestHitFraction == 0) break;
      RayTestObject(o, from, to, cb);
    }
  } else {
    ray_(*world_, from, to, cb);
  }
  // Reported before the early return so that misses reach OnRay too.
  OnRay(wheel, cb.hasHit() ? cb.m_collisionObject : nullptr);
  if (!cb.hasHit()) return nullptr;
  result.m_hitPointInWorld = cb.m_hitPointWorld;
  result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
  result.m_distFraction = cb.m_closestHitFraction;
  return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

}  // namespace tv::physics_detail
