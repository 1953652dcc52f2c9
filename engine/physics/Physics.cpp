/*
 * Answers ray, sweep and overlap queries against the Bullet world, and sets its gravity and layer
 * rules. A spatial query first calls Ready, which builds what is waiting to be built but leaves
 * moved transforms alone, then hands Bullet a callback that lives on the stack. The callback
 * filters twice: needsCollision drops whole records before their shapes are tested, and
 * addSingleResult finds the collider behind a hit and asks Accept about it. Ray and sweep hits
 * arrive as a fraction of the segment and become distances through the segment's length.
 */
#include "engine/physics/Physics.h"
#include "engine/io/ValueGuard.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace tv {

using namespace physics_detail;

namespace {

// Bullet wants a finite segment; this is beyond any level.
constexpr float kLongRay = 100000.0f;

// Ignore falls through to false even while the global switch is on.
bool HitsTriggers(QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::Collide ||
         (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// Bit n of the mask admits layer n: with mask 5, layer 2 gives (5 >> 2) & 1 = 1 and layer 1 gives
// 0. The & 31 keeps the shift within the width of an int. A null collider, which ColliderAt
// returns for an empty record, is refused.
bool Accept(const Collider* c, int mask, bool triggers) {
  if (!c) return false;
  if (c->isTrigger() && !triggers) return false;
  return (mask >> (c->gameObject->layer() & 31)) & 1;
}

// The transform is the collider's own, so on a body made of several colliders it names the part
// that was hit and not the body.
RaycastHit MakeHit(Collider* c, const Vector3& point, const Vector3& normal, float distance) {
  RaycastHit h;
  h.point = point;
  h.normal = normal;
  h.distance = distance;
  h.collider = c;
  h.rigidbody = c->attachedRigidbody();
  h.transform = c->transform;
  return h;
}

// Works in two modes. With out null it keeps the closest hit and shortens the ray to it; with out
// set it stores each accepted hit and leaves the ray at full length.
struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(const Vector3& o, const Vector3& dir, float len, int m, bool trig,
              std::vector<RaycastHit>* all)
      : origin(o), direction(dir), length(len), mask(m), triggers(trig), out(all) {}
  Vector3 origin, direction;
  float length;
  int mask;
  bool triggers;
  std::vector<RaycastHit>* out;
  // The closest hit so far; its full record is made once, for the one that stays closest.
  Collider* bestCollider = nullptr;
  Vector3 bestNormal{0, 0, 0};
  float bestDistance = 0;
  RaycastHit Best() const {
    return MakeHit(bestCollider, origin + direction * bestDistance, bestNormal, bestDistance);
  }

  // Layers are not tested here, because the colliders of one body may sit on different layers;
  // Accept decides once the child is known.
  bool needsCollision(btBroadphaseProxy* p) const override {
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    const auto* r = static_cast<const BodyRecord*>(o->getUserPointer());
    if (!r || r->dead) return false;
    if (r->kind == Kind::Trigger && !triggers) return false;
    if (r->kind == Kind::Body && r->colliders.empty()) return false;
    return true;
  }

  // The returned fraction is where Bullet clips the rest of the ray. Returning
  // m_closestHitFraction unchanged therefore makes a refused hit leave no trace.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& lr, bool normalInWorldSpace) override {
    const auto* r = static_cast<const BodyRecord*>(lr.m_collisionObject->getUserPointer());
    // For a compound shape Bullet puts the child index in m_triangleIndex. On a plain mesh the
    // same field is a triangle number, which must not be used to pick a collider.
    const int child = r->compound && lr.m_localShapeInfo ? lr.m_localShapeInfo->m_triangleIndex : 0;
    Collider* c = r->ColliderAt(child);
    if (!Accept(c, mask, triggers) || c->ContainsPoint(origin)) return m_closestHitFraction;
    Vector3 n = FromBt(normalInWorldSpace ? lr.m_hitNormalLocal
                                          : lr.m_collisionObject->getWorldTransform().getBasis() *
                                                lr.m_hitNormalLocal);
    n = Normalized(n);
    // With a length of 40, a fraction of 0.25 is a distance of 10.
    const float d = static_cast<float>(lr.m_hitFraction) * length;
    if (out) {
      out->push_back(MakeHit(c, origin + direction * d, n, d));
      return m_closestHitFraction;
    }
    // hasHit() looks at m_collisionObject, so without that assignment Raycast would report a miss
    // after a hit.
    m_closestHitFraction = lr.m_hitFraction;
    m_collisionObject = lr.m_collisionObject;
    bestCollider = c;
    bestNormal = n;
    bestDistance = d;
    return lr.m_hitFraction;
  }
};

// Keeps the nearest accepted hit of a swept shape. skipRecord leaves out the ignored collider's
// own record, and skipRb also leaves out other records tied to the same body, such as triggers
// riding on it.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const Vector3& o, const Vector3& dir, float len, int m, bool trig,
                const BodyRecord* skip, const Rigidbody* skipBody)
      : origin(o),
        direction(dir),
        length(len),
        mask(m),
        triggers(trig),
        skipRecord(skip),
        skipRb(skipBody) {}
  Vector3 origin, direction;
  float length;
  int mask;
  bool triggers;
  const BodyRecord* skipRecord;
  const Rigidbody* skipRb;
  bool found = false;
  RaycastHit best;

  bool needsCollision(btBroadphaseProxy* p) const override {
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    const auto* r = static_cast<const BodyRecord*>(o->getUserPointer());
    if (!r || r->dead || r == skipRecord) return false;
    if (skipRb && r->rb == skipRb) return false;
    if (r->kind == Kind::Trigger && !triggers) return false;
    if (r->kind == Kind::Body && r->colliders.empty()) return false;
    return true;
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& cr,
                           bool normalInWorldSpace) override {
    const auto* r = static_cast<const BodyRecord*>(cr.m_hitCollisionObject->getUserPointer());
    // The world normal is needed before any filtering, for the test of shapes touched at the
    // start. Sliding along a floor gives a dot product of 0 and the floor is dropped; pressing
    // straight down gives -1 and it is kept.
    const btVector3 nw =
        normalInWorldSpace
            ? cr.m_hitNormalLocal
            : cr.m_hitCollisionObject->getWorldTransform().getBasis() * cr.m_hitNormalLocal;
    // A shape the sweep starts touching counts only when the sweep moves into it; one it is
    // leaving is not reported.
    if (cr.m_hitFraction <= 1e-5f && glm::dot(FromBt(nw), direction) > -0.1f)
      return m_closestHitFraction;
    const int child = r->compound && cr.m_localShapeInfo ? cr.m_localShapeInfo->m_triangleIndex : 0;
    Collider* c = r->ColliderAt(child);
    if (!Accept(c, mask, triggers)) return m_closestHitFraction;
    const Vector3 n = FromBt(nw);
    m_closestHitFraction = cr.m_hitFraction;
    found = true;
    const float d = static_cast<float>(cr.m_hitFraction) * length;
    // Despite its name, m_hitPointLocal is a world position here. It lies on the surface touched,
    // not on the path of the shape's centre, so it cannot be computed from the distance as a ray's
    // point is.
    best = MakeHit(c, FromBt(cr.m_hitPointLocal), Normalized(n), d);
    return cr.m_hitFraction;
  }
};

// Building pending work first lets a query find a collider that was added since the last step.
PhysicsWorld::Impl* Ready() {
  PhysicsWorld& w = PhysicsWorld::Get();
  w.Sync(false);
  return &w.impl();
}

// Shared by the sphere and capsule casts. On a miss, hit is left as the caller had it.
bool Sweep(btConvexShape& shape, const btTransform& from, const Vector3& dir, float maxDistance,
           RaycastHit& hit, int mask, QueryTriggerInteraction q, const Collider* ignore) {
  const Vector3 d = Normalized(dir);
  if (d == Vector3(0)) return false;
  // A negative distance counts as 0, and an infinite one becomes kLongRay because the end point
  // must be finite.
  const float len = std::isfinite(maxDistance) ? std::max(0.0f, maxDistance) : kLongRay;
  PhysicsWorld::Impl* I = Ready();
  btTransform to = from;
  to.setOrigin(from.getOrigin() + ToBt(d * len));
  // Read after Ready, which may give the ignored collider a new record; a pointer taken earlier
  // could refer to a freed one.
  const BodyRecord* skip = ignore ? ignore->record_ : nullptr;
  const Rigidbody* skipRb = ignore ? ignore->attachedRigidbody() : nullptr;
  SweepCallback cb(FromBt(from.getOrigin()), d, len, mask, HitsTriggers(q), skip, skipRb);
  I->world.convexSweepTest(&shape, from, to, cb, 0.0f);
  if (!cb.found) return false;
  hit = cb.best;
  return true;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction q) {
  const Vector3 d = Normalized(direction);
  // Written as a negated comparison so that a NaN distance is refused along with zero and negative
  // ones.
  if (d == Vector3(0) || !(maxDistance > 0)) return false;
  const float len = std::isfinite(maxDistance) ? maxDistance : kLongRay;
  PhysicsWorld::Impl* I = Ready();
  RayCallback cb(origin, d, len, layerMask, HitsTriggers(q), nullptr);
  RayTest(I->world, ToBt(origin), ToBt(origin + d * len), cb);
  if (!cb.hasHit()) return false;
  hit = cb.Best();
  return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
  RaycastHit h;
  return Raycast(origin, direction, h, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
  std::vector<RaycastHit> out;
  const Vector3 d = Normalized(direction);
  if (d == Vector3(0) || !(maxDistance > 0)) return out;
  const float len = std::isfinite(maxDistance) ? maxDistance : kLongRay;
  PhysicsWorld::Impl* I = Ready();
  RayCallback cb(origin, d, len, layerMask, HitsTriggers(q), &out);
  RayTest(I->world, ToBt(origin), ToBt(origin + d * len), cb);
  // Hits are not merged per collider, so a mesh crossed in two triangles can appear twice. The
  // stable sort keeps hits at equal distance in the order Bullet gave them.
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  return out;
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
  btSphereShape s(std::max(0.001f, radius));
  return Sweep(s, MakeBt(origin, QuatIdentity()), direction, maxDistance, hit, layerMask, q,
               nullptr);
}

bool Physics::CapsuleCast(const Vector3& p1, const Vector3& p2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance,
                          int layerMask, QueryTriggerInteraction q, const Collider* ignore) {
  // The distance between the cap centres is what Bullet calls the capsule's height: centres 1
  // apart with radius 0.5 make a capsule 2 long.
  const Vector3 axis = p2 - p1;
  const float h = Magnitude(axis);
  const Vector3 mid = (p1 + p2) * 0.5f;
  // Bullet's capsule runs along Y; turn it onto the given axis.
  Quaternion rot = QuatIdentity();
  // The cross product gives the turn axis and its length the sine of the angle. An axis along +X
  // gives (0, 0, -1) and 90 degrees. Close to vertical the cross product vanishes and cannot be
  // divided by its length, so up keeps the identity and down takes a half turn about X.
  if (h > 1e-5f) {
    const Vector3 a = axis / h;
    const Vector3 c = glm::cross(Vec3::up, a);
    const float s = Magnitude(c);
    if (s > 1e-6f)
      rot = glm::angleAxis(std::atan2(s, glm::dot(Vec3::up, a)), c / s);
    else if (a.y < 0)
      rot = glm::angleAxis(glm::pi<float>(), Vec3::right);
  }
  btCapsuleShape s(std::max(0.001f, radius), h);
  return Sweep(s, MakeBt(mid, rot), direction, maxDistance, hit, layerMask, q, ignore);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
  std::vector<Collider*> out;
  PhysicsWorld::Impl* I = Ready();
  btSphereShape s(std::max(0.001f, radius));
  // The probe is never added to the world and has no user pointer; the callback tells it from real
  // objects by that.
  btCollisionObject probe;
  probe.setCollisionShape(&s);
  probe.setWorldTransform(MakeBt(center, QuatIdentity()));
  struct Callback : btCollisionWorld::ContactResultCallback {
    int mask;
    bool triggers;
    std::set<Collider*> seen;
    std::vector<Collider*>* out;
    bool needsCollision(btBroadphaseProxy* p) const override {
      const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
      const auto* r = static_cast<const BodyRecord*>(o->getUserPointer());
      return r && !r->dead && (triggers || r->kind != Kind::Trigger);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int i0,
                             const btCollisionObjectWrapper* b, int, int i1) override {
      // Bullet also reports points that are merely near; a positive distance is a gap, not an
      // overlap.
      if (cp.getDistance() > 0) return 0;
      const bool probeIsA = a->getCollisionObject()->getUserPointer() == nullptr;
      const btCollisionObject* o = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
      const auto* r = static_cast<const BodyRecord*>(o->getUserPointer());
      if (!r) return 0;
      Collider* c = r->ColliderAt(probeIsA ? i1 : i0);
      // A shape can produce several contact points, so the set lets each collider into the result
      // once.
      if (Accept(c, mask, triggers) && seen.insert(c).second) out->push_back(c);
      return 0;
    }
  } cb;
  cb.mask = layerMask;
  cb.triggers = HitsTriggers(q);
  cb.out = &out;
  I->world.contactTest(&probe, cb);
  // Ordering by registration number makes the result independent of Bullet's internal order.
  std::sort(out.begin(), out.end(),
            [](Collider* a, Collider* b) { return a->physicsSeq_ < b->physicsSeq_; });
  return out;
}

// The rule is stored in both rows so that either order of lookup agrees: layers 3 and 5 set bit 5
// in ignore[3] and bit 3 in ignore[5]. Numbers outside 0 to 31 change nothing.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  PhysicsWorld::Impl& I = PhysicsWorld::Get().impl();
  const uint32_t ba = 1u << b, bb = 1u << a;
  if (ignore) {
    I.ignore[a] |= ba;
    I.ignore[b] |= bb;
  } else {
    I.ignore[a] &= ~ba;
    I.ignore[b] &= ~bb;
  }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  PhysicsWorld* w = PhysicsWorld::Find();
  return w && !w->impl().LayersCollide(a, b);
}

// Without a world this answers with the gravity a new one starts with.
Vector3 Physics::gravity() {
  PhysicsWorld* w = PhysicsWorld::Find();
  return w ? FromBt(w->impl().world.getGravity()) : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& g) {
  if (!ValueGuard::Accept("Physics gravity", g, 1e4)) return;
  PhysicsWorld::Impl& I = PhysicsWorld::Get().impl();
  I.world.setGravity(ToBt(g));
  // Bullet's own setGravity passes over sleeping bodies, so each body using gravity is set here
  // and woken; otherwise it would rest on under the old pull.
  for (auto& r : I.records)
    if (r->kind == Kind::Body && r->object && r->rb && r->rb->useGravity()) {
      r->body()->setGravity(ToBt(g));
      r->body()->activate(true);
    }
}

void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(true); }

}  // namespace tv
