#pragma once
#include "engine/core/Component.h"

namespace tv {

// The character's follow camera, on the camera's object. It keeps behind and above its target.
// With followBehind on it swings round to the target's back; off, it keeps its own bearing (the
// player's drags turn it) and only follows the position.
class ThirdPersonCamera : public MonoBehaviour {
  TV_CLASS(ThirdPersonCamera, MonoBehaviour)
 public:
  static void Reflect(Reflector<ThirdPersonCamera>& r);

  Ref<Transform> target;
  bool followBehind = false;
  float distance = 4.0f;
  float height = 1.9f;
  float lookHeight = 1.4f;
  float followSharpness = 8.0f;  // per second
  float turnSharpness = 3.0f;    // per second, swinging behind
  float orbitSpeed = 0.3f;       // degrees per pixel of drag

  float yaw() const { return yaw_; }
  void SetFollowBehind(bool on) { followBehind = on; }
  // A drag across the screen turns the camera round its target.
  void Orbit(float pixels);
  void Snap();

  void LateUpdate() override;

 private:
  void Place(float blend);
  float yaw_ = 0;
  bool placed_ = false;
};

}  // namespace tv
