/*
 * Holds a limited number of cars in a ring that moves with the reference camera. Each timed round
 * first forgets dead references and removes far cars, then makes a few random attempts to fill the
 * free places. Only cars spawned here are listed and counted toward the limit, while other live
 * traffic still blocks a spot.
 */
#include "platform/traffic/TrafficSpawner.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/io/Random.h"
#include "engine/time/Time.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficLane.h"

namespace tv {

void TrafficSpawner::Reflect(Reflector<TrafficSpawner>& r) {
  TV_FIELD(r, referenceCamera);
  TV_FIELD(r, maxCars);
  TV_FIELD(r, minDistance);
  TV_FIELD(r, maxDistance);
  TV_FIELD(r, despawnDistance);
  TV_FIELD(r, carPrefab);
  r.Property("activeCars", &TrafficSpawner::activeCars);
  TV_OP(r, SetReferenceCamera);
  TV_OP(r, Refresh);
}

int TrafficSpawner::activeCars() const {
  int n = 0;
  for (auto& c : cars_)
    if (c && !c->IsDestroying()) ++n;
  return n;
}

void TrafficSpawner::Update() {
  timer_ += Time::deltaTime;
  if (timer_ < spawnInterval) return;
  // Time beyond the interval is dropped, so a long frame leads to one round, not several.
  timer_ = 0;
  Refresh();
}

void TrafficSpawner::Refresh() {
  Transform* cam = referenceCamera.get();
  if (!cam) return;
  const Vector3 centre = cam->position();
  // Must come first: the distance loop below dereferences each entry without a check.
  std::erase_if(cars_, [](const Ref<GameObject>& c) { return !c || c->IsDestroying(); });
  for (auto& c : cars_)
    if (Distance(c->transform()->position(), centre) > despawnDistance) Destroy(c.get());
  // Drops the cars just handed to Destroy, so their places can be filled in this same round.
  std::erase_if(cars_, [](const Ref<GameObject>& c) { return c->IsDestroying(); });
  if (activeCars() >= maxCars) return;  // full: no lane search (it would allocate every round)
  const std::vector<TrafficLane*> lanes = FindObjectsOfType<TrafficLane>();
  if (lanes.empty()) return;
  // A few tries per round: the ring may have no free spot just now.
  for (int tries = 0; tries < 8 && activeCars() < maxCars; ++tries) TrySpawn(lanes, centre);
}

bool TrafficSpawner::TrySpawn(const std::vector<TrafficLane*>& lanes, const Vector3& centre) {
  TrafficLane* lane = lanes[static_cast<size_t>(Random::Range(0, static_cast<int>(lanes.size())))];
  if (lane->count() < 2) return false;
  const int i = Random::Range(0, lane->count());
  const int next = lane->Next(i);
  // The last waypoint of an open lane starts no segment, so this try is used up.
  if (next < 0) return false;
  // Anywhere along the segment from waypoint i to the next.
  const Vector3 a = lane->point(i), b = lane->point(next);
  const Vector3 at = a + (b - a) * Random::Range(0.0f, 1.0f);
  const float d = Distance(at, centre);
  if (d < minDistance || d > maxDistance) return false;
  for (TrafficCar* c : TrafficCar::All())
    if (Distance(c->transform->position(), at) < clearance) return false;
  const Vector3 dir = b - a;
  // Yaw is measured from +z towards +x: a segment along +x gives 90 degrees, one along +z gives 0.
  const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
  GameObject* car = Instantiate(carPrefab, at + Vector3(0, 0.2f, 0), Euler(0, yaw, 0));
  if (!car) return false;
  if (TrafficCar* tc = car->GetComponent<TrafficCar>()) {
    // A new car does not look for a lane by itself; without one its FixedUpdate only brakes.
    tc->lane = lane;
    tc->targetIndex = next;
  }
  cars_.emplace_back(car);
  return true;
}

}  // namespace tv
