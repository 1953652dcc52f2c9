/*
 * Records where a moving object has been as a list of timed points, oldest first. Each LateUpdate
 * drops expired points, then may add one, then checks for self-destruction.
 */
#include "engine/render/TrailRenderer.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/time/Time.h"

namespace tv {

void TrailRenderer::Reflect(Reflector<TrailRenderer>& r) {
  TV_FIELD(r, emitting);
  TV_FIELD(r, time);
  TV_FIELD(r, minVertexDistance);
  TV_FIELD(r, startWidth);
  TV_FIELD(r, endWidth);
  TV_FIELD(r, startColor);
  TV_FIELD(r, endColor);
  TV_FIELD(r, autodestruct);
  r.Property("positionCount", &TrailRenderer::positionCount);
  TV_OP(r, Clear);
}

void TrailRenderer::Clear() { points_.clear(); }

Vector3 TrailRenderer::GetPosition(int i) const {
  if (i < 0 || i >= positionCount()) {
    Debug::LogError(fmt::format("TrailRenderer.GetPosition({}): {} points", i, positionCount()));
    return Vector3(0);
  }
  return points_[i].position;
}

void TrailRenderer::OnEnable() { points_.clear(); }

void TrailRenderer::LateUpdate() {
  const double now = Time::time;
  // `time` here is this trail's point lifetime, not the game clock.
  std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
  if (emitting) {
    const Vector3 pos = transform->position();
    // An object at rest adds nothing until its last point expires; the empty list then takes a
    // fresh one.
    if (points_.empty() || Distance(points_.back().position, pos) >= minVertexDistance)
      points_.push_back({pos, now});
  }
  // Waits for the last point to expire, so the trail fades out before its object goes.
  if (autodestruct && !emitting && points_.empty()) Destroy(gameObject);
}

}  // namespace tv
