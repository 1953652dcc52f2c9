#include "platform/traffic/TrafficCar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/LiveInstances.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "platform/traffic/TrafficLane.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/WheelCollider.h"

namespace tv {

namespace {
// A hit from anything faster than this (m/s) stops the car, as does any touch by the player.
constexpr float kRamSpeed = 4.0f;
}  // namespace

void TrafficCar::Reflect(Reflector<TrafficCar>& r) {
  TV_FIELD(r, lane);
  TV_FIELD(r, targetIndex);
  TV_FIELD(r, cruiseSpeed);
  TV_FIELD(r, safeGap);
  r.Property("braked", &TrafficCar::braked);
  r.Property("speed", &TrafficCar::speed);
  TV_OP(r, Brake);
  TV_OP(r, Release);
}

std::vector<TrafficCar*> TrafficCar::All() { return LiveInstances<TrafficCar>::All(); }

void TrafficCar::OnEnable() {
  LiveInstances<TrafficCar>::Add(this);
  if (started_) rejoin_ = true;
}
void TrafficCar::OnDisable() { LiveInstances<TrafficCar>::Remove(this); }

void TrafficCar::Start() {
  rb_ = GetComponent<Rigidbody>();
  wheels_.clear();
  front_.clear();
  for (WheelCollider* w : gameObject->GetComponentsInChildren<WheelCollider>(true)) {
    wheels_.emplace_back(w);
    const Vector3 local =
        glm::inverse(transform->rotation()) * (w->transform->position() - transform->position());
    front_.push_back(local.z > 0);
  }
  if (TrafficLane* l = lane.get(); l && targetIndex <= 0)
    targetIndex = l->Nearest(transform->position());
  started_ = true;
}

void TrafficCar::JoinNearestLane() {
  const Vector3 p = transform->position();
  float best = std::numeric_limits<float>::max();
  for (TrafficLane* l : FindObjectsOfType<TrafficLane>()) {
    if (l->count() == 0) continue;
    const int i = l->Nearest(p);
    const float d = Distance(l->point(i), p);
    if (d < best) {
      best = d;
      lane = l;
      targetIndex = i;
    }
  }
}

float TrafficCar::speed() const {
  Rigidbody* rb = rb_.get();
  return rb ? Magnitude(rb->velocity()) * 3.6f : 0.0f;
}

void TrafficCar::Brake() { braked_ = true; }

void TrafficCar::OnCollisionEnter(const Collision& c) {
  if (!c.gameObject) return;
  if (c.gameObject->CompareTag("Player") || Magnitude(c.relativeVelocity) > kRamSpeed) Brake();
}

// Bumper-to-bumper distance to the nearest car ahead in our lane, or a large number.
float TrafficCar::GapAhead() const {
  const Vector3 p = transform->position();
  const Vector3 f = transform->forward();
  const Vector3 r = transform->right();
  float best = 1e9f;
  auto consider = [&](const Transform* t, float otherLength) {
    const Vector3 d = t->position() - p;
    const float ahead = glm::dot(d, f);
    if (ahead <= 0 || ahead > lookAhead + length) return;
    if (std::abs(glm::dot(d, r)) > 2.5f) return;
    best = std::min(best, ahead - (length + otherLength) * 0.5f);
  };
  for (TrafficCar* o : All())
    if (o != this) consider(o->transform, o->length);
  if (CarController* player = CarController::ActivePlayerVehicle())
    consider(player->transform, 4.2f);
  return best;
}

void TrafficCar::FixedUpdate() {
  Rigidbody* rb = rb_.get();
  if (!rb) return;
  if (rejoin_) {
    rejoin_ = false;
    JoinNearestLane();
  }
  const Vector3 v = rb->velocity();
  const Vector3 f = transform->forward();
  const float vf = glm::dot(v, f);
  float steer = 0, drive = 0, brake = 0;

  TrafficLane* l = lane.get();
  if (braked_ || !l || l->count() == 0) {
    brake = brakeForce;
  } else {
    // Next waypoint once close to this one (or past it).
    const Vector3 p = transform->position();
    for (int guard = 0; guard < 4; ++guard) {
      const Vector3 to = l->point(targetIndex) - p;
      const float d = Magnitude(Vector3(to.x, 0, to.z));
      if (d > 6.0f && glm::dot(to, f) > 0) break;
      const int next = l->Next(targetIndex);
      if (next < 0) break;
      targetIndex = next;
    }
    Vector3 to = l->point(targetIndex) - p;
    to.y = 0;
    const bool atEnd = l->Next(targetIndex) < 0 && Magnitude(to) < 6.0f;
    // Steer at the target: the angle to it, as the wheels can take it.
    const float angle = glm::degrees(std::atan2(glm::dot(to, transform->right()), glm::dot(to, f)));
    steer = std::clamp(angle, -30.0f, 30.0f);

    float want = (cruiseSpeed > 0 ? cruiseSpeed : l->speedLimit) / 3.6f;
    const float gap = GapAhead();
    // Ease off over the look-ahead, stop at the safe gap.
    want = std::min(want, std::max(0.0f, (gap - safeGap) * 0.6f));
    if (std::abs(angle) > 25.0f) want = std::min(want, 6.0f);  // slow for sharp turns
    if (atEnd) want = 0;
    if (vf < want - 0.5f)
      drive = engineForce * std::clamp((want - vf) / 3.0f, 0.2f, 1.0f);
    else if (vf > want + 0.5f || want == 0)
      brake = brakeForce * std::clamp((vf - want) / 3.0f, want == 0 ? 1.0f : 0.2f, 1.0f);
  }
  int rear = 0;
  for (size_t i = 0; i < wheels_.size(); ++i)
    if (wheels_[i] && !front_[i]) ++rear;
  for (size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider* w = wheels_[i].get();
    if (!w) continue;
    const float share = front_[i] ? 0.3f : 0.2f;
    w->SetBrakeTorque(brake * share * w->radius());
    if (front_[i]) {
      w->SetSteerAngle(steer);
      w->SetMotorTorque(0);
    } else {
      w->SetMotorTorque(rear > 0 ? drive / static_cast<float>(rear) * w->radius() : 0.0f);
    }
  }
}

}  // namespace tv
