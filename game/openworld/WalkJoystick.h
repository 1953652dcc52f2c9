#pragma once
#include "engine/core/Component.h"

namespace tv {

class JoystickControl;
class RectTransform;
class ThirdPersonCharacter;

// The on-foot HUD's walking stick: the finger on the stick (its JoystickControl) walks the
// character the way the stick points as seen from the character's camera, and runs it when pushed
// nearly all the way; the knob follows the finger. It moves the character only while the stick is
// off centre and stops it once when the stick comes back, so it leaves other movers alone.
class WalkJoystick : public MonoBehaviour {
  TV_CLASS(WalkJoystick, MonoBehaviour)
 public:
  static void Reflect(Reflector<WalkJoystick>& r);

  Ref<JoystickControl> stick;
  Ref<RectTransform> knob;
  Ref<ThirdPersonCharacter> character;  // the scene's walking player when empty
  Ref<Transform> cameraTransform;       // the character's camera when empty
  float knobTravel = 60.0f;             // canvas units at full deflection
  float runThreshold = 0.9f;

  bool walking() const { return walking_; }

  void Update() override;
  void OnDisable() override;

 private:
  Vector3 CameraRelative(const Vector2& v);
  bool walking_ = false;
};

}  // namespace tv
