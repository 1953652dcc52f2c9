/*
 * Adds up the finger's turning about the wheel's centre into an angle, which input() reads as a
 * share of the maximum. OnPointerDown records only the finger's bearing, so touching the rim
 * doesn't make the wheel jump. Each OnDrag then adds the change since the event before it, and
 * Update unwinds the angle after release.
 */
#include "platform/vehicle/SteeringWheelControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

namespace tv {

void SteeringWheelControl::Reflect(Reflector<SteeringWheelControl>& r) {
  TV_FIELD(r, maximumSteeringAngle);
  TV_FIELD(r, releaseSpeed);
  r.Property("input", &SteeringWheelControl::input);
  r.Property("pressed", &SteeringWheelControl::pressed);
  TV_OP(r, Hold);
  TV_OP(r, Release);
}

Vector2 SteeringWheelControl::Center() const {
  if (useCustomCenter) return center;
  const Vector3 p = transform->position();
  return {p.x, p.y};
}

// Screen y grows upwards; turning the finger clockwise steers right (positive).
float SteeringWheelControl::AngleAt(const Vector2& screen) const {
  const Vector2 d = screen - Center();
  return -glm::degrees(std::atan2(d.y, d.x));
}

void SteeringWheelControl::OnPointerDown(const Vector2& screen) {
  pressed_ = true;
  lastPointerAngle_ = AngleAt(screen);
}

void SteeringWheelControl::OnDrag(const Vector2& screen) {
  if (!pressed_) return;
  const float a = AngleAt(screen);
  // DeltaAngle takes the short way round, so crossing the seam of atan2 from 179 to -179 degrees
  // adds 2, not -358. That lets the sum pass 180 degrees.
  angle_ = std::clamp(angle_ + Mathf::DeltaAngle(lastPointerAngle_, a), -maximumSteeringAngle,
                      maximumSteeringAngle);
  // Stored even when the angle was clamped, so turning back from full lock responds at once.
  lastPointerAngle_ = a;
}

void SteeringWheelControl::OnPointerUp() { pressed_ = false; }

void SteeringWheelControl::Hold(float value) {
  pressed_ = true;
  angle_ = std::clamp(value, -1.0f, 1.0f) * maximumSteeringAngle;
}

void SteeringWheelControl::OnDisable() {
  pressed_ = false;
  angle_ = 0;
}

void SteeringWheelControl::Update() {
  if (pressed_) return;
  // Springs back on real time: a slow-motion moment must not freeze the wheel off centre.
  angle_ = Mathf::MoveTowards(angle_, 0.0f, releaseSpeed * Time::unscaledDeltaTime);
}

}  // namespace tv
