/*
 * Each Update turns the stick's position into a world direction on the ground plane and passes it
 * to the character, which keeps moving that way until told otherwise. With no joystick the
 * direction is zero, so the character stops.
 */
#include "platform/character/ThirdPersonUserControl.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/vehicle/JoystickControl.h"

namespace tv {

void ThirdPersonUserControl::Reflect(Reflector<ThirdPersonUserControl>& r) {
  TV_FIELD(r, joystick);
  TV_FIELD(r, cameraTransform);
  TV_FIELD(r, character);
  TV_FIELD(r, run);
  TV_OP(r, SetRun);
}

void ThirdPersonUserControl::Update() {
  ThirdPersonCharacter* c = character ? character.get() : GetComponent<ThirdPersonCharacter>();
  if (!c) return;
  JoystickControl* j = joystick.get();
  const Vector2 stick = j ? j->value() : Vector2(0, 0);
  Vector3 fwd = Vec3::forward, right = Vec3::right;
  if (Transform* cam = cameraTransform.get()) {
    fwd = cam->forward();
    fwd.y = 0;
    // A camera looking straight up or down has no bearing left once y is dropped, so the world's
    // forward replaces it.
    fwd = Magnitude(fwd) > 1e-4f ? Normalized(fwd) : Vec3::forward;
    // A quarter turn of fwd: (0, 0, 1) gives (1, 0, 0).
    right = Vector3(fwd.z, 0, -fwd.x);
  }
  const Vector3 move = fwd * stick.y + right * stick.x;
  c->Move(move, run || glm::length(stick) >= runThreshold);
}

}  // namespace tv
