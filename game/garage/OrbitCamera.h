#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace tv {

// The garage camera's orbit: one finger circles the camera around its target, two fingers (or
// the mouse wheel) zoom. The orbit listener switches it on only while the player touches the
// screen, so the camera glides and this never fight.
class OrbitCamera : public MonoBehaviour {
  TV_CLASS(OrbitCamera, MonoBehaviour)
 public:
  static void Reflect(Reflector<OrbitCamera>& r);

  Ref<Transform> target;
  float distance = 5.0f;
  float xSpeed = 120.0f;  // degrees per screen width of drag
  float ySpeed = 120.0f;
  float yMinLimit = -20.0f;
  float yMaxLimit = 80.0f;
  float distanceMin = 0.5f;
  float distanceMax = 15.0f;

  float x = 0.0f;  // yaw, degrees
  float y = 0.0f;  // pitch, degrees

  void OnEnable() override;
  void LateUpdate() override;
};

}  // namespace tv
