/*
 * Keeps the wheel slots of a body and mirrors them into a Bullet ray-cast vehicle. Callers add
 * wheels and store setups and inputs by slot id; BuildVehicle turns the used slots into Bullet
 * wheels, and ReadWheels copies contact, suspension and speed back into each slot's state. A slot
 * id is not a Bullet wheel index: bulletIndex links the two and is -1 while a slot has no Bullet
 * wheel. Adding or removing a wheel only sets topologyDirty, and the vehicle changes when
 * BuildVehicle next runs.
 */
#include "engine/physics/RaycastWheels.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/SkipSelfRaycaster.h"

namespace tv {

using namespace physics_detail;

namespace {

// Wheel rays skip their own chassis and triggers, test boxes exactly, and note which wheel
// stood on what (Bullet's wheel info only names a fixed body).
class OwnRaycaster : public SkipSelfRaycaster {
 public:
  OwnRaycaster(btDynamicsWorld* w, const btCollisionObject* self,
               std::vector<const btCollisionObject*>* hits)
      : SkipSelfRaycaster(w, self, &RayTest), hits_(hits) {}

 protected:
  // The wheel number is Bullet's index, the same one ReadWheels uses to look up the hit; numbers
  // outside the list are ignored.
  void OnRay(int wheel, const btCollisionObject* hit) override {
    if (wheel >= 0 && static_cast<size_t>(wheel) < hits_->size())
      (*hits_)[static_cast<size_t>(wheel)] = hit;
  }

 private:
  std::vector<const btCollisionObject*>* hits_;
};

// Bullet places the body's origin at the centre of mass, so the mount is shifted by com: a mount
// at y 0.5 with com at y 0.2 connects at 0.3. Travel goes from metres to centimetres, 0.3 becoming
// 30.
void ApplySetup(btWheelInfo& wi, const WheelSetup& s, const Vector3& com) {
  wi.m_chassisConnectionPointCS = ToBt(s.mount - com);
  wi.m_suspensionRestLength1 = s.suspensionDistance;
  wi.m_maxSuspensionTravelCm = s.maxTravel * 100.0f;
  wi.m_wheelsRadius = s.radius;
  wi.m_suspensionStiffness = s.stiffness;
  wi.m_wheelsDampingCompression = s.dampingCompression;
  wi.m_wheelsDampingRelaxation = s.dampingRelaxation;
  wi.m_frictionSlip = s.frictionSlip;
  wi.m_rollInfluence = s.rollInfluence;
  wi.m_maxSuspensionForce = s.maxSuspensionForce;
}

}  // namespace

RaycastWheels::RaycastWheels() = default;
RaycastWheels::~RaycastWheels() = default;

// Takes the first free slot before growing the list, so an id can come back after Remove: add 0
// and 1, remove 0, and the next Add returns 0. Resetting the slot also clears the old state,
// inputs and bulletIndex.
int RaycastWheels::Add(const WheelSetup& s) {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (!slots_[i].used) {
      slots_[i] = Slot{};
      slots_[i].used = true;
      slots_[i].setup = s;
      topologyDirty = true;
      return static_cast<int>(i);
    }
  slots_.push_back(Slot{});
  slots_.back().used = true;
  slots_.back().setup = s;
  topologyDirty = true;
  return static_cast<int>(slots_.size() - 1);
}

// Only marks the slot free; erasing it would shift the ids of the wheels after it.
void RaycastWheels::Remove(int id) {
  if (!Has(id)) return;
  slots_[static_cast<size_t>(id)].used = false;
  topologyDirty = true;
}

bool RaycastWheels::Has(int id) const {
  return id >= 0 && static_cast<size_t>(id) < slots_.size() && slots_[static_cast<size_t>(id)].used;
}

// The reference points into the slot list, so an Add that grows the list invalidates it. An
// unknown id gets shared defaults instead.
const WheelSetup& RaycastWheels::setup(int id) const {
  static const WheelSetup none;
  return Has(id) ? slots_[static_cast<size_t>(id)].setup : none;
}

// Tuning a live wheel needs no rebuild, so the values go straight into its Bullet wheel. Before
// the wheel is built the setup is just stored, and BuildVehicle applies it.
void RaycastWheels::SetSetup(int id, const WheelSetup& s) {
  if (!Has(id)) return;
  Slot& slot = slots_[static_cast<size_t>(id)];
  slot.setup = s;
  if (vehicle && vehicle->vehicle && slot.bulletIndex >= 0 && owner && owner->record_)
    ApplySetup(vehicle->vehicle->getWheelInfo(slot.bulletIndex), s, owner->record_->com);
}

// Only stores the values; nothing is sent to Bullet here. A negative brake becomes 0, while drive
// keeps its sign.
void RaycastWheels::SetInputs(int id, float driveForce, float brakeForce, float steerDegrees) {
  if (!Has(id)) return;
  Slot& s = slots_[static_cast<size_t>(id)];
  s.drive = driveForce;
  s.brake = brakeForce < 0 ? 0 : brakeForce;
  s.steerDeg = steerDegrees;
}

float RaycastWheels::steer(int id) const {
  return Has(id) ? slots_[static_cast<size_t>(id)].steerDeg : 0.0f;
}

const WheelState& RaycastWheels::state(int id) const {
  static const WheelState none;
  return Has(id) ? slots_[static_cast<size_t>(id)].state : none;
}

int RaycastWheels::count() const {
  int n = 0;
  for (auto& s : slots_) n += s.used ? 1 : 0;
  return n;
}

void RaycastWheels::WorldPose(int id, Vector3& position, Quaternion& rotation) const {
  if (!Has(id) || !owner) {
    position = Vector3(0);
    rotation = QuatIdentity();
    return;
  }
  const Slot& s = slots_[static_cast<size_t>(id)];
  const Transform* t = owner->transform;
  const Quaternion q = t->rotation();
  // In the air the wheel is drawn at the spring's rest length. With a mount at y 0.5 and a length
  // of 0.3 the centre sits at local y 0.2.
  const float len = s.state.grounded ? s.state.suspensionLength : s.setup.suspensionDistance;
  position = t->position() + q * (s.setup.mount + Vector3(0, -len, 0));
  // Spin is applied first, about the wheel's own axle, and steer then turns that axle with the
  // wheel. The other order would make the axle wobble.
  rotation = q * AngleAxis(s.steerDeg, Vec3::up) * AngleAxis(s.state.spinDegrees, Vec3::right);
}

// ---- the physics world's side ----

void PhysicsWorld::Impl::BuildVehicle(BodyRecord& r) {
  Rigidbody* rb = r.rb;
  if (!rb || !rb->hasWheels() || !r.object) return;
  RaycastWheels& w = rb->wheels();
  btRigidBody* chassis = r.body();
  if (!w.vehicle) w.vehicle = std::make_unique<RaycastWheels::Vehicle>();
  RaycastWheels::Vehicle& v = *w.vehicle;
  // A vehicle is tied to its chassis and its set of wheels, so a change in either means a new one.
  // The vehicle goes before the raycaster because it holds a plain pointer to it.
  if (v.vehicle && (w.topologyDirty || v.chassis != chassis)) {
    v.vehicle.reset();
    v.raycaster.reset();
  }
  if (!v.vehicle) {
    int n = 0;
    for (auto& s : w.slots()) n += s.used ? 1 : 0;
    if (n == 0) {
      w.topologyDirty = false;
      return;
    }
    auto rc = std::make_unique<OwnRaycaster>(&world, chassis, &v.hits);
    // One entry per Bullet wheel. The raycaster holds the address of this vector, not of its
    // elements, so resizing it here is fine.
    v.hits.assign(static_cast<size_t>(n), nullptr);
    v.vehicle = std::make_unique<btRaycastVehicle>(v.tuning, chassis, rc.get());
    // Each needs the other: the vehicle takes the raycaster in its constructor, so the raycaster
    // learns of the vehicle only afterwards.
    rc->Bind(v.vehicle.get());
    v.raycaster = std::move(rc);
    v.chassis = chassis;
    // Axis indices for right, up and forward: X, Y and Z.
    v.vehicle->setCoordinateSystem(0, 1, 2);
    int idx = 0;
    for (auto& s : w.slots()) {
      // Bullet indices are dense while slots may have gaps: used, free, used gives 0, -1, 1.
      if (!s.used) {
        s.bulletIndex = -1;
        continue;
      }
      btWheelInfo& wi =
          v.vehicle->addWheel(ToBt(s.setup.mount - r.com), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                              s.setup.suspensionDistance, s.setup.radius, v.tuning, false);
      // Must follow addWheel at once, since adding another wheel may move Bullet's array and leave
      // wi dangling.
      ApplySetup(wi, s.setup, r.com);
      s.bulletIndex = idx++;
    }
    // Keeps Bullet from putting the chassis to sleep; Rigidbody::Sleep checks for this state and
    // leaves it in place.
    chassis->forceActivationState(DISABLE_DEACTIVATION);
    w.topologyDirty = false;
    return;
  }
  // Same wheels on the same chassis: rewriting the setups is enough, and it also picks up a
  // changed centre of mass.
  for (auto& s : w.slots())
    if (s.used && s.bulletIndex >= 0)
      ApplySetup(v.vehicle->getWheelInfo(s.bulletIndex), s.setup, r.com);
}

// r.rb must be set. Directions and origin come from the followed transform, velocities from the
// Bullet body.
void PhysicsWorld::Impl::ReadWheels(BodyRecord& r, float dt) {
  RaycastWheels& w = r.rb->wheels();
  if (!w.vehicle || !w.vehicle->vehicle) return;
  btRaycastVehicle* v = w.vehicle->vehicle.get();
  btRigidBody* b = r.body();
  // The body's axes once; each wheel then mixes them instead of turning vectors itself.
  const Quaternion q = r.follow->rotation();
  const Vector3 origin = r.follow->position();
  const glm::mat3 axes = glm::mat3_cast(q);  // columns: right, up, forward
  const Vector3 right = axes[0], up = axes[1], forward = axes[2];
  const btVector3 centre = b->getCenterOfMassPosition();
  for (auto& s : w.slots()) {
    if (!s.used || s.bulletIndex < 0) continue;
    const btWheelInfo& wi = v->getWheelInfo(s.bulletIndex);
    WheelState& st = s.state;
    st.grounded = wi.m_raycastInfo.m_isInContact;
    st.suspensionLength = static_cast<float>(wi.m_raycastInfo.m_suspensionLength);
    // Bullet counts 1 as full grip, so the value is turned round: 0.8 there reads as a skid of
    // 0.2.
    st.skid = st.grounded ? std::clamp(1.0f - static_cast<float>(wi.m_skidInfo), 0.0f, 1.0f) : 0.0f;
    // The heading turned by the steer about the body's up (a positive steer turns right).
    Vector3 fwd = forward;
    if (s.steerDeg != 0) {
      const float a = glm::radians(s.steerDeg);
      fwd = forward * std::cos(a) + right * std::sin(a);
    }
    // Up cross forward gives right, so a positive side speed means sliding to the right.
    const Vector3 side = glm::cross(up, fwd);
    Vector3 point;
    // Cleared first, so a wheel in the air or on an object without a record reports no ground. The
    // contact point and normal keep their last values in the air.
    st.ground = nullptr;
    if (!st.grounded) {
      // The lowest point of the hanging wheel: mount y 0.5, length 0.3 and radius 0.35 give local
      // y -0.15.
      const Vector3 m = s.setup.mount + Vector3(0, -st.suspensionLength - s.setup.radius, 0);
      point = origin + right * m.x + up * m.y + forward * m.z;
    } else {
      point = FromBt(wi.m_raycastInfo.m_contactPointWS);
      st.contactPoint = point;
      st.contactNormal = FromBt(wi.m_raycastInfo.m_contactNormalWS);
      const size_t hi = static_cast<size_t>(s.bulletIndex);
      if (hi < w.vehicle->hits.size())
        if (const BodyRecord* g = static_cast<const BodyRecord*>(
                w.vehicle->hits[hi] ? w.vehicle->hits[hi]->getUserPointer() : nullptr))
          st.ground = g->ColliderAt(0);
    }
    // Bullet expects the offset from the centre of mass in world axes; the result includes the
    // body's turning.
    const Vector3 pv = FromBt(b->getVelocityInLocalPoint(ToBt(point) - centre));
    st.forwardSpeed = glm::dot(pv, fwd);
    st.sideSpeed = glm::dot(pv, side);
    // The visual wheel rolls with the ground; in the air it keeps turning, slowly running down.
    const float omega = st.grounded ? st.forwardSpeed / std::max(0.05f, s.setup.radius)
                                    : glm::radians(st.rpm * 6.0f) * 0.99f;
    // One rpm is 6 degrees per second. At 7 m/s a 0.35 m wheel turns 20 rad/s, about 191 rpm. In
    // the air the 0.99 applies once per call, so the run-down depends on the step rate.
    st.rpm = glm::degrees(omega) / 6.0f;
    st.spinDegrees += glm::degrees(omega) * dt;
    // Keeps the angle small so float precision lasts; the sign stays, so -370 becomes -10.
    if (std::abs(st.spinDegrees) >= 360.0f) st.spinDegrees = std::fmod(st.spinDegrees, 360.0f);
  }
}

}  // namespace tv
