#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace tv {

class TrafficLane;

// Keeps up to maxCars traffic cars on the scene's lanes around its reference camera: cars that
// fall too far behind are removed, and new ones start on lane points in a ring around the camera,
// away from other cars. Switching the reference camera (walking or driving) moves the ring.
class TrafficSpawner : public MonoBehaviour {
  TV_CLASS(TrafficSpawner, MonoBehaviour)
 public:
  static void Reflect(Reflector<TrafficSpawner>& r);

  Ref<Transform> referenceCamera;
  int maxCars = 10;
  float minDistance = 40.0f;   // no car appears nearer than this to the camera ...
  float maxDistance = 160.0f;  // ... nor farther
  float despawnDistance = 220.0f;
  float spawnInterval = 0.5f;  // seconds between checks
  float clearance = 15.0f;     // metres to the nearest car for a new one
  std::string carPrefab = "TrafficCar";

  void SetReferenceCamera(Transform* cam) { referenceCamera = cam; }
  int activeCars() const;
  // One round of removing and adding now (the frame does it every spawnInterval).
  void Refresh();

  void Update() override;

 private:
  bool TrySpawn(const std::vector<TrafficLane*>& lanes, const Vector3& centre);
  std::vector<Ref<GameObject>> cars_;
  float timer_ = 0;
};

}  // namespace tv
