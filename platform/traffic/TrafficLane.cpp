/*
 * Turns a lane's child objects into an indexed path, read afresh from the children on every call,
 * so cars can find a waypoint, step onward and get its position.
 */
#include "platform/traffic/TrafficLane.h"

#include <limits>

#include "engine/core/GameObject.h"

namespace tv {

void TrafficLane::Reflect(Reflector<TrafficLane>& r) {
  TV_FIELD(r, loop);
  TV_FIELD(r, speedLimit);
  r.Property("count", &TrafficLane::count);
}

int TrafficLane::count() const { return transform->childCount(); }

Vector3 TrafficLane::point(int i) const {
  const int n = count();
  if (n == 0) return transform->position();
  // C++ keeps the sign of a remainder: with 4 points, index -1 gives -1, and adding n makes it 3.
  if (loop)
    i = ((i % n) + n) % n;
  else
    i = i < 0 ? 0 : (i >= n ? n - 1 : i);
  return gameObject->children()[static_cast<size_t>(i)]->transform()->position();
}

int TrafficLane::Next(int i) const {
  const int n = count();
  if (n == 0) return -1;
  if (i + 1 < n) return i + 1;
  return loop ? 0 : -1;
}

int TrafficLane::Nearest(const Vector3& p) const {
  int best = 0;
  float bestD = std::numeric_limits<float>::max();
  for (int i = 0; i < count(); ++i) {
    const float d = Distance(point(i), p);
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

}  // namespace tv
