#pragma once
#include "engine/core/Component.h"

namespace tv {

class JoystickControl;
class ThirdPersonCharacter;

// Turns the on-screen joystick into the character's move, relative to the camera's bearing.
// Pushing the stick nearly all the way, or the run switch, makes it run.
class ThirdPersonUserControl : public MonoBehaviour {
  TV_CLASS(ThirdPersonUserControl, MonoBehaviour)
 public:
  static void Reflect(Reflector<ThirdPersonUserControl>& r);

  Ref<JoystickControl> joystick;
  Ref<Transform> cameraTransform;
  Ref<ThirdPersonCharacter> character;
  float runThreshold = 0.9f;
  bool run = false;

  void SetRun(bool on) { run = on; }
  void Update() override;
};

}  // namespace tv
