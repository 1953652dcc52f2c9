/*
 * Puts one wheel on the Rigidbody found on or above its object. Attach registers the setup with
 * that body's RaycastWheels and keeps the id it gets; Detach hands it back. Setters check and
 * limit a value, store it here, then send it on through Push for the setup or PushInputs for
 * torques and steering. While detached those two do nothing, and the stored values go out at the
 * next Attach. LateUpdate copies the simulated pose to the visible model.
 */
#include "platform/vehicle/WheelCollider.h"
#include "engine/io/ValueGuard.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/io/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace tv {

void WheelCollider::Reflect(Reflector<WheelCollider>& r) {
  TV_FIELD(r, wheelModel);
  // Properties go through the setters, so a value written by reflection gets the same checks and
  // pushes as one set from code.
  r.Property("radius", &WheelCollider::radius, &WheelCollider::SetRadius);
  r.Property("suspensionDistance", &WheelCollider::suspensionDistance,
             &WheelCollider::SetSuspensionDistance);
  r.Property("suspensionSpring", &WheelCollider::suspensionSpring,
             &WheelCollider::SetSuspensionSpring);
  r.Property("suspensionDamper", &WheelCollider::suspensionDamper,
             &WheelCollider::SetSuspensionDamper);
  r.Property("grip", &WheelCollider::grip, &WheelCollider::SetGrip);
  r.Property("camber", &WheelCollider::camber, &WheelCollider::SetCamber);
  r.Property("motorTorque", &WheelCollider::motorTorque, &WheelCollider::SetMotorTorque);
  r.Property("brakeTorque", &WheelCollider::brakeTorque, &WheelCollider::SetBrakeTorque);
  r.Property("steerAngle", &WheelCollider::steerAngle, &WheelCollider::SetSteerAngle);
  r.Property("isGrounded", &WheelCollider::isGrounded);
  r.Property("rpm", &WheelCollider::rpm);
  TV_OP(r, ReAlign);
}

RaycastWheels* WheelCollider::wheels() const {
  Rigidbody* rb = body_.get();
  // Null unless there is both a body and a registered id, so callers test this one result before
  // they use id_.
  return rb && id_ >= 0 ? &rb->wheels() : nullptr;
}

void WheelCollider::OnEnable() { Attach(); }
void WheelCollider::OnDisable() { Detach(); }

void WheelCollider::Attach() {
  Rigidbody* rb = GetComponentInParent<Rigidbody>();
  if (!rb) {
    Debug::LogError(fmt::format("{}: a wheel collider needs a rigid body on it or above it",
                                gameObject->name()));
    return;
  }
  body_ = rb;
  // The mount in the body's frame, in metres.
  const Transform* bt = rb->transform;
  // The inverse rotation turns the world offset into the body's axes: for a body at the origin
  // facing backwards, an offset of (-0.8, 0.68, -1.35) becomes (0.8, 0.68, 1.35). Scale plays no
  // part.
  setup_.mount = glm::inverse(bt->rotation()) * (transform->position() - bt->position());
  id_ = rb->wheels().Add(setup_);
  // Add receives only the setup, so torques and steering set before attaching have to follow
  // separately.
  PushInputs();
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->BodyChanged(rb);
}

void WheelCollider::Detach() {
  if (RaycastWheels* w = wheels()) {
    w->Remove(id_);
    if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->BodyChanged(body_.get());
  }
  // Cleared last, because the removal and the notice to the physics world still need the id and
  // the body.
  id_ = -1;
  body_ = nullptr;
}

void WheelCollider::Push() {
  if (RaycastWheels* w = wheels()) w->SetSetup(id_, setup_);
}

void WheelCollider::PushInputs() {
  if (RaycastWheels* w = wheels()) {
    const float r = setup_.radius > 0.05f ? setup_.radius : 0.05f;
    // Torque over radius is the force at the tread: 340 Nm on a 0.34 m wheel gives 1,000 N. The
    // floor on r keeps a tiny radius from blowing the force up.
    w->SetInputs(id_, motorTorque_ / r, brakeTorque_ / r, steerAngle_);
  }
}

void WheelCollider::SetRadius(float r) {
  // A wheel is a wheel: a huge one puts the ground out of reach of every ray and the car's
  // sums past float range.
  if (!ValueGuard::Accept("WheelCollider radius", r, -10, 10)) return;
  setup_.radius = r > 0.05f ? r : 0.05f;
  Push();
  // The forces sent to the body depend on the radius, so they must be worked out again.
  PushInputs();
}
void WheelCollider::SetSuspensionDistance(float d) {
  if (!ValueGuard::Accept("WheelCollider suspensionDistance", d, -10, 10)) return;
  setup_.suspensionDistance = d > 0.01f ? d : 0.01f;
  // Travel follows the distance, so setting one can't leave the other behind.
  setup_.maxTravel = setup_.suspensionDistance;
  Push();
}
void WheelCollider::SetSuspensionSpring(float k) {
  if (!ValueGuard::Accept("WheelCollider suspensionSpring", k, -1e8, 1e8)) return;
  setup_.stiffness = k > 0 ? k : 0;
  Push();
}
void WheelCollider::SetSuspensionDamper(float d) {
  if (!ValueGuard::Accept("WheelCollider suspensionDamper", d, -1e8, 1e8)) return;
  setup_.dampingCompression = d > 0 ? d : 0;
  // Rebound is damped half as much again as compression: 1,000 gives 1,500.
  setup_.dampingRelaxation = setup_.dampingCompression * 1.5f;
  Push();
}
void WheelCollider::SetGrip(float g) {
  if (!ValueGuard::Accept("WheelCollider grip", g, -1e4, 1e4)) return;
  if (g < 0) g = 0;
  // Compared after the floor at zero, so -1 on a wheel already at 0 counts as no change and skips
  // the push.
  if (g == setup_.frictionSlip) return;
  setup_.frictionSlip = g;
  Push();
}
void WheelCollider::SetMotorTorque(float t) {
  if (!ValueGuard::Accept("WheelCollider motorTorque", t, -1e8, 1e8)) return;
  // Keeps its sign, unlike the brake torque below, so the motor can drive either way.
  motorTorque_ = t;
  PushInputs();
}
void WheelCollider::SetBrakeTorque(float t) {
  if (!ValueGuard::Accept("WheelCollider brakeTorque", t, -1e8, 1e8)) return;
  brakeTorque_ = t > 0 ? t : 0;
  PushInputs();
}
void WheelCollider::SetSteerAngle(float a) {
  if (!ValueGuard::Accept("WheelCollider steerAngle", a, -360, 360)) return;
  steerAngle_ = a;
  PushInputs();
}

const WheelState& WheelCollider::state() const {
  // Stands in when no wheel is registered, so readers such as TyreSmoke can use state() without a
  // null test.
  static const WheelState none;
  RaycastWheels* w = wheels();
  return w ? w->state(id_) : none;
}
bool WheelCollider::isGrounded() const { return state().grounded; }
float WheelCollider::rpm() const { return state().rpm; }
Collider* WheelCollider::groundCollider() const {
  return state().grounded ? state().ground : nullptr;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  RaycastWheels* w = wheels();
  if (!w) {
    position = transform->position();
    rotation = transform->rotation();
    return;
  }
  w->WorldPose(id_, position, rotation);
  // Positive camber leans the top of the wheel outwards.
  const float side = setup_.mount.x < 0 ? 1.0f : -1.0f;
  // A mount at x = -0.8 gets +camber_ and one at 0.8 gets -camber_, which mirrors the lean across
  // the car. A mount at exactly 0 counts with the positive side.
  rotation = rotation * AngleAxis(camber_ * side, Vec3::forward);
}

// Measures the mount again after the wheel object has been moved relative to the body, since
// Attach took it only once. The direct LateUpdate call places the model now instead of later in
// the frame.
void WheelCollider::ReAlign() {
  if (Rigidbody* rb = body_.get()) {
    const Transform* bt = rb->transform;
    setup_.mount = glm::inverse(bt->rotation()) * (transform->position() - bt->position());
  }
  Push();
  LateUpdate();
}

void WheelCollider::LateUpdate() {
  Transform* model = wheelModel.get();
  if (!model) return;
  Vector3 p;
  Quaternion q;
  GetWorldPose(p, q);
  model->SetPositionAndRotation(p, q);
}

}  // namespace tv
