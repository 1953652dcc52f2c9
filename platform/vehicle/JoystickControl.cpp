/*
 * Turns a drag into a stick value: the press sets the origin, a drag measures the offset from it,
 * and Update shrinks the value once the pointer is up. A value given through Hold stays until
 * Release.
 */
#include "platform/vehicle/JoystickControl.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace tv {

void JoystickControl::Reflect(Reflector<JoystickControl>& r) {
  TV_FIELD(r, radius);
  TV_FIELD(r, returnSpeed);
  r.Property("horizontal", &JoystickControl::horizontal);
  r.Property("vertical", &JoystickControl::vertical);
  r.Property("pressed", &JoystickControl::pressed);
  TV_OP(r, HoldHorizontal);
  TV_OP(r, Release);
}

void JoystickControl::OnPointerDown(const Vector2& screen) {
  pressed_ = true;
  origin_ = screen;
  value_ = {0, 0};
}

void JoystickControl::Hold(const Vector2& v) {
  pressed_ = true;
  const float len = glm::length(v);
  value_ = len > 1.0f ? v / len : v;
}

void JoystickControl::OnDrag(const Vector2& screen) {
  if (!pressed_) return;
  Vector2 d = (screen - origin_) / std::max(1.0f, radius);
  const float len = glm::length(d);
  if (len > 1.0f) d /= len;
  // Tests the length from before the clamp: with a radius of 80 pixels and a zone of 0.05, a drag
  // under 4 pixels reads as centred.
  if (len < deadZone) d = {0, 0};
  value_ = d;
}

void JoystickControl::OnPointerUp() { pressed_ = false; }

void JoystickControl::OnDisable() {
  pressed_ = false;
  value_ = {0, 0};
}

void JoystickControl::Update() {
  if (pressed_) return;
  // The clamp stops a long frame from overshooting to the other side: 8 per second over 0.2 s
  // gives 1.6, cut to 1, which lands on zero.
  const float k = std::clamp(returnSpeed * Time::unscaledDeltaTime, 0.0f, 1.0f);
  value_ *= 1.0f - k;
  if (glm::length(value_) < 0.01f) value_ = {0, 0};
}

}  // namespace tv
