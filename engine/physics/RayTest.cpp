/*
 * Casts a segment through the world: the broadphase walk in RayTest passes each candidate object
 * to Visit, which applies the callback's filter and calls RayTestObject. Boxes and spheres are
 * solved directly in the object's own frame, and other shapes go to Bullet's single-object ray
 * test. Hits are fractions of the way from start to end, so 0.5 is halfway, and the callback's
 * closest fraction is the state shared by the whole walk.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace tv::physics_detail {
namespace {

// Slab test against a box in its own frame. Bullet's general convex ray test loses precision on
// large boxes (a 4 km ground box lets wheel rays through), and this is cheaper as well.
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& half, btScalar& t,
            btVector3& n) {
  btScalar tmin = 0, tmax = 1;
  int axis = -1;
  btScalar sign = 0;
  for (int i = 0; i < 3; ++i) {
    // The ray runs along this slab, so dividing by d would overflow; it misses unless the start
    // already lies between the two faces.
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    const btScalar inv = 1 / d[i];
    btScalar t0 = (-half[i] - o[i]) * inv;
    btScalar t1 = (half[i] - o[i]) * inv;
    btScalar s = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    // The last slab entered decides the face hit. With half 1, o.x = -3 and d.x = 4, t0 is 0.5 and
    // t1 is 1, so the hit is at 0.5 with normal -X. A box behind the start gives a negative tmax
    // and fails below.
    if (t0 > tmin) {
      tmin = t0;
      axis = i;
      sign = s;
    }
    tmax = std::min(tmax, t1);
    if (tmin > tmax) return false;
  }
  if (axis < 0) return false;  // starts inside: not a hit, as everywhere in the engine
  t = tmin;
  n = btVector3(0, 0, 0);
  n[axis] = sign;
  return true;
}

// Solves a*t*t + 2*b*t + c = 0 and takes the smaller root, the entry point. For o = (-3,0,0), d =
// (4,0,0) and r = 1: a = 16, b = -12, c = 8, disc = 16, so t = (12 - 4) / 16 = 0.5.
bool RaySphere(const btVector3& o, const btVector3& d, btScalar r, btScalar& t) {
  const btScalar a = d.dot(d);
  const btScalar b = o.dot(d);
  const btScalar c = o.dot(o) - r * r;
  if (c <= 0 || a <= 0) return false;  // inside, or no ray
  const btScalar disc = b * b - a * c;
  if (disc < 0) return false;
  t = (-b - std::sqrt(disc)) / a;
  return t >= 0 && t <= 1;
}

}  // namespace

void RayTestObject(const btCollisionObject* obj, const btVector3& from, const btVector3& to,
                   btCollisionWorld::RayResultCallback& result);

namespace {

struct Visit : btBroadphaseRayCallback {
  Visit(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& cb)
      : from(f), to(t), result(cb) {
    btVector3 dir = t - f;
    const btScalar len = dir.length();
    dir = len > 0 ? dir / len : btVector3(1, 0, 0);
    for (int i = 0; i < 3; ++i) {
      // A zero component gets a huge inverse instead of a division by zero.
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // The direction has unit length, so the walk's limit is the segment's length, not 1.
    m_lambda_max = len;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result.m_closestHitFraction == 0) return false;
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(obj->getBroadphaseHandle())) return true;
    RayTestObject(obj, from, to, result);
    return true;
  }

  btVector3 from, to;
  btCollisionWorld::RayResultCallback& result;
};

}  // namespace

void RayTestObject(const btCollisionObject* obj, const btVector3& from, const btVector3& to,
                   btCollisionWorld::RayResultCallback& result) {
  const btCollisionShape* shape = obj->getCollisionShape();
  const btTransform& x = obj->getWorldTransform();
  const int type = shape->getShapeType();
  if (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE) {
    // A rigid transform keeps lengths, so t found in the local frame is also the fraction along
    // the world segment.
    const btTransform inv = x.inverse();
    const btVector3 o = inv * from;
    const btVector3 d = inv.getBasis() * (to - from);
    btScalar t = 0;
    btVector3 n(0, 0, 0);
    bool hit;
    if (type == BOX_SHAPE_PROXYTYPE) {
      hit = RayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n);
    } else {
      const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
      hit = RaySphere(o, d, r, t);
      if (hit) n = (o + d * t) / r;
    }
    // Farther hits than the callback's current closest are dropped here; an equal one still
    // reaches it.
    if (hit && t <= result.m_closestHitFraction) {
      const btVector3 nw = x.getBasis() * n;
      btCollisionWorld::LocalRayResult lr(const_cast<btCollisionObject*>(obj), nullptr, nw, t);
      result.addSingleResult(lr, true);
    }
    return;
  }
  btTransform fromT, toT;
  fromT.setIdentity();
  fromT.setOrigin(from);
  toT.setIdentity();
  toT.setOrigin(to);
  btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(obj), shape, x,
                                  result);
}

void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& cb) {
  Visit v(from, to, cb);
  world.getBroadphase()->rayTest(from, to, v, btVector3(0, 0, 0), btVector3(0, 0, 0));
}

}  // namespace tv::physics_detail
