#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace tv {

// The on-screen joystick: the finger's offset from where it went down, over `radius` pixels,
// gives horizontal and vertical values in -1..1 (inside the unit circle); let go, both spring back.
class JoystickControl : public MonoBehaviour,
                        public IPointerDownHandler,
                        public IDragHandler,
                        public IPointerUpHandler {
  TV_CLASS(JoystickControl, MonoBehaviour)
 public:
  static void Reflect(Reflector<JoystickControl>& r);

  float radius = 80.0f;      // pixels of drag for full deflection
  float returnSpeed = 8.0f;  // per second, back to the middle
  float deadZone = 0.05f;

  float horizontal() const { return value_.x; }
  float vertical() const { return value_.y; }
  Vector2 value() const { return value_; }
  bool pressed() const { return pressed_; }

  void OnPointerDown(const Vector2& screen);
  void OnDrag(const Vector2& screen);
  void OnPointerUp();
  // Holds the stick at a value (tests and scripts without positions).
  void HoldHorizontal(float x) { Hold({x, 0}); }
  void Hold(const Vector2& v);
  void Release() { OnPointerUp(); }

  void OnPointerDown(PointerEventData& e) override { OnPointerDown(e.position); }
  void OnDrag(PointerEventData& e) override { OnDrag(e.position); }
  void OnPointerUp(PointerEventData&) override { OnPointerUp(); }

  void Update() override;
  void OnDisable() override;

 private:
  Vector2 origin_{0, 0};
  Vector2 value_{0, 0};
  bool pressed_ = false;
};

}  // namespace tv
