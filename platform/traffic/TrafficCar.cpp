#include "platform/traffic/TrafficCar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// The live traffic bucketed on the ground plane, so each car's gap check looks only at the cars
// near it instead of at every car. Built at the first gap check of a fixed step from the cars'
// positions then (physics has moved them since the last build); the exact test still reads the
// live positions, and the search reaches a few metres further than a gap can, so a car another
// script moves a little during the step is still found.
struct TrafficGrid : WorldService {
  static constexpr FramePhase kPhase = FramePhase::FixedStep;
  static constexpr int kOrder = 5;  // after the physics step: the cars have moved
  static constexpr float kCell = 48.0f;
  static constexpr float kSlack = 8.0f;
  static constexpr int kBuckets = 256;  // a power of two; cells share buckets, the test sorts out

  void Run(FramePhase) override { stale = true; }

  static int CellOf(float v) { return static_cast<int>(std::floor(v / kCell)); }
  static size_t Bucket(int ix, int iz) {
    const auto h = static_cast<uint32_t>(ix) * 73856093u ^ static_cast<uint32_t>(iz) * 19349663u;
    return h & (kBuckets - 1);
  }

  void Build() {
    stale = false;
    LiveInstances<TrafficCar>::Collect(cars);
    player = CarController::ActivePlayerVehicle() != nullptr;
    // Counting sort of the cars by bucket; the vectors keep their room from step to step.
    start.assign(kBuckets + 1, 0);
    bucketOf.resize(cars.size());
    for (size_t i = 0; i < cars.size(); ++i) {
      const Vector3 p = cars[i]->transform->position();
      bucketOf[i] = Bucket(CellOf(p.x), CellOf(p.z));
      ++start[bucketOf[i] + 1];
    }
    for (size_t b = 0; b < kBuckets; ++b) start[b + 1] += start[b];
    order.resize(cars.size());
    fill.assign(start.begin(), start.end() - 1);
    for (size_t i = 0; i < cars.size(); ++i) order[fill[bucketOf[i]]++] = cars[i];
  }

  // Every car in the cells within `reach` of p (some farther ones too, and some twice).
  template <class F>
  void Near(const Vector3& p, float reach, F&& f) {
    if (stale) Build();
    reach += kSlack;
    const int x0 = CellOf(p.x - reach), x1 = CellOf(p.x + reach);
    const int z0 = CellOf(p.z - reach), z1 = CellOf(p.z + reach);
    for (int ix = x0; ix <= x1; ++ix)
      for (int iz = z0; iz <= z1; ++iz) {
        const size_t b = Bucket(ix, iz);
        for (size_t k = start[b]; k < start[b + 1]; ++k) f(order[k]);
      }
  }

  bool stale = true;
  std::vector<TrafficCar*> cars, order;
  std::vector<size_t> start, fill, bucketOf;
  bool player = false;  // a player car was there at the build
};

void MarkTrafficChanged() {
  if (World* w = World::TryCurrent())
    if (auto* g = w->FindService<TrafficGrid>()) g->stale = true;
}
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
  MarkTrafficChanged();
  if (started_) rejoin_ = true;
}
void TrafficCar::OnDisable() {
  LiveInstances<TrafficCar>::Remove(this);
  MarkTrafficChanged();
}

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
  // Nothing farther than this can count: ahead at most lookAhead + length, 2.5 m to the side.
  const float reach = lookAhead + length + 2.5f;
  TrafficGrid& grid = World::Current().Service<TrafficGrid>();
  grid.Near(p, reach, [&](TrafficCar* o) {
    if (o != this && o->isActiveAndEnabled()) consider(o->transform, o->length);
  });
  // Without a player car the lookup is a search of the scene: done once a step, not per car.
  if (grid.player)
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
