/*
 * Keeps a Bullet world in step with the game's colliders and bodies, and turns its contacts into
 * trigger and collision events. Components register here and get a BodyRecord; later changes
 * mostly just queue a collider or mark a record dirty, and ProcessPending does the building. A
 * fixed step then pushes moved transforms into Bullet, applies drag and wheel inputs, steps, reads
 * poses back and gathers events. Handlers are called last because they may add or remove anything.
 * Removing a collider is the exception: its exit events go out at once, or join a delivery already
 * running.
 */
#include "engine/physics/PhysicsWorld.h"

#include <chrono>

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/io/Debug.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/time/Time.h"

namespace tv {

using namespace physics_detail;

namespace {

// A contact closer than this counts as touching (resting bodies hover around zero).
constexpr btScalar kTouchCollision = 0.01f;
// Triggers need a real overlap: a gap of 0.005 counts as touching between solids but not for a
// trigger.
constexpr btScalar kTouchTrigger = 0.0f;
// Steps a static change waits before the static tree is tidied once.
constexpr int kStaticSettleSteps = 3;

const BodyRecord* RecordOf(const btCollisionObject* o) {
  return o ? static_cast<const BodyRecord*>(o->getUserPointer()) : nullptr;
}

bool Alive(const GameObject* go) { return go && go->activeInHierarchy() && !go->IsDestroying(); }

// Centre of mass of the solid colliders, volume-weighted, in the body object's frame.
Vector3 DefaultCom(const Transform* body, const std::vector<Collider*>& cols) {
  // The weight is the product of the scaled extents, whatever the shape. Weights 1 at x = 0 and 2
  // at x = 3 put the centre at (0 * 1 + 3 * 2) / 3 = 2. The floor of 1e-6 lets a flat collider
  // still count and keeps the total above zero.
  Vector3 sum(0);
  float total = 0;
  const Quaternion inv = glm::inverse(body->rotation());
  const Vector3 origin = body->position();
  for (const Collider* c : cols) {
    const Vector3 e = c->LocalExtents() * c->transform->lossyScale();
    const float vol = std::max(1e-6f, e.x * e.y * e.z);
    const Vector3 centre = c->transform->TransformPoint(c->center() + c->LocalBoundsCenter());
    sum += (inv * (centre - origin)) * vol;
    total += vol;
  }
  return total > 0 ? sum / total : Vector3(0);
}

}  // namespace

namespace physics_detail {

// Bullet poses carry no scale, so the offset is scaled here before it is rotated, and the size
// itself goes into the shape.
btTransform PoseOf(const Transform* t, const Vector3& localOffset) {
  const Quaternion q = t->rotation();
  const Vector3 p = t->position() + q * (t->lossyScale() * localOffset);
  return MakeBt(p, q);
}

// The broad phase filter is asked when a pair is formed, this one each time a pair is processed. A
// layer rule changed in between therefore also reaches pairs that already exist.
bool LayerDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  if (!btCollisionDispatcher::needsCollision(a, b)) return false;
  return w_->Pairable(RecordOf(a), RecordOf(b));
}

// An installed filter replaces Bullet's own group and mask test, so that test is repeated here.
// Both sides must accept each other.
bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  const bool groups = (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
                      (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
  if (!groups) return false;
  return w_->Pairable(RecordOf(static_cast<const btCollisionObject*>(a->m_clientObject)),
                      RecordOf(static_cast<const btCollisionObject*>(b->m_clientObject)));
}

}  // namespace physics_detail

// ---- Impl ----

PhysicsWorld::Impl::Impl()
    : dispatcher(&config, this), world(&dispatcher, &broadphase, &solver, &config), filter(this) {
  world.setGravity(btVector3(0, -9.81f, 0));
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Statics and sleeping bodies keep their boxes; we refresh the ones we move ourselves.
  world.setForceUpdateAllAabbs(false);
}

// A vehicle refers to its chassis body, so it goes before the body does. Objects leave the world
// before clear() frees them, or the world would keep pointers to freed memory.
PhysicsWorld::Impl::~Impl() {
  for (auto& r : records) {
    if (r->kind == Kind::Body && r->rb && r->rb->hasWheels()) r->rb->wheels().vehicle.reset();
    RemoveFromWorld(*r);
  }
  records.clear();
}

// A body pairs by the layer of its own object, even when its colliders sit on other layers.
// Queries differ: they test the layer of the collider that was hit.
int PhysicsWorld::Impl::LayerOf(const BodyRecord* r) const {
  if (r->kind == Kind::Body && r->rb) return r->rb->gameObject->layer();
  if (!r->colliders.empty()) return r->colliders[0]->gameObject->layer();
  return 0;
}

// An object without a record never pairs. The test for a non-null rb matters because two records
// without a body would otherwise count as parts of the same one.
bool PhysicsWorld::Impl::Pairable(const BodyRecord* a, const BodyRecord* b) const {
  if (!a || !b || a == b || a->dead || b->dead) return false;
  // A trigger does not report the body it rides on, nor triggers riding on the same body.
  if (a->rb && a->rb == b->rb) return false;
  return LayersCollide(LayerOf(a), LayerOf(b));
}

// The returned pointer survives later additions: the vector moves its unique_ptrs when it grows,
// not the records. A record starts dirty, so recordsDirty is raised for the next ProcessPending.
BodyRecord* PhysicsWorld::Impl::NewRecord(Kind k) {
  records.push_back(std::make_unique<BodyRecord>());
  BodyRecord* r = records.back().get();
  r->kind = k;
  recordsDirty = true;
  return r;
}

// Does nothing when the record is not in the world, so callers need not check. Taking out a static
// restarts the wait before the static tree is tidied.
void PhysicsWorld::Impl::RemoveFromWorld(BodyRecord& r) {
  if (!r.inWorld || !r.object) return;
  if (r.kind == Kind::Body)
    world.removeRigidBody(r.body());
  else
    world.removeCollisionObject(r.object.get());
  r.inWorld = false;
  if (r.kind != Kind::Body && r.kind != Kind::Trigger) {
    staticsChangedAt = steps;
    staticsOptimized = false;
  }
}

// The masks decide who can meet. A kinematic body has group 4 and mask 1 | 8 = 9; a static has
// group 2, and 9 & 2 = 0, so the two never pair, while a dynamic body or a trigger passes.
void PhysicsWorld::Impl::AddToWorld(BodyRecord& r) {
  if (r.inWorld || !r.object) return;
  if (r.kind == Kind::Body) {
    if (r.kinematic())
      world.addRigidBody(r.body(), kGroupKinematic, kGroupDynamic | kGroupTrigger);
    else
      world.addRigidBody(r.body(), kGroupDynamic, kGroupAll);
  } else if (r.kind == Kind::Trigger) {
    world.addCollisionObject(r.object.get(), kGroupTrigger, kGroupAll);
  } else {
    world.addCollisionObject(r.object.get(), kGroupStatic, kGroupDynamic | kGroupTrigger);
    staticsChangedAt = steps;
    staticsOptimized = false;
  }
  r.inWorld = true;
}

// Frees the record, so r must not be used afterwards. The vehicle is reset first because it refers
// to the body, and topologyDirty has it rebuilt once a new body exists. A collider is unlinked
// only if it still points at this record.
void PhysicsWorld::Impl::DropRecord(BodyRecord* r) {
  if (r->kind == Kind::Body && r->rb && r->rb->hasWheels()) {
    auto& w = r->rb->wheels();
    w.vehicle.reset();
    w.topologyDirty = true;
  }
  RemoveFromWorld(*r);
  r->dead = true;
  for (Collider* c : r->colliders)
    if (c->record_ == r) {
      c->record_ = nullptr;
      c->childIndex_ = -1;
    }
  if (r->kind == Kind::Body && r->rb) {
    bodyOf.erase(r->rb);
    r->rb->record_ = nullptr;
  }
  std::erase_if(records, [r](auto& p) { return p.get() == r; });
}

// A body outlives the loss of a collider and is rebuilt without it at the next ProcessPending.
// Static and trigger records stand for a single collider and are dropped with it.
void PhysicsWorld::Impl::Detach(Collider* c) {
  BodyRecord* r = c->record_;
  if (!r) return;
  c->record_ = nullptr;
  c->childIndex_ = -1;
  if (r->kind == Kind::Body) {
    std::erase(r->colliders, c);
    r->dirty = true;
    recordsDirty = true;
  } else {
    r->colliders.clear();
    DropRecord(r);
  }
}

// Decides which record a collider belongs to. A trigger gets its own record, a solid collider
// joins the nearest body at or above it, and a static-only or bodiless one gets a static record.
// Detaching first keeps the collider from being listed in two records.
void PhysicsWorld::Impl::Resolve(Collider* c) {
  Detach(c);
  Rigidbody* rb = nullptr;
  // A Rigidbody without a record is not registered, so the search passes over it to one higher up.
  for (GameObject* g = c->gameObject; g; g = g->parentObject())
    if (Rigidbody* b = g->GetComponent<Rigidbody>(); b && b->record_) {
      rb = b;
      break;
    }
  if (c->isTrigger()) {
    BodyRecord* r = NewRecord(Kind::Trigger);
    // The trigger remembers its body so that Pairable can keep the two from reporting each other.
    r->rb = rb;
    r->colliders = {c};
    r->follow = c->transform;
    c->record_ = r;
    c->childIndex_ = 0;
    return;
  }
  if (rb && c->staticOnly() && !rb->isKinematic())
    Debug::LogError(
        fmt::format("{}: a triangle mesh collider cannot move with a dynamic body; it stays "
                    "where it is",
                    c->gameObject->name()));
  if (rb && !c->staticOnly()) {
    BodyRecord* r = bodyOf[rb];
    auto& v = r->colliders;
    // Sorted by registration number, so the child order does not depend on when colliders were
    // resolved: inserting 7 into 2, 5, 9 gives 2, 5, 7, 9. The first entry also supplies the
    // body's friction and bounciness.
    v.insert(
        std::upper_bound(v.begin(), v.end(), c,
                         [](Collider* x, Collider* y) { return x->physicsSeq_ < y->physicsSeq_; }),
        c);
    c->record_ = r;
    r->dirty = true;
    recordsDirty = true;
    return;
  }
  BodyRecord* r = NewRecord(Kind::Static);
  // Stored as carrier and not as rb, because the mesh is no part of that body; Listens uses it to
  // find handlers on the body's object.
  r->carrier = rb;
  r->colliders = {c};
  r->follow = c->transform;
  c->record_ = r;
  c->childIndex_ = 0;
}

void PhysicsWorld::Impl::ProcessPending() {
  if (!pending.empty()) {
    // The list is emptied by the swap before any work, so a collider queued while resolving waits
    // for the next call.
    std::vector<Collider*> todo;
    todo.swap(pending);
    for (Collider* c : todo) Resolve(c);
  }
  if (!recordsDirty) return;
  recordsDirty = false;
  // Copy: building may not add records, but keep the loop simple and safe.
  std::vector<BodyRecord*> dirty;
  for (auto& r : records)
    if (r->dirty) dirty.push_back(r.get());
  for (BodyRecord* r : dirty) {
    Build(*r);
    r->dirty = false;
  }
}

void PhysicsWorld::Impl::Build(BodyRecord& r) {
  if (r.kind == Kind::Body)
    BuildBody(r);
  else
    BuildSingle(r);
}

// Builds a static or trigger object. It is taken out of the world first because its bounds and
// cached pairs belong to the old shape, and AddToWorld puts it back at the end.
void PhysicsWorld::Impl::BuildSingle(BodyRecord& r) {
  Collider* c = r.colliders.empty() ? nullptr : r.colliders[0];
  if (!c) return;
  RemoveFromWorld(r);
  r.scale = c->transform->lossyScale();
  r.shape.reset(MakeBulletShape(*c, r.scale));
  if (!r.object) r.object = std::make_unique<btCollisionObject>();
  btCollisionObject* o = r.object.get();
  o->setCollisionShape(r.shape.get());
  // The user pointer is the way back from a Bullet object to its record; queries, filters and
  // events all depend on it.
  o->setUserPointer(&r);
  o->setWorldTransform(PoseOf(c->transform, c->center()));
  // Bullet multiplies the values of the two sides, so storing roots makes the result their
  // geometric mean: 0.36 and 0.64 are stored as 0.6 and 0.8 and combine to 0.48. Two surfaces of
  // 0.5 give 0.5 again.
  o->setFriction(std::sqrt(std::max(0.0f, c->friction())));
  o->setRestitution(std::sqrt(std::clamp(c->bounciness(), 0.0f, 1.0f)));
  if (r.kind == Kind::Trigger) {
    // Without contact response overlaps are reported but nothing is pushed. Bullet skips pairs in
    // which both sides are inactive, so the trigger is kept awake to go on noticing sleeping
    // bodies.
    o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                         btCollisionObject::CF_KINEMATIC_OBJECT);
    o->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // Statics never need the narrow phase with each other or with sleeping bodies.
    o->forceActivationState(ISLAND_SLEEPING);
  }
  r.stamp = c->transform->hierarchyStamp();
  AddToWorld(r);
}

// Builds or rebuilds a body from its colliders. The Bullet body is created once and reused, with
// shape, mass, flags and pose replaced, so it must leave the world first and return at the end.
// Velocities are saved up front and restored after it is back.
void PhysicsWorld::Impl::BuildBody(BodyRecord& r) {
  Rigidbody* rb = r.rb;
  Transform* t = rb->transform;
  // Keep motion across a rebuild.
  const bool hadBody = r.object != nullptr;
  // Before the first build the body's velocities wait in its pending values, added below.
  Vector3 v(0), w(0);
  if (hadBody) {
    v = FromBt(r.body()->getLinearVelocity());
    w = FromBt(r.body()->getAngularVelocity());
  }
  RemoveFromWorld(r);

  // A collider just switched to a trigger is left out of the solid shape. The child indices are
  // then renumbered, as they must match the order of the compound's children for ColliderAt to
  // find the right one.
  std::vector<Collider*> solids;
  for (Collider* c : r.colliders)
    if (!c->isTrigger()) solids.push_back(c);
  r.colliders = solids;
  for (size_t i = 0; i < r.colliders.size(); ++i) r.colliders[i]->childIndex_ = static_cast<int>(i);

  // A custom centre is given unscaled: (0, -0.5, 0) on a body scaled by 2 becomes (0, -1, 0).
  // DefaultCom works from world positions and already includes the scale.
  const Vector3 com = rb->customCom_ ? rb->com_ * t->lossyScale() : DefaultCom(t, r.colliders);
  r.com = com;
  r.scale = t->lossyScale();

  const Quaternion inv = glm::inverse(t->rotation());
  const Vector3 origin = t->position();
  r.childShapes.clear();
  std::vector<btTransform> locals;
  bool needCompound = r.colliders.size() > 1;
  for (Collider* c : r.colliders) {
    r.childShapes.emplace_back(MakeBulletShape(*c, c->transform->lossyScale()));
    // Bullet puts a body's origin at its centre of mass, so children are placed relative to that.
    // A collider 3 above the transform with the centre of mass 1 above it goes to 2.
    const Vector3 centre = c->transform->position() +
                           c->transform->rotation() * (c->transform->lossyScale() * c->center());
    const Vector3 rel = inv * (centre - origin) - com;
    const Quaternion relRot = inv * c->transform->rotation();
    locals.push_back(MakeBt(rel, relRot));
    // Even a single collider needs a compound when it is shifted or turned against the body. The
    // absolute value is taken because w = 1 and w = -1 both mean no rotation.
    if (glm::length(rel) > 1e-5f || std::abs(std::abs(relRot.w) - 1.0f) > 1e-6f)
      needCompound = true;
  }
  // The old shape stays alive until the function ends, because a reused body points to it until
  // setCollisionShape below.
  std::unique_ptr<btCollisionShape> oldShape = std::move(r.shape);
  if (r.colliders.empty()) {
    r.shape = std::make_unique<btEmptyShape>();
    r.compound = false;
  } else if (!needCompound) {
    r.shape = std::move(r.childShapes[0]);
    r.childShapes.clear();
    r.compound = false;
  } else {
    // The compound does not own its children; childShapes keeps them alive as long as the record
    // uses them.
    auto comp = std::make_unique<btCompoundShape>(true, static_cast<int>(r.colliders.size()));
    for (size_t i = 0; i < r.childShapes.size(); ++i)
      comp->addChildShape(locals[i], r.childShapes[i].get());
    r.shape = std::move(comp);
    r.compound = true;
  }

  const bool kin = rb->isKinematic();
  // Bullet takes mass 0 as immovable, which suits a kinematic body; the floor keeps a dynamic one
  // from getting there by a tiny mass.
  const btScalar mass = kin ? 0 : std::max(1e-4f, rb->mass());
  btVector3 inertia(0, 0, 0);
  if (!kin) {
    // An empty shape has no volume to derive inertia from, so a mass of 10 simply gets 1 about
    // each axis and can still be turned.
    if (r.colliders.empty())
      inertia = btVector3(mass, mass, mass) * 0.1f;
    else
      r.shape->calculateLocalInertia(mass, inertia);
  }
  // The pose is that of the centre of mass, not of the transform; ReadBack subtracts the same
  // offset again.
  const btTransform pose = MakeBt(origin + t->rotation() * com, t->rotation());
  if (!hadBody) {
    // No motion state is passed, since SyncRecord and ReadBack copy the poses themselves.
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, r.shape.get(), inertia);
    r.object = std::make_unique<btRigidBody>(ci);
  }
  btRigidBody* b = r.body();
  b->setCollisionShape(r.shape.get());
  b->setMassProps(mass, inertia);
  b->updateInertiaTensor();
  b->setWorldTransform(pose);
  // Bullet derives a kinematic body's velocity from the difference between these two poses.
  // Setting them alike keeps a placement from reading as movement.
  b->setInterpolationWorldTransform(pose);
  b->setUserPointer(&r);
  b->setDamping(0, 0);  // drag is ours: v <- v (1 - drag dt)
  b->setSleepingThresholds(0.1f, 0.1f);
  if (!r.colliders.empty()) {
    b->setFriction(std::sqrt(std::max(0.0f, r.colliders[0]->friction())));
    b->setRestitution(std::sqrt(std::clamp(r.colliders[0]->bounciness(), 0.0f, 1.0f)));
  }
  // The body is reused, so flags from an earlier build are cleared first; one that stopped being
  // kinematic would otherwise stay so.
  int flags = b->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (kin) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (r.colliders.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b->setCollisionFlags(flags);
  const int cons = rb->constraints();
  b->setLinearFactor(btVector3(cons & kFreezePositionX ? 0 : 1, cons & kFreezePositionY ? 0 : 1,
                               cons & kFreezePositionZ ? 0 : 1));
  b->setAngularFactor(btVector3(cons & kFreezeRotationX ? 0 : 1, cons & kFreezeRotationY ? 0 : 1,
                                cons & kFreezeRotationZ ? 0 : 1));
  // Kinematic bodies and bodies with wheels are never allowed to sleep. ReadBack skips inactive
  // dynamic bodies, so a sleeping car would also stop getting its wheels read.
  if (kin) {
    v = w = Vector3(0);
    b->forceActivationState(DISABLE_DEACTIVATION);
  } else if (rb->hasWheels() && rb->wheels().count() > 0) {
    b->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b->forceActivationState(ACTIVE_TAG);
    b->setDeactivationTime(0);
  }
  // Fast bodies sweep a small sphere so they do not tunnel through thin walls.
  if (!kin && !r.colliders.empty()) {
    // The smallest side sets the scale: at 0.5, a movement above 0.25 in one step triggers the
    // sweep, with a sphere of radius 0.1.
    btVector3 lo, hi;
    r.shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 ext = hi - lo;
    const btScalar m = std::min(ext.x(), std::min(ext.y(), ext.z()));
    b->setCcdMotionThreshold(m * 0.5f);
    b->setCcdSweptSphereRadius(m * 0.2f);
  }
  AddToWorld(r);
  // Gravity after adding: the world sets its own on add.
  if (!rb->useGravity()) {
    // Without this flag Bullet would give the body the world's gravity again the next time it is
    // added or the world's gravity changes.
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(btVector3(0, 0, 0));
  } else {
    b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(world.getGravity());
  }
  b->setLinearVelocity(ToBt(v + rb->pendingVelocity_));
  b->setAngularVelocity(ToBt(w + rb->pendingAngular_));
  // Forces asked for before the body existed are handed over now and act in the next step.
  if (!kin) {
    b->applyCentralForce(ToBt(rb->pendingForce_));
    b->applyTorque(ToBt(rb->pendingTorque_));
  }
  // Cleared once used, or the next rebuild would add them a second time.
  rb->pendingVelocity_ = rb->pendingAngular_ = rb->pendingForce_ = rb->pendingTorque_ = Vector3(0);
  r.stamp = t->hierarchyStamp();
  r.kinematicVelocity = Vector3(0);
  BuildVehicle(r);
}

// ---- the step ----

void PhysicsWorld::Impl::SyncRecord(BodyRecord& r, float dt) {
  // The hierarchy stamp tells whether the transform has changed since it was last copied. The code
  // stores the new stamp after its own writes too, so they are not mistaken for a move by a
  // script.
  if (!r.object || !r.follow) return;
  const uint64_t s = r.follow->hierarchyStamp();
  if (r.kind != Kind::Body) {
    if (s == r.stamp) return;
    r.stamp = s;
    Collider* c = r.colliders[0];
    // Scale is baked into the shape, so a change needs a rebuild, which also sets the pose and the
    // stamp.
    if (c->transform->lossyScale() != r.scale) {
      Build(r);
      return;
    }
    r.object->setWorldTransform(PoseOf(c->transform, c->center()));
    // The world does not refresh all boxes by itself; without this call the broad phase would
    // still look for the object at its old place.
    world.updateSingleAabb(r.object.get());
    if (r.kind == Kind::Static) {
      staticsChangedAt = steps;
      staticsOptimized = false;
    }
    return;
  }
  btRigidBody* b = r.body();
  Transform* t = r.follow;
  if (r.kinematic()) {
    bool moved = false;
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    // Each target replaces its half of the pose, so a body can be moved while its rotation still
    // follows the transform.
    if (r.hasMoveTarget) {
      p = r.moveTarget;
      moved = true;
    }
    if (r.hasRotTarget) {
      q = r.rotTarget;
      moved = true;
    }
    if (s != r.stamp) moved = true;
    // Targets last for one sync and must be set again for the next.
    r.hasMoveTarget = r.hasRotTarget = false;
    if (moved) {
      // Bullet takes the kinematic velocity from the old and new poses at the step.
      b->setWorldTransform(MakeBt(p + q * r.com, q));
      // A target was given to Bullet alone so far; the transform is brought along unless it is
      // there already.
      if (r.rb->transform->position() != p || r.rb->transform->rotation() != q) {
        t->SetPositionAndRotation(p, q);
      }
      r.stamp = t->hierarchyStamp();
    }
    (void)dt;
    return;
  }
  if (r.hasMoveTarget || r.hasRotTarget) {
    // For a dynamic body the targets go into the transform first. That changes its stamp, and the
    // common path below then carries the pose to Bullet.
    const Vector3 p = r.hasMoveTarget ? r.moveTarget : t->position();
    const Quaternion q = r.hasRotTarget ? r.rotTarget : t->rotation();
    r.hasMoveTarget = r.hasRotTarget = false;
    t->SetPositionAndRotation(p, q);
  }
  const uint64_t s2 = t->hierarchyStamp();
  if (s2 != r.stamp) {
    if (t->lossyScale() != r.scale) {
      Build(r);
      return;
    }
    const btTransform pose = MakeBt(t->position() + t->rotation() * r.com, t->rotation());
    // Both poses are set, so the body jumps without gaining speed; its own velocity is kept. It is
    // woken because its new place may leave it without support.
    b->setWorldTransform(pose);
    b->setInterpolationWorldTransform(pose);
    b->activate(true);
    world.updateSingleAabb(b);
    r.stamp = s2;
  }
}

// Must run right before the step, as preVelocity then holds the speed the body brings into a
// contact, before the solver changes it. A drag of 0.5 at dt 0.02 keeps 0.99 of the velocity; a
// drag of 60 would give -0.2 and is clamped to 0 so the body stops rather than reverses.
void PhysicsWorld::Impl::ApplyDrag(float dt) {
  for (auto& rp : records) {
    BodyRecord& r = *rp;
    if (!r.dynamic() || !r.object) continue;
    btRigidBody* b = r.body();
    if (!b->isActive()) continue;
    // Engine drag: v <- v (1 - drag dt), clamped at 0.
    const float kv = std::max(0.0f, 1.0f - r.rb->drag() * dt);
    const float kw = std::max(0.0f, 1.0f - r.rb->angularDrag() * dt);
    if (kv != 1.0f) b->setLinearVelocity(b->getLinearVelocity() * kv);
    if (kw != 1.0f) b->setAngularVelocity(b->getAngularVelocity() * kw);
    r.preVelocity = FromBt(b->getLinearVelocity());
  }
}

void PhysicsWorld::Impl::SyncPoses(float dt) {
  for (auto& rp : records) {
    BodyRecord& r = *rp;
    // Most records are statics that nothing moves: their stamp says so without the full sync.
    if (r.kind == Kind::Static && r.follow && r.follow->hierarchyStamp() == r.stamp) continue;
    SyncRecord(r, dt);
  }
}

void PhysicsWorld::Impl::ReadBack(float dt) {
  for (auto& rp : records) {
    BodyRecord& r = *rp;
    if (r.kind != Kind::Body || !r.object) continue;
    btRigidBody* b = r.body();
    if (r.kinematic()) {
      // Bullet worked this velocity out from the pose change, and contacts with the body report it
      // as the speed before the step.
      r.kinematicVelocity = FromBt(b->getLinearVelocity());
      r.preVelocity = r.kinematicVelocity;
      continue;
    }
    if (!b->isActive()) continue;
    const btTransform& x = b->getWorldTransform();
    const Quaternion q = FromBt(x.getRotation());
    // Undoes the centre of mass offset: an unrotated body whose Bullet origin is at y = 5, with
    // its centre 1 up, has its transform at y = 4.
    const Vector3 p = FromBt(x.getOrigin()) - q * r.com;
    r.follow->SetPositionAndRotation(p, q);
    // Taken after the write, so the next SyncPoses does not push the same pose back and wake the
    // body.
    r.stamp = r.follow->hierarchyStamp();
    if (r.rb->hasWheels()) ReadWheels(r, dt);
  }
}

PhysicsWorld::Impl::PairMap::iterator PhysicsWorld::Impl::FindOrAddPair(const PairKey& key,
                                                                        bool& added) {
  // lower_bound answers both questions at once: whether the key exists, and where to insert it if
  // not. Nodes of ended pairs are reused with their contact storage, which saves allocations while
  // contacts come and go. When added is true the caller must fill in the new state.
  auto it = pairs.lower_bound(key);
  added = it == pairs.end() || it->first != key;
  if (!added) return it;
  if (spareNodes.empty()) return pairs.emplace_hint(it, key, PairState{});
  PairMap::node_type node = std::move(spareNodes.back());
  spareNodes.pop_back();
  node.key() = key;
  PairState& ps = node.mapped();
  std::vector<ContactPoint> keep = std::move(ps.contacts);  // its room, not its contents
  keep.clear();
  ps = PairState{};
  ps.contacts = std::move(keep);
  return pairs.insert(it, std::move(node));
}

// The iterator is dead after this call, while iterators to other pairs stay valid; GatherEvents
// depends on that when it drops pairs in the middle of its ordered list.
void PhysicsWorld::Impl::DropPair(PairMap::iterator it) {
  if (it == pairs.end()) return;
  PairMap::node_type node = pairs.extract(it);
  // Let go of the colliders now, so the spare node holds no handle to them.
  node.mapped().a = nullptr;
  node.mapped().b = nullptr;
  spareNodes.push_back(std::move(node));
}

// First stamps each touching pair with the step number, then walks all known pairs: one without
// the current stamp has ended. A pair seen for the first time enters, a known one stays.
void PhysicsWorld::Impl::GatherEvents() {
  const int step = steps;
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    if (np == 0) continue;
    const BodyRecord* r0 = RecordOf(m->getBody0());
    const BodyRecord* r1 = RecordOf(m->getBody1());
    if (!r0 || !r1 || r0->dead || r1->dead) continue;
    const bool trigger = r0->kind == Kind::Trigger || r1->kind == Kind::Trigger;
    // Two solids that cannot be pushed, such as a kinematic body against a static, raise no
    // collision events.
    if (!trigger && !r0->dynamic() && !r1->dynamic()) continue;
    const btScalar touch = trigger ? kTouchTrigger : kTouchCollision;
    // The points of a manifold mostly name the same two colliders: look their pair up once.
    Collider* lastA = nullptr;
    Collider* lastB = nullptr;
    PairMap::iterator it{};
    for (int k = 0; k < np; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > touch) continue;
      Collider* c0 = r0->ColliderAt(pt.m_index0);
      Collider* c1 = r1->ColliderAt(pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // The collider registered first becomes a, so a pair has one entry whichever side Bullet
      // lists first.
      const bool swap = c0->physicsSeq_ > c1->physicsSeq_;
      Collider* a = swap ? c1 : c0;
      Collider* b = swap ? c0 : c1;
      bool inserted = false;
      if (a != lastA || b != lastB) {
        it = FindOrAddPair({a->physicsSeq_, b->physicsSeq_}, inserted);
        lastA = a;
        lastB = b;
      }
      PairState& ps = it->second;
      if (inserted) {
        ps.a = a;
        ps.b = b;
        ps.trigger = trigger;
        ps.order = ++pairOrder;
      }
      // Several manifolds can feed one pair. The first point in a step clears what the last step
      // left, and later ones add to it.
      if (ps.lastStep != step) {
        ps.lastStep = step;
        ps.contacts.clear();
        ps.impulse = Vector3(0);
      }
      if (!trigger) {
        // Bullet's normal points from body1 towards body0.
        Vector3 nrm = FromBt(pt.m_normalWorldOnB);
        // Stored normals point towards a. When the sides were swapped a is body1, so the normal is
        // turned round.
        if (swap) nrm = -nrm;
        ContactPoint cp;
        cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        cp.normal = nrm;
        cp.separation = static_cast<float>(pt.getDistance());
        ps.contacts.push_back(cp);
        // This sums the push along the normals; friction is not included.
        ps.impulse += nrm * static_cast<float>(pt.getAppliedImpulse());
      }
    }
  }

  enters.clear();
  stays.clear();
  exits.clear();
  std::vector<std::pair<uint64_t, PairMap::iterator>>& order = pairsInOrder;
  order.clear();
  // The map is sorted by collider numbers, but events should follow the order in which pairs
  // began, so they are listed and sorted by that.
  for (auto it = pairs.begin(); it != pairs.end(); ++it) order.emplace_back(it->second.order, it);
  std::sort(order.begin(), order.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  auto velocityOf = [](Collider* c) {
    Rigidbody* rb = c->attachedRigidbody();
    return rb ? rb->velocity() : Vector3(0);
  };
  auto preVelocityOf = [](Collider* c) {
    BodyRecord* r = c->record_;
    if (r && r->kind == Kind::Body) return r->preVelocity;
    Rigidbody* rb = c->attachedRigidbody();
    return rb && rb->record_ ? rb->record_->preVelocity : Vector3(0);
  };
  (void)velocityOf;
  for (auto& [ord, pit] : order) {
    PairState& ps = pit->second;
    Collider* a = ps.a.get();
    Collider* b = ps.b.get();
    // A collider that no longer exists ends its pair, even if it was touched in this step.
    const bool touching = ps.lastStep == step && a && b;
    std::vector<Event>* out = !touching ? &exits : ps.fresh ? &enters : &stays;
    EventKind ka = ps.trigger ? (!touching  ? EventKind::TriggerExit
                                 : ps.fresh ? EventKind::TriggerEnter
                                            : EventKind::TriggerStay)
                              : (!touching  ? EventKind::CollisionExit
                                 : ps.fresh ? EventKind::CollisionEnter
                                            : EventKind::CollisionStay);
    ps.fresh = false;
    // Only sides with a handler for this kind get an event (a resting trigger with no
    // listener costs nothing to deliver).
    const bool la = a && b && Listens(a, ka), lb = a && b && Listens(b, ka);
    if (la || lb) {
      const Vector3 va = ps.trigger ? Vector3(0) : preVelocityOf(a);
      const Vector3 vb = ps.trigger ? Vector3(0) : preVelocityOf(b);
      // Gives the receiver its own view. If a moves at 3 and b at -1 along an axis, a is told 4
      // and b is told -4. Normals and impulse, stored for a, are negated for b. An exit has no
      // contacts and no impulse.
      auto fill = [&](Collider* other, const Vector3& rel, float sign) {
        Collision& col = out->back().collision;
        col.collider = other;
        col.rigidbody = other->attachedRigidbody();
        col.gameObject = other->gameObject;
        col.transform = other->transform;
        col.relativeVelocity = rel;
        if (touching) {
          col.contacts.assign(ps.contacts.begin(), ps.contacts.end());
          if (sign < 0)
            for (auto& cp : col.contacts) cp.normal = -cp.normal;
          col.impulse = ps.impulse * sign;
        }
      };
      if (la) {
        out->push_back(Event{ka, ps.a, ps.b, {}});
        if (!ps.trigger) fill(b, va - vb, 1.0f);
      }
      if (lb) {
        out->push_back(Event{ka, ps.b, ps.a, {}});
        if (!ps.trigger) fill(a, vb - va, -1.0f);
      }
    }
    // Dropped last, as the events above take their handles from the pair.
    if (!touching) DropPair(pit);
  }
  // All enters go first, then stays, then exits. They are appended, so anything already queued is
  // delivered before them.
  queue.insert(queue.end(), std::make_move_iterator(enters.begin()),
               std::make_move_iterator(enters.end()));
  queue.insert(queue.end(), std::make_move_iterator(stays.begin()),
               std::make_move_iterator(stays.end()));
  queue.insert(queue.end(), std::make_move_iterator(exits.begin()),
               std::make_move_iterator(exits.end()));
}

namespace {
// Reads flags kept per class, so components without a handler are never called and cost no event.
bool Handles(const ClassInfo& ci, EventKind k) {
  switch (k) {
    case EventKind::TriggerEnter:
      return ci.hasTriggerEnter;
    case EventKind::TriggerStay:
      return ci.hasTriggerStay;
    case EventKind::TriggerExit:
      return ci.hasTriggerExit;
    case EventKind::CollisionEnter:
      return ci.hasCollisionEnter;
    case EventKind::CollisionStay:
      return ci.hasCollisionStay;
    case EventKind::CollisionExit:
      return ci.hasCollisionExit;
  }
  return true;
}
bool AnyHandles(const GameObject* go, EventKind k) {
  for (auto& c : go->components())
    if (Handles(c->GetType(), k)) return true;
  return false;
}
}  // namespace

// Looks at the same two objects DeliverOne serves: the collider's own and, if different, that of
// its body.
bool PhysicsWorld::Impl::Listens(Collider* c, EventKind k) {
  if (!c->gameObject) return false;
  if (AnyHandles(c->gameObject, k)) return true;
  // The body the collider rides on (or sits under) is its record's, found when it joined.
  const BodyRecord* r = c->record_;
  Rigidbody* rb = r ? r->Carrier() : c->attachedRigidbody();
  return rb && rb->gameObject != c->gameObject && AnyHandles(rb->gameObject, k);
}

void PhysicsWorld::Impl::DeliverOne(const Event& e) {
  Collider* self = e.self.get();
  Collider* other = e.other.get();
  if (!self || !other) return;
  GameObject* targets[2] = {self->gameObject, nullptr};
  // The body's object is added only when it is another one, or its handlers would hear the event
  // twice.
  if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject != self->gameObject)
    targets[1] = rb->gameObject;
  for (GameObject* go : targets) {
    if (!Alive(go)) continue;
    // Refs, as a handler may destroy or add components; only those whose class handles it.
    std::vector<Ref<Component>>& comps = receivers;
    // The list is shared between calls to spare allocations. That works because Deliver refuses to
    // nest, so no inner delivery can overwrite it.
    comps.clear();
    for (auto& c : go->components())
      if (Handles(c->GetType(), e.kind)) comps.emplace_back(c.get());
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c || !Alive(go)) continue;
      // An earlier handler may have destroyed the other collider; the rest of the event is then
      // dropped, since other would dangle.
      if (!e.other) return;
      switch (e.kind) {
        case EventKind::TriggerEnter:
          c->OnTriggerEnter(other);
          break;
        case EventKind::TriggerStay:
          c->OnTriggerStay(other);
          break;
        case EventKind::TriggerExit:
          c->OnTriggerExit(other);
          break;
        case EventKind::CollisionEnter:
          c->OnCollisionEnter(e.collision);
          break;
        case EventKind::CollisionStay:
          c->OnCollisionStay(e.collision);
          break;
        case EventKind::CollisionExit:
          c->OnCollisionExit(e.collision);
          break;
      }
    }
  }
}

void PhysicsWorld::Impl::Deliver(std::vector<Event>& events) {
  if (delivering) return;  // the running delivery picks up what was appended
  delivering = true;
  // Loops by index and reads the size anew each time, because handlers can append events and so
  // move the storage.
  for (size_t i = 0; i < events.size(); ++i) {
    const Event e = std::move(events[i]);  // out of the vector: handlers may append
    DeliverOne(e);
  }
  events.clear();
  delivering = false;
}

// Ends the pairs of a collider being removed. Both sides are queued without asking Listens, as
// DeliverOne picks the handlers anyway. Contacts, impulse and relative velocity stay empty.
void PhysicsWorld::Impl::ExitPairsOf(Collider* c) {
  bool any = false;
  for (auto it = pairs.begin(); it != pairs.end();) {
    PairState& ps = it->second;
    if (ps.a.get() != c && ps.b.get() != c) {
      ++it;
      continue;
    }
    if (!ps.fresh) {  // a pair never delivered as entered gets no exit either
      const EventKind k = ps.trigger ? EventKind::TriggerExit : EventKind::CollisionExit;
      Event ea{k, ps.a, ps.b, {}}, eb{k, ps.b, ps.a, {}};
      if (!ps.trigger && ps.a && ps.b) {
        ea.collision.collider = ps.b.get();
        ea.collision.gameObject = ps.b->gameObject;
        ea.collision.transform = ps.b->transform;
        ea.collision.rigidbody = ps.b->attachedRigidbody();
        eb.collision.collider = ps.a.get();
        eb.collision.gameObject = ps.a->gameObject;
        eb.collision.transform = ps.a->transform;
        eb.collision.rigidbody = ps.a->attachedRigidbody();
      }
      queue.push_back(std::move(ea));
      queue.push_back(std::move(eb));
      any = true;
    }
    // The next position is taken before DropPair invalidates this one.
    auto next = std::next(it);
    DropPair(it);
    it = next;
  }
  if (any) Deliver(queue);
}

void PhysicsWorld::Impl::PushWheelInputs(float dt) {
  for (auto& rp : records) {
    BodyRecord& r = *rp;
    if (r.kind != Kind::Body || !r.rb || !r.rb->hasWheels()) continue;
    RaycastWheels& w = r.rb->wheels();
    if (w.topologyDirty) BuildVehicle(r);
    if (!w.vehicle || !w.vehicle->vehicle) continue;
    btRaycastVehicle* v = w.vehicle->vehicle.get();
    for (auto& s : w.slots()) {
      if (!s.used || s.bulletIndex < 0) continue;
      // Driving overrides braking. A brake of 500 at dt 0.02 limits the impulse to 10 in the step.
      v->applyEngineForce(s.drive, s.bulletIndex);
      // Bullet's brake caps the rolling impulse per step.
      v->setBrake(s.drive != 0 ? 0 : s.brake * dt, s.bulletIndex);
      v->setSteeringValue(glm::radians(s.steerDeg), s.bulletIndex);
    }
    // Before the step rather than as Bullet's after-step action: the suspension then balances
    // gravity within the step, and a car at rest reads a velocity of zero.
    v->updateVehicle(dt);
  }
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Components outliving the service (a world torn down mid-way) must not point into it.
  for (Collider* c : impl_->colliders) {
    c->record_ = nullptr;
    c->childIndex_ = -1;
  }
  // The records keep their rb, because Impl's destructor still needs it to reset the vehicles.
  for (auto& r : impl_->records)
    if (r->kind == Kind::Body && r->rb) r->rb->record_ = nullptr;
}

int PhysicsWorld::stepCount() const { return impl_->steps; }

// Registration only numbers and queues the collider; it has no Bullet object until the next Sync
// or step. Adding it twice has no effect.
void PhysicsWorld::AddCollider(Collider* c) {
  Impl& I = *impl_;
  if (std::find(I.colliders.begin(), I.colliders.end(), c) != I.colliders.end()) return;
  c->physicsSeq_ = ++I.colliderSeq;
  I.colliders.push_back(c);
  I.pending.push_back(c);
}

// The order matters: the collider is off every list and has let go of its record before
// ExitPairsOf, which can run handlers that come back into this class.
void PhysicsWorld::RemoveCollider(Collider* c) {
  Impl& I = *impl_;
  std::erase(I.pending, c);
  const auto it = std::find(I.colliders.begin(), I.colliders.end(), c);
  if (it == I.colliders.end()) return;
  I.colliders.erase(it);
  I.Detach(c);
  I.ExitPairsOf(c);
}

void PhysicsWorld::ColliderChanged(Collider* c) {
  Impl& I = *impl_;
  if (std::find(I.colliders.begin(), I.colliders.end(), c) == I.colliders.end()) return;
  BodyRecord* r = c->record_;
  // A trigger switch moves the collider to another kind of record.
  const bool kindChanged = !r || (r->kind == Kind::Trigger) != c->isTrigger();
  if (kindChanged) {
    if (std::find(I.pending.begin(), I.pending.end(), c) == I.pending.end()) I.pending.push_back(c);
    return;
  }
  r->dirty = true;
  I.recordsDirty = true;
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
  Impl& I = *impl_;
  if (rb->record_) return;
  BodyRecord* r = I.NewRecord(Kind::Body);
  r->rb = rb;
  r->follow = rb->transform;
  // The link is set before colliders are queued, since Resolve accepts a body only if it has a
  // record.
  rb->record_ = r;
  I.bodyOf[rb] = r;
  // Colliders below it now belong to it (or ride on it, for triggers).
  for (Collider* c : I.colliders)
    if (c->transform == rb->transform || c->transform->IsChildOf(rb->transform))
      if (std::find(I.pending.begin(), I.pending.end(), c) == I.pending.end())
        I.pending.push_back(c);
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  Impl& I = *impl_;
  BodyRecord* r = rb->record_;
  if (!r) return;
  // The colliders are copied out and unlinked first because DropRecord frees the record that lists
  // them.
  std::vector<Collider*> owned = r->colliders;
  r->colliders.clear();
  for (Collider* c : owned) {
    c->record_ = nullptr;
    c->childIndex_ = -1;
  }
  I.DropRecord(r);
  for (Collider* c : I.colliders) {
    const bool below = c->transform == rb->transform || c->transform->IsChildOf(rb->transform);
    // A trigger's record may still name this body although the trigger is no longer below it, so
    // it is found through the record.
    const bool rides = c->record_ && c->record_->rb == rb;
    if (below || rides)
      if (std::find(I.pending.begin(), I.pending.end(), c) == I.pending.end())
        I.pending.push_back(c);
  }
}

void PhysicsWorld::OnReparented(GameObject* go) {
  Impl& I = *impl_;
  Transform* moved = go->transform();
  for (Collider* c : I.colliders) {
    if (c->transform != moved && !c->transform->IsChildOf(moved)) continue;
    Rigidbody* now = nullptr;
    for (GameObject* g = c->gameObject; g && !now; g = g->parentObject())
      if (Rigidbody* b = g->GetComponent<Rigidbody>(); b && b->record_) now = b;
    const Rigidbody* before = c->record_ ? c->record_->rb : nullptr;
    // Colliders whose nearest body is still the recorded one are left alone, so moving a subtree
    // within a body does not resolve them again.
    if (now != before && std::find(I.pending.begin(), I.pending.end(), c) == I.pending.end())
      I.pending.push_back(c);
  }
}

// Only marks the record; the new settings reach Bullet at the next Sync or step.
void PhysicsWorld::BodyChanged(Rigidbody* rb) {
  if (!rb->record_) return;
  rb->record_->dirty = true;
  impl_->recordsDirty = true;
}

void PhysicsWorld::Sync(bool transforms) {
  impl_->ProcessPending();
  if (transforms) impl_->SyncPoses(Time::fixedDeltaTime);
}

void PhysicsWorld::FixedStep() {
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  Impl& I = *impl_;
  // A step time of zero or less is replaced by 0.02, so the simulation still advances.
  const float dt = Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : 0.02f;
  I.ProcessPending();
  I.SyncPoses(dt);
  I.ApplyDrag(dt);
  I.PushWheelInputs(dt);
  // Counted before stepping, so contacts gathered below get a number no earlier step used. A
  // static changed while steps was 10 is tidied when it reaches 13.
  ++I.steps;
  if (!I.staticsOptimized && I.steps - I.staticsChangedAt >= kStaticSettleSteps) {
    // Only the incremental pass: the full rebuilds of this Bullet build free twice.
    I.broadphase.m_sets[1].optimizeIncremental(-1);
    I.staticsOptimized = true;
  }
  // Zero substeps makes Bullet advance once by exactly dt, without splitting or interpolating.
  I.world.stepSimulation(dt, 0, dt);
  // Poses are written back before any handler runs, so handlers see objects where this step left
  // them.
  I.ReadBack(dt);
  I.GatherEvents();
  const auto t1 = Clock::now();
  I.Deliver(I.queue);
  // Time spent in handlers is counted apart, so slow game code does not show up as simulation
  // cost.
  stepSeconds += std::chrono::duration<double>(t1 - t0).count();
  deliverySeconds += std::chrono::duration<double>(Clock::now() - t1).count();
}

}  // namespace tv
