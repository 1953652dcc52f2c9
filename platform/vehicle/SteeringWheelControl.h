#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace tv {

// The on-screen steering wheel: a finger turns it about its centre (screen pixels), up to
// maximumSteeringAngle either way; let go, it springs back to the middle. input() is -1..1.
class SteeringWheelControl : public MonoBehaviour,
                             public IPointerDownHandler,
                             public IDragHandler,
                             public IPointerUpHandler {
  TV_CLASS(SteeringWheelControl, MonoBehaviour)
 public:
  static void Reflect(Reflector<SteeringWheelControl>& r);

  float maximumSteeringAngle = 270.0f;  // degrees of wheel turn for full lock
  float releaseSpeed = 600.0f;          // degrees per second back to the middle
  // Where the wheel's centre is on screen; by default its object's position.
  bool useCustomCenter = false;
  Vector2 center{0, 0};

  float input() const { return maximumSteeringAngle > 0 ? angle_ / maximumSteeringAngle : 0.0f; }
  float angle() const { return angle_; }
  bool pressed() const { return pressed_; }

  // Finger events with screen positions (the input layer and QA scripts drive these).
  void OnPointerDown(const Vector2& screen);
  void OnDrag(const Vector2& screen);
  void OnPointerUp();
  // Holds the wheel turned to a value -1..1 (a test or script without positions).
  void Hold(float value);
  void Release() { OnPointerUp(); }

  void OnPointerDown(PointerEventData& e) override { OnPointerDown(e.position); }
  void OnDrag(PointerEventData& e) override { OnDrag(e.position); }
  void OnPointerUp(PointerEventData&) override { OnPointerUp(); }

  void Update() override;
  void OnDisable() override;

 private:
  Vector2 Center() const;
  float AngleAt(const Vector2& screen) const;
  float angle_ = 0;
  float lastPointerAngle_ = 0;
  bool pressed_ = false;
};

}  // namespace tv
