/*
 * Each frame turns the stick's value into a knob offset and a camera-relative Move on the
 * character. The walking_ flag remembers that a move was sent, so releasing the stick or disabling
 * the component sends one stop.
 */
#include "game/openworld/WalkJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "platform/character/ThirdPersonCamera.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/vehicle/JoystickControl.h"

namespace tv {

void WalkJoystick::Reflect(Reflector<WalkJoystick>& r) {
  TV_FIELD(r, stick);
  TV_FIELD(r, knob);
  TV_FIELD(r, character);
  TV_FIELD(r, cameraTransform);
  TV_FIELD(r, knobTravel);
  TV_FIELD(r, runThreshold);
  r.Property("walking", &WalkJoystick::walking);
}

Vector3 WalkJoystick::CameraRelative(const Vector2& v) {
  Transform* cam = cameraTransform.get();
  if (!cam) {
    if (auto* follow = FindObjectOfType<ThirdPersonCamera>())
      cam = follow->transform;
    else if (Camera* main = Camera::main())
      cam = main->transform;
  }
  Vector3 fwd = cam ? cam->forward() : Vec3::forward;
  fwd.y = 0;
  // A camera looking straight down leaves almost no horizontal part to normalise, so world forward
  // is used instead.
  fwd = Magnitude(fwd) > 1e-4f ? Normalized(fwd) : Vec3::forward;
  // Forward turned 90 degrees clockwise seen from above: (0, 0, 1) gives (1, 0, 0).
  const Vector3 right(fwd.z, 0, -fwd.x);
  return fwd * v.y + right * v.x;
}

void WalkJoystick::Update() {
  JoystickControl* s = stick ? stick.get() : GetComponent<JoystickControl>();
  const Vector2 v = s ? s->value() : Vector2(0, 0);
  // Done before the character lookup, so the knob follows the stick even with no character.
  if (RectTransform* k = knob.get()) k->SetAnchoredPosition(v * knobTravel);
  if (!character) character = FindObjectOfType<ThirdPersonCharacter>();
  ThirdPersonCharacter* c = character.get();
  if (!c) return;
  if (v != Vector2(0, 0)) {
    c->Move(CameraRelative(v), glm::length(v) >= runThreshold);
    walking_ = true;
  } else if (walking_) {
    c->Move(Vector3(0), false);
    walking_ = false;
  }
}

// Hidden with the on-foot HUD (the player got into a car): the character stands still.
void WalkJoystick::OnDisable() {
  if (RectTransform* k = knob.get()) k->SetAnchoredPosition({0, 0});
  if (walking_)
    if (ThirdPersonCharacter* c = character.get()) c->Move(Vector3(0), false);
  // Cleared so that Update does not send a second stop after re-enabling.
  walking_ = false;
}

}  // namespace tv
