#pragma once

namespace tv {

enum class ControllerType { Keyboard = 0, Mobile = 1 };
enum class MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };
enum class BehaviorType { Custom = 0, Fun = 1, Drift = 2, Racing = 3 };

// The vehicle package's settings for the whole application run (reset when a world is torn down).
struct VehicleSettings {
  ControllerType controllerType = ControllerType::Mobile;
  MobileController mobileController = MobileController::TouchScreen;
  float gyroSensitivity = 2.5f;
  float UIButtonSensitivity = 3.0f;  // press value rise per second
  float UIButtonGravity = 5.0f;      // press value fall per second
  BehaviorType behaviorType = BehaviorType::Custom;

  bool mobile() const { return controllerType == ControllerType::Mobile; }
  static VehicleSettings& Get();
};

}  // namespace tv
