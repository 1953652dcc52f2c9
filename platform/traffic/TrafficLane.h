#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace tv {

// A lane of the traffic package: its waypoints are its child objects, in order; traffic drives
// from the first to the last (and round again when `loop`).
class TrafficLane : public MonoBehaviour {
  TV_CLASS(TrafficLane, MonoBehaviour)
 public:
  static void Reflect(Reflector<TrafficLane>& r);

  bool loop = false;
  float speedLimit = 50.0f;  // km/h

  int count() const;
  Vector3 point(int i) const;  // clamped (or wrapped when looping) index
  // Index after i, or -1 at the end of an open lane.
  int Next(int i) const;
  // The waypoint nearest to p.
  int Nearest(const Vector3& p) const;
};

}  // namespace tv
