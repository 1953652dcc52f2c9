#pragma once
#include "engine/core/Component.h"

namespace tv {

class CarController;

enum class CarCameraMode { Chase = 0, Near = 1, Hood = 2, Top = 3 };

// The follow camera of the car package, on the camera's object: chases its target car smoothly
// after every frame. ChangeCamera steps through chase, near, hood and top views. Disabled, it
// leaves the camera where it is (a slow-motion moment takes it over).
class CarCamera : public MonoBehaviour {
  TV_CLASS(CarCamera, MonoBehaviour)
 public:
  static void Reflect(Reflector<CarCamera>& r);

  Ref<CarController> target;  // the car it follows
  CarCameraMode cameraMode = CarCameraMode::Chase;
  float chaseDistance = 6.5f, chaseHeight = 2.2f;
  float nearDistance = 4.0f, nearHeight = 1.5f;
  float topHeight = 18.0f;
  float followSharpness = 6.0f;  // per second
  float rotationSharpness = 4.0f;

  void SetTarget(CarController* car);
  void ChangeCamera();
  // Puts the camera at its resting spot behind the target at once (after a spawn).
  void Snap();

  void Start() override;
  void LateUpdate() override;

 private:
  void Place(float blend);
};

}  // namespace tv
