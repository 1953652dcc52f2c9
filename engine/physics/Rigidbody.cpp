/*
 * Gives scripts a body whose settings live in the component while its motion lives in Bullet.
 * Setters for mass, gravity, constraints and the like store the value and tell the physics world
 * the body changed; velocities, forces and impulses act on the Bullet body directly. Until that
 * body exists they collect in the pending fields instead. Enabling registers the component with
 * the world, disabling or destroying it unregisters it, and record_ is the link that most methods
 * check first.
 */
#include "engine/physics/Rigidbody.h"
#include "engine/io/ValueGuard.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace tv {

using namespace physics_detail;

namespace {
// Null in two cases: the component has no record, or its record has no Bullet object yet. Callers
// then fall back to pending values or the transform.
btRigidBody* BodyOf(const Rigidbody* rb) {
  BodyRecord* r = rb->record_;
  return r && r->object ? r->body() : nullptr;
}
}  // namespace

// Properties are bound to the setters, so a write by name passes the same guards and change marks
// as a call from code. Writing centerOfMass also switches the body to a custom centre.
void Rigidbody::Reflect(Reflector<Rigidbody>& r) {
  r.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass);
  r.Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag);
  r.Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag);
  r.Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
  r.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic);
  r.Property("centerOfMass", &Rigidbody::centerOfMass, &Rigidbody::SetCenterOfMass);
  r.Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints);
  TV_OP(r, Sleep);
  TV_OP(r, WakeUp);
  TV_OP(r, IsSleeping);
}

Rigidbody::Rigidbody() = default;
// Uses Find and checks for null, unlike OnEnable, which uses Get: there may be no world left to
// unregister from.
Rigidbody::~Rigidbody() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveBody(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }
void Rigidbody::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveBody(this);
}

// Without a record there is nothing to refresh, as the new value is already stored in the
// component.
static void Changed(Rigidbody* rb) {
  if (rb->record_)
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->BodyChanged(rb);
}

// A kinematic body reports the velocity kept in its record, not Bullet's.
Vector3 Rigidbody::velocity() const {
  if (btRigidBody* b = BodyOf(this))
    return isKinematic_ ? record_->kinematicVelocity : FromBt(b->getLinearVelocity());
  return pendingVelocity_;
}
// A rejected value leaves the old velocity in place, and a kinematic body ignores the call.
// Setting zero does not wake a sleeping body, so a script may write it every frame.
void Rigidbody::SetVelocity(const Vector3& v) {
  if (!ValueGuard::Accept("Rigidbody velocity", v, 1e5)) return;
  if (isKinematic_) return;
  if (btRigidBody* b = BodyOf(this)) {
    b->setLinearVelocity(ToBt(v));
    if (v != Vector3(0)) b->activate(true);
  } else {
    pendingVelocity_ = v;
  }
}
Vector3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = BodyOf(this)) return FromBt(b->getAngularVelocity());
  return pendingAngular_;
}
void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (!ValueGuard::Accept("Rigidbody angular velocity", w, 1e5)) return;
  if (isKinematic_) return;
  if (btRigidBody* b = BodyOf(this)) {
    b->setAngularVelocity(ToBt(w));
    if (w != Vector3(0)) b->activate(true);
  } else {
    pendingAngular_ = w;
  }
}

void Rigidbody::SetMass(float m) {
  // Below a gram the forces the game applies (newtons for a car) blow the body up to infinity.
  if (!ValueGuard::Accept("Rigidbody mass", m, 1e-3, 1e7)) return;
  // An equal value returns early.
  if (m == mass_) return;  // scripts write it every frame; a rebuild drops the contacts
  mass_ = m;
  Changed(this);
}
void Rigidbody::SetUseGravity(bool g) {
  if (g == useGravity_) return;
  useGravity_ = g;
  Changed(this);
}
void Rigidbody::SetIsKinematic(bool k) {
  if (k == isKinematic_) return;
  // Either way the body is at rest afterwards: stopped dead, or released from where it stands.
  if (btRigidBody* b = BodyOf(this)) {
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->clearForces();
  }
  // Pending motion is cleared too, or a push saved before the switch could act on a body built
  // later.
  pendingVelocity_ = pendingAngular_ = pendingForce_ = pendingTorque_ = Vector3(0);
  isKinematic_ = k;
  if (record_) record_->kinematicVelocity = Vector3(0);
  Changed(this);
  // Take effect now, so a query or a read in the same frame sees the stopped body.
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->Sync(false);
}
void Rigidbody::SetConstraints(int c) {
  if (c == constraints_) return;
  constraints_ = c;
  Changed(this);
}

// A custom centre is returned as it was set. The record's centre has the object's scale applied,
// so it is divided out: 1 at scale 2 gives 0.5. An axis with zero scale returns 0 instead of
// dividing by it.
Vector3 Rigidbody::centerOfMass() const {
  if (customCom_) return com_;
  if (record_) {
    const Vector3 s = transform->lossyScale();
    return Vector3(s.x ? record_->com.x / s.x : 0, s.y ? record_->com.y / s.y : 0,
                   s.z ? record_->com.z / s.z : 0);
  }
  return com_;
}
void Rigidbody::SetCenterOfMass(const Vector3& local) {
  // A marker read back every step carries float noise as the body turns; that is no change.
  constexpr float kSame = 1e-5f;
  // The first custom value always counts, even if it equals com_. Ignored writes leave com_ alone,
  // so a slow drift still gets through once its sum reaches kSame.
  if (customCom_ && glm::all(glm::lessThan(glm::abs(local - com_), Vector3(kSame)))) return;
  customCom_ = true;
  com_ = local;
  Changed(this);
}
void Rigidbody::ResetCenterOfMass() {
  if (!customCom_) return;
  customCom_ = false;
  Changed(this);
}
Vector3 Rigidbody::worldCenterOfMass() const {
  if (btRigidBody* b = BodyOf(this)) return FromBt(b->getCenterOfMassPosition());
  return transform->TransformPoint(com_);
}

// Bullet's origin is the centre of mass, so the turned offset is taken off to get the object's
// origin. With the centre 0.5 above the object and Bullet's y at 2, an upright body is at 1.5 and
// an upside-down one at 2.5.
Vector3 Rigidbody::position() const {
  if (btRigidBody* b = BodyOf(this)) {
    const btTransform& x = b->getWorldTransform();
    return FromBt(x.getOrigin()) - FromBt(x.getRotation()) * record_->com;
  }
  return transform->position();
}
Quaternion Rigidbody::rotation() const {
  if (btRigidBody* b = BodyOf(this)) return FromBt(b->getWorldTransform().getRotation());
  return transform->rotation();
}

// With a record this only leaves a target for the physics world, so position() does not change at
// once and a later call replaces an earlier one. Without a record the transform moves immediately.
void Rigidbody::MovePosition(const Vector3& p) {
  if (record_) {
    record_->moveTarget = p;
    record_->hasMoveTarget = true;
  } else {
    transform->SetPosition(p);
  }
}
void Rigidbody::MoveRotation(const Quaternion& q) {
  if (record_) {
    // Normalized because a target that is not of unit length is no pure rotation.
    record_->rotTarget = glm::normalize(q);
    record_->hasRotTarget = true;
  } else {
    transform->SetRotation(q);
  }
}

// Force and Acceleration add to the force Bullet applies over the step; Impulse and VelocityChange
// alter the velocity at once. With mass 2, an acceleration of 3 becomes a force of 6, and an
// impulse of 6 adds 3 m/s. Before the body exists the same sums go to the pending force or
// velocity.
void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody* b = BodyOf(this);
  switch (mode) {
    case ForceMode::Force:
      if (b)
        b->applyCentralForce(ToBt(f));
      else
        pendingForce_ += f;
      break;
    case ForceMode::Acceleration:
      if (b)
        b->applyCentralForce(ToBt(f * mass_));
      else
        pendingForce_ += f * mass_;
      break;
    case ForceMode::Impulse:
      if (b)
        b->applyCentralImpulse(ToBt(f));
      else
        pendingVelocity_ += f / mass_;
      break;
    case ForceMode::VelocityChange:
      if (b)
        b->setLinearVelocity(b->getLinearVelocity() + ToBt(f));
      else
        pendingVelocity_ += f;
      break;
  }
  // A zero force does not wake the body, so a script that adds zero every frame lets it sleep.
  if (b && f != Vector3(0)) b->activate(true);
}

// Turns the vector from the body's axes to world axes; the strength does not depend on the
// object's scale.
void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) {
  AddForce(rotation() * f, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody* b = BodyOf(this);
  if (!b) {
    // Without a Bullet body there is no centre to measure a lever from, so only the straight push
    // is kept.
    AddForce(f, mode);
    return;
  }
  // The lever arm from the centre of mass, in world axes. A point on the centre gives no spin.
  const btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      b->applyForce(ToBt(f), rel);
      break;
    case ForceMode::Acceleration:
      b->applyForce(ToBt(f * mass_), rel);
      break;
    case ForceMode::Impulse:
      b->applyImpulse(ToBt(f), rel);
      break;
    case ForceMode::VelocityChange:
      // An impulse of f * mass changes the centre's velocity by f, and the lever adds the matching
      // spin.
      b->applyImpulse(ToBt(f * mass_), rel);
      break;
  }
  if (f != Vector3(0)) b->activate(true);
}

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody* b = BodyOf(this);
  if (!b) {
    if (mode == ForceMode::Force) pendingTorque_ += t;
    return;
  }
  switch (mode) {
    case ForceMode::Force:
      b->applyTorque(ToBt(t));
      break;
    case ForceMode::Impulse:
      b->applyTorqueImpulse(ToBt(t));
      break;
    case ForceMode::Acceleration:
      // Torque is inertia times angular acceleration. Bullet stores the inverse inertia in world
      // axes, so it is inverted back first.
      b->applyTorque(b->getInvInertiaTensorWorld().inverse() * ToBt(t));
      break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + ToBt(t));
      break;
  }
  if (t != Vector3(0)) b->activate(true);
}

// For a dynamic body this is the centre's velocity plus spin cross offset: turning at 2 rad/s
// about Y, a point 3 m along X gains -6 m/s along Z. A kinematic body gives one velocity for all
// points.
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  btRigidBody* b = BodyOf(this);
  if (!b) return pendingVelocity_;
  if (isKinematic_) return record_->kinematicVelocity;
  return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
}

void Rigidbody::Sleep() {
  btRigidBody* b = BodyOf(this);
  if (!b) {
    pendingVelocity_ = pendingAngular_ = Vector3(0);
    return;
  }
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->clearForces();
  // A body with wheels is kept awake by BuildVehicle, so it is only stopped here and IsSleeping
  // stays false for it.
  if (b->getActivationState() != DISABLE_DEACTIVATION) b->setActivationState(ISLAND_SLEEPING);
}
void Rigidbody::WakeUp() {
  if (btRigidBody* b = BodyOf(this)) b->activate(true);
}
bool Rigidbody::IsSleeping() const {
  btRigidBody* b = BodyOf(this);
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

// The first call creates the wheel set, after which hasWheels is true; code that only wants to
// look should ask hasWheels first, as BuildVehicle does. The owner is set here because WorldPose
// and SetSetup reach the transform and record through it.
RaycastWheels& Rigidbody::wheels() {
  if (!wheels_) {
    wheels_ = std::make_unique<RaycastWheels>();
    wheels_->owner = this;
  }
  return *wheels_;
}

}  // namespace tv
